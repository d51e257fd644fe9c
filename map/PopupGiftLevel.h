#pragma once
// A ticket gift with a ticket pack to buy. Exit is the back-key action.
#include <cstdint>
#include <functional>

#include "foundation/popup/PopupBase.h"

class PopupGiftLevel : public PopupBase {
public:
    // What the last initialisation gave it.
    std::int64_t current{};
    int target{};
    Action actionOk{};
    Action actionExit{};
    Action buy{};

    virtual void Initialized(std::int64_t current, int target, Action actionOk, Action actionExit, Action buy);
};
