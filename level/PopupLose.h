#pragma once
// How far a lost level got, the failed sub-mission and the ways on: replay (hidden on level 0), back to the map, exit.
#include <functional>
#include <string>

#include "foundation/popup/PopupBase.h"

class PopupLose : public PopupBase {
public:
    // What the last initialisation gave it.
    int level{};
    std::string title{};
    int currentMissionCompleted{};
    int missionRequires{};
    std::string icon{};
    std::string subMissionFail{};
    std::string iconSubmission{};
    Action actionReplay{};
    Action actionBackToMap{};
    Action actionExit{};

    virtual void Initialized(int level, const std::string& title, int currentMissionCompleted, int missionRequires,
                             const std::string& icon, const std::string& subMissionFail,
                             const std::string& iconSubmission, Action actionReplay, Action actionBackToMap,
                             Action actionExit);
};
