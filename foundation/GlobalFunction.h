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

    // Cleared by the level flow before it loads a level.
    static inline bool IsCanExecuteOnLoaded = false;

    // Makes the one lives manager of the run from the popup controller's template and keeps it in
    // PopupController::LivesManager; a manager already kept there is reused. The done flag goes false and
    // then true within the call, so it is true after every call, also when the manager existed (start-up
    // runs again when the intro is reloaded). With no popup controller, or a template that cannot be made,
    // it logs the error and the flag stays false.
    static void CreatLivesManager();
    // The start-up flow polls this once per frame after asking for the lives manager.
    static bool IsDoneLiveManager() { return RegisteredLiveManangerDone; }

    // The player owns the remove-ads purchase.
    static bool IsNoAds();
    // The player holds an active VIP subscription, as the purchase service answers (asked each time; false
    // while no purchase service runs). Also sets the player's coin bonus: 20 percent when yes, 0 when no.
    static bool IsVipSubscription();
};
