#pragma once
// The end of a country: more tickets are needed. Exit is the back-key action.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/popup/PopupBase.h"

class PopupFindTicketEndMap : public PopupBase {
public:
    // What the last initialisation gave it.
    std::string keyMessage1{};
    std::string keyMessage2{};
    std::string keyMessage3{};
    std::string keyMessage4{};
    std::string imageEndMap{};
    std::int64_t current{};
    int target{};
    Action actionOk{};
    Action actionExit{};

    virtual void Initialized(const std::string& keyMessage1, const std::string& keyMessage2,
                             const std::string& keyMessage3, const std::string& keyMessage4,
                             const std::string& imageEndMap, std::int64_t current, int target, Action actionOk,
                             Action actionExit);
};
