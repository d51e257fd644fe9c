#pragma once
// Game-wide flags and one-line questions that several subsystems ask. Reset with every test world.

class GlobalFunction {
public:
    GlobalFunction() = delete;

    // The lives manager has been created from its template (false at start).
    static inline bool RegisteredLiveManangerDone = false;
    // The lives manager has finished its start-up: false while LivesManager::Initialized runs, true after
    // it. Only held here; the lives displays wait for it before they bind.
    static inline bool InitLiveManagerDone = false;

    // Makes the lives manager from the popup controller's template, once: a second call finds the one kept
    // in PopupController.LivesManager and makes none. The done flag is raised after every call, also when
    // there is no popup controller or no template to make one from (logged), so start-up never waits for
    // ever. The manager's own Initialized registers it and keeps it across scenes.
    static void CreatLivesManager();
    // The start-up flow polls this once per frame after asking for the lives manager.
    static bool IsDoneLiveManager() { return RegisteredLiveManangerDone; }

    // The player owns the remove-ads purchase.
    static bool IsNoAds();
    // The player holds an active VIP subscription, as the purchase service answers (asked each time; false
    // while no purchase service runs). Also sets the player's coin bonus: 20 percent when yes, 0 when no.
    static bool IsVipSubscription();
};
