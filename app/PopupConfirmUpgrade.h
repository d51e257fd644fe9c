#pragma once
// The confirmation of one item's upgrade (type is not used).
#include <functional>
#include <string>
#include <vector>

#include "foundation/popup/PopupBase.h"

class PopupConfirmUpgrade : public PopupBase {
public:
    // What the last initialisation gave it.
    std::string type{};
    int level{};
    std::string title{};
    int cost{};
    std::string costSprite{};
    std::vector<int> profits{};
    std::vector<int> amounts{};
    std::vector<float> timeCooks{};
    Action actionUpgrade{};
    Action actionExit{};

    virtual void Initialized(const std::string& type, int level, const std::string& title, int cost,
                             const std::string& costSprite, const std::vector<int>& profits,
                             const std::vector<int>& amounts, const std::vector<float>& timeCooks, Action actionUpgrade,
                             Action actionExit);
};
