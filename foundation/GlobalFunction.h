#pragma once
// Game-wide flags and one-line questions that several subsystems ask. Reset with every test world.
class GlobalFunction {
public:
    // (The lives-manager flags RegisteredLiveManangerDone and InitLiveManagerDone and CreatLivesManager
    // join here.)

    // The player owns the remove-ads purchase.
    static bool IsNoAds();
    // The player holds an active VIP subscription, as the purchase service answers (asked each time; false
    // while no purchase service runs). Also sets the player's coin bonus: 20 percent when yes, 0 when no.
    static bool IsVipSubscription();

    GlobalFunction() = delete;
};
