#pragma once
// Game-wide flags that several subsystems ask about. Reset with every test world.

class GlobalFunction {
public:
    GlobalFunction() = delete;

    // The lives manager has been created from its template (false at start).
    static inline bool RegisteredLiveManangerDone = false;
    // The lives manager has finished its start-up: false while LivesManager::Initialized runs, true after
    // it. Only held here; the lives displays wait for it before they bind.
    static inline bool InitLiveManagerDone = false;

    // The start-up flow polls this once per frame after asking for the lives manager.
    static bool IsDoneLiveManager() { return RegisteredLiveManangerDone; }
};
