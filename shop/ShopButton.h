#pragma once
// The road map's shop button. A press counts "count_enter_shop" and opens the shop on tab `index`, or on
// tab 2 while its daily-gift badge shows. When it wakes with the day's gift ready it shows the badge and,
// once the loading screen is gone and 4 s more have passed, presses itself if the gift is still ready, the
// daily-gift tutorial was done, no tutorial plays and no popup is up. Either way it schedules the daily
// gift's reminder.
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "foundation/button/BaseButton.h"

class ShopButton : public Panterra::Utility::BaseButton {
public:
    static constexpr const char* CountKey = "count_enter_shop";

    int index = 0;
    Engine::Ref<Engine::GameObject> dailyGift;  // the badge; may be absent
    ENGINE_FIELDS_BASE(ShopButton, BaseButton, index, dailyGift)

    void Start() override;
    void TaskOnRelease() override;
    // Opens the shop on that tab with no exit action (the tutorials' way in).
    void TempClick(int tempIndex);
    // Hides the badge (the daily gift was received).
    void TurnOffDaily();

private:
    Engine::Task<> Wake();
};
