#pragma once
// The player's lives: at most MaxLives, one regained every MinutesToRecover minutes of the local clock,
// and periods of infinite lives during which playing costs nothing. One long-lived component made from
// its template once per run; Initialized loads the saved lives (UserAsset.lifeData), catches up on the time
// that passed, registers it as the LivesManager service and keeps it across scene loads. While the app
// runs it counts down by frame time; time in the background or with the app closed is counted by the wall
// clock at the next catch-up. Its state reaches the player document through SaveUserData (in memory; the
// document's own saves write it out).
#include <functional>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Event.h"
#include "engine/core/GameObject.h"

namespace Quillmoor::Common {

class LivesManager : public Engine::Component {
public:
    // ---- settings (the template's values) ----
    int DefaultMaxLives = 5;                              // lower bound of MaxLives; lives written by ResetUserData
    double MinutesToRecover = 30.0;                       // minutes per regained life
    std::string CustomFullLivesText = "full_live_title";  // language key shown at full lives
    bool SimpleHourFormat = false;                        // spans of an hour or more as ">N hrs"
    ENGINE_FIELDS(LivesManager, DefaultMaxLives, MinutesToRecover, CustomFullLivesText, SimpleHourFormat)

    // Raised when the count or the infinite state changed; then for the countdown. notifyAll raises
    // OnRecoveryTimeChanged first, then OnLivesChanged. Synchronous, on the main thread.
    Engine::Event<> OnLivesChanged;
    Engine::Event<> OnRecoveryTimeChanged;

    // ---- runtime state ----
    int lives = 0;
    Engine::DateTime recoveryStartTime;            // local: start of the countdown to the next life
    double secondsToNextLife = 0;                  // 0 while full
    double remainingSecondsWithInfiniteLives = 0;  // above 0: infinite lives run
    Engine::DateTime infiniteLivesStartTime;       // local: start of the current infinite period
    int infiniteLivesMinutes = 0;                  // minutes granted to the current period
    bool calculateSteps = false;                   // the per-frame countdown runs
    bool applicationWasPaused = false;             // went to the background since the last catch-up

    // Not saved: the next Initialized brings it back to the larger of DefaultMaxLives and 5.
    int MaxLives() const { return maxLives_; }
    void SetMaxLives(int value) { maxLives_ = value; }

    // Start-up: InitLiveManagerDone false, register (replacing an earlier manager), kept across loads,
    // load the saved lives, catch up, InitLiveManagerDone true. Called again after the player document
    // was replaced.
    void Initialized();
    // True and nothing taken while infinite lives run; false and nothing changed at 0 lives. Leaving full
    // starts a countdown of exactly MinutesToRecover minutes.
    bool ConsumeLife();
    // Adds up to MaxLives; the recovery start becomes now, the shown countdown keeps running.
    void GiveSlotLife(int slot);
    // Nothing while infinite lives run.
    void FillLives();
    // Ignored for minutes <= 0; a grant during a period extends it from its first start.
    void GiveInifinite(int minutes);
    // Debug: raises MaxLives for this run.
    void AddLifeSlots(int quantity, bool fillLives);
    // Debug: ResetUserData, then the saved lives loaded again.
    void ResetSavedLives();
    // DefaultMaxLives lives, zero times and minutes, into the document only.
    void ResetUserData();
    void SaveUserData();
    // The get-more-lives popup of the menu scene, its exit releasing the top of the popup stack and then
    // running actionExit. Nothing (logged) without a popup controller or a menu controller. The refill,
    // ask-friends and video ways are not offered yet.
    void ShowGetMoreLive(std::function<void()> actionExit);

    int Lives() const { return lives; }
    bool HasInfiniteLives() const { return remainingSecondsWithInfiniteLives > 0; }
    bool HasMaxLives() const { return lives >= maxLives_; }
    bool CanPlay() const { return lives > 0; }  // infinite lives not counted
    double SecondsToNextLife() const { return secondsToNextLife; }
    // 0 at full lives.
    double SecondsToFullLives() const;
    std::string LivesText() const;  // "∞" while infinite lives run
    // At full lives without infinite lives: CustomFullLivesText (a language key) unless empty. Otherwise
    // the infinite-lives time or the countdown: "mm:ss" below an hour, "hh:mm:ss" from an hour (total
    // hours past a day), or ">N hr"/">N hrs" with SimpleHourFormat.
    std::string RemainingTimeString() const;

    void Update() override;
    void OnApplicationPause(bool paused) override;
    // Focus lost with lives missing asks the notification service for the lives notices; focus regained
    // withdraws them.
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

private:
    void LoadUserData();
    void initTimer();
    void calculateRemainingInfiniteLivesTime();
    double calculateLifeRecovery();
    void stepRecoveryTime(double deltaSeconds);
    void countDownRecoveryTime(double deltaSeconds);
    void notifyAll();
    void ScheduleLivesNotices();

    int maxLives_ = 5;
    // Set by the first load: a manager that never loaded has nothing of its own to save.
    bool loaded_ = false;
};

}  // namespace Quillmoor::Common
