/*
 * Keeps the player's lives, counts down to the next one and times infinite lives, with the state
 * saved in the user database. Initialized loads the saved values, and initTimer turns the clock
 * time since the saved start times into lives and countdowns; Update then steps those countdowns
 * by frame time. A pause stops the stepping, and the return runs initTimer again. Changes to the
 * lives raise events that displays follow, and displays wait for InitLiveManagerDone before they
 * bind.
 */
#include "retention/LivesManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include <fmt/format.h>

#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Time.h"
#include "foundation/GlobalFunction.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "foundation/utility/Util.h"
#include "map/RealMenuController.h"
#include "retention/PushNotification.h"

namespace Quillmoor::Common {
namespace {

using VeloraModule::Utility::Util;

const std::vector<std::string>& FullLivesTitles() {
    static const std::vector<std::string> texts{"Full of lives! ♥️", "Full energy! 🔥"};
    return texts;
}
const std::vector<std::string>& FullLivesBodies() {
    static const std::vector<std::string> texts{
        "🔥 All your lives are restored! Get back in the kitchen! 🍳",
        "🍭 Your energy is completely recovered! Are you ready to cook? 🍽"};
    return texts;
}
constexpr const char* kOneLifeTitle = "Life restored! 💘️";
constexpr const char* kOneLifeBody = "♥️ One life is restored! Get Cooking! 🤤";

Engine::DateTime Now() { return Engine::Clock::Now(); }

double MinutesSince(Engine::DateTime start) {
    return static_cast<double>(Now() - start) / static_cast<double>(Engine::TicksPerMinute);
}

}  // namespace

// ---- loading and catching up --------------------------------------------------------------------------

void LivesManager::Initialized() {
    // The flag drops first and rises last: code waiting on it must find a registered manager whose
    // lives and countdowns are already worked out.
    GlobalFunction::InitLiveManagerDone = false;
    ServiceLocator::Instance().Register<LivesManager>(this);
    Engine::DontDestroyOnLoad(&gameObject());
    LoadUserData();
    initTimer();
    GlobalFunction::InitLiveManagerDone = true;
}

void LivesManager::LoadUserData() {
    remainingSecondsWithInfiniteLives = 0;
    maxLives_ = std::max(DefaultMaxLives, UserDatabaseController::UserAssetMaxLives);
    const std::int64_t infiniteStart = UserDatabaseController::UserAssetAssetInfiniteLivesStartTime();
    // A stored 0 means no period; the earliest date then lies so far back that the period counts
    // as over.
    infiniteLivesStartTime = infiniteStart == 0 ? Engine::DateTime::MinValue() : Engine::DateTime(infiniteStart);
    infiniteLivesMinutes = UserDatabaseController::UserAssetInfiniteLivesMinutes();
    lives = UserDatabaseController::UserAssetCurrentLives();
    const std::int64_t recoveryStart = UserDatabaseController::UserAssetAssetRecoveryLivesStartTime();
    // Without a saved start the count begins now; taking 0 as a date would pay out every missing
    // life at once.
    recoveryStartTime = recoveryStart == 0 ? Now() : Engine::DateTime(recoveryStart);
    // OnDestroy saves only once this is set, so an object that never loaded cannot overwrite the
    // stored lives.
    loaded_ = true;
    if (lives > maxLives_) FillLives();
}

void LivesManager::initTimer() {
    // Infinite time comes first because it decides whether lives recover here; while it runs,
    // secondsToNextLife is left as it was.
    calculateRemainingInfiniteLivesTime();
    if (!HasInfiniteLives()) secondsToNextLife = calculateLifeRecovery();
    calculateSteps = true;
    notifyAll();
}

void LivesManager::calculateRemainingInfiniteLivesTime() {
    double elapsed = MinutesSince(infiniteLivesStartTime);
    // A clock set back would otherwise stretch the period past the minutes granted.
    if (elapsed < 0) {
        infiniteLivesStartTime = Now();
        elapsed = 0;
    }
    if (elapsed < infiniteLivesMinutes) {
        // With 30 minutes granted and 12 gone, 18 * 60 = 1080 seconds remain.
        remainingSecondsWithInfiniteLives = (infiniteLivesMinutes - elapsed) * 60.0;
    } else {
        // Spent minutes must go, since GiveInifinite adds new ones to this total.
        infiniteLivesMinutes = 0;
        remainingSecondsWithInfiniteLives = 0;
    }
}

double LivesManager::calculateLifeRecovery() {
    double elapsed = MinutesSince(recoveryStartTime);
    // A clock set back would otherwise make the next countdown longer than one recovery.
    if (elapsed < 0) {
        recoveryStartTime = Now();
        elapsed = 0;
    }
    // The start moves on by whole recoveries, so the unused part counts towards the next life.
    // With 2 of 5 lives and 2.5 recoveries elapsed, lives become 4 and half a recovery is left to
    // wait.
    while (lives < maxLives_ && elapsed >= MinutesToRecover) {
        lives += 1;
        recoveryStartTime = recoveryStartTime.AddMinutes(MinutesToRecover);
        elapsed -= MinutesToRecover;
    }
    SaveUserData();
    return lives < maxLives_ ? (MinutesToRecover - elapsed) * 60.0 : 0.0;
}

// ---- per frame ----------------------------------------------------------------------------------------

void LivesManager::Update() {
    if (calculateSteps) stepRecoveryTime(Engine::Time::deltaTime);
}

void LivesManager::stepRecoveryTime(double deltaSeconds) {
    if (HasInfiniteLives()) {
        remainingSecondsWithInfiniteLives -= deltaSeconds;
        // Landing on 0 exactly ends the period too: else it would end without its event and keep its minutes.
        if (remainingSecondsWithInfiniteLives <= 0) {
            // Cleared before the event, so listeners that read the state already see the period as
            // over.
            remainingSecondsWithInfiniteLives = 0;
            infiniteLivesMinutes = 0;
            infiniteLivesStartTime = Engine::DateTime::MinValue();
            OnLivesChanged.Invoke();
        }
        // The ordinary countdown goes on behind infinite lives, and its time event also lets
        // displays redraw the infinite time left.
        countDownRecoveryTime(deltaSeconds);
    } else if (lives < maxLives_) {
        countDownRecoveryTime(deltaSeconds);
    }
}

void LivesManager::countDownRecoveryTime(double deltaSeconds) {
    // The life comes one call after the countdown crosses zero: with 0.01 s left, a 0.016 s frame
    // leaves -0.006, and the next call gives the life.
    if (secondsToNextLife > 0) {
        secondsToNextLife -= deltaSeconds;
        OnRecoveryTimeChanged.Invoke();
        return;
    }
    GiveSlotLife(1);
    OnLivesChanged.Invoke();
    // When GiveSlotLife adds a life it raises the time event with the spent countdown, so the
    // event is raised again below with the new one.
    secondsToNextLife = lives < maxLives_ ? MinutesToRecover * 60.0 : 0.0;
    OnRecoveryTimeChanged.Invoke();
}

void LivesManager::notifyAll() {
    OnRecoveryTimeChanged.Invoke();
    OnLivesChanged.Invoke();
}

// ---- operations ---------------------------------------------------------------------------------------

bool LivesManager::ConsumeLife() {
    if (HasInfiniteLives()) return true;
    if (lives <= 0) return false;
    // Only a life lost from full starts a countdown; a running one keeps its progress. With the
    // old start time, the next initTimer would count the time spent at full lives as recovery.
    if (lives >= maxLives_) {
        recoveryStartTime = Now();
        secondsToNextLife = MinutesToRecover * 60.0;
        OnRecoveryTimeChanged.Invoke();
    }
    lives -= 1;
    OnLivesChanged.Invoke();
    SaveUserData();
    return true;
}

void LivesManager::GiveSlotLife(int slot) {
    if (lives >= maxLives_) return;
    // Stops at the maximum: with 4 of 5 lives and a slot of 3, min(3, 1) adds 1.
    lives += std::min(slot, maxLives_ - lives);
    recoveryStartTime = Now();
    SaveUserData();
    notifyAll();
}

void LivesManager::FillLives() {
    if (HasInfiniteLives()) return;
    secondsToNextLife = 0;
    lives = maxLives_;
    OnRecoveryTimeChanged.Invoke();
    notifyAll();
    SaveUserData();
}

void LivesManager::GiveInifinite(int minutes) {
    if (minutes <= 0) return;
    // A running period keeps its start and only grows. With 30 minutes granted, 10 gone and 15
    // more given, the total is 45 and 35 remain, which is also what initTimer works out from the
    // start time.
    if (!HasInfiniteLives()) infiniteLivesStartTime = Now();
    infiniteLivesMinutes += minutes;
    remainingSecondsWithInfiniteLives += minutes * 60.0;
    SaveUserData();
    notifyAll();
}

void LivesManager::AddLifeSlots(int quantity, bool fillLives) {
    // Full lives have no countdown, so one starts for the new slots; with the old start time,
    // initTimer below would fill them with time that passed while lives were full.
    if (lives >= maxLives_ && !HasInfiniteLives()) {
        recoveryStartTime = Now();
        secondsToNextLife = MinutesToRecover * 60.0;
        OnRecoveryTimeChanged.Invoke();
    }
    maxLives_ += quantity;
    if (fillLives) FillLives();
    else SaveUserData();
    initTimer();
}

void LivesManager::ResetSavedLives() {
    ResetUserData();
    LoadUserData();
}

// The stored maximum is left alone, so added slots outlast a reset. LoadUserData reads the zeros
// as no infinite period and a recovery starting now.
void LivesManager::ResetUserData() {
    UserDatabaseController::SetUserAssetCurrentLives(DefaultMaxLives);
    UserDatabaseController::SetUserAssetRecoveryLivesStartTime(0);
    UserDatabaseController::SetUserAssetInfiniteLivesStartTime(0);
    UserDatabaseController::SetUserAssetInfiniteLivesMinutes(0);
}

// Saves start times instead of remaining seconds, so initTimer can account for the time the app
// was closed.
void LivesManager::SaveUserData() {
    UserDatabaseController::SetUserAssetMaxLives(maxLives_);
    UserDatabaseController::SetUserAssetCurrentLives(lives);
    UserDatabaseController::SetUserAssetRecoveryLivesStartTime(recoveryStartTime.Ticks());
    UserDatabaseController::SetUserAssetInfiniteLivesStartTime(infiniteLivesStartTime.Ticks());
    UserDatabaseController::SetUserAssetInfiniteLivesMinutes(infiniteLivesMinutes);
}

// ---- properties ---------------------------------------------------------------------------------------

double LivesManager::SecondsToFullLives() const {
    if (lives >= maxLives_) return 0;
    // The next life uses the running countdown and the others a full recovery each: with 3
    // missing, that is secondsToNextLife plus two recoveries.
    return secondsToNextLife + MinutesToRecover * 60.0 * (maxLives_ - lives - 1);
}

std::string LivesManager::LivesText() const { return HasInfiniteLives() ? "∞" : std::to_string(lives); }

std::string LivesManager::RemainingTimeString() const {
    if (!HasInfiniteLives() && lives >= maxLives_ && !CustomFullLivesText.empty()) return CustomFullLivesText;
    const double seconds = HasInfiniteLives() ? remainingSecondsWithInfiniteLives : secondsToNextLife;
    // The span to whole milliseconds, as a time span keeps it; a countdown a frame past 0 shows 0.
    const long long milliseconds = std::max(0LL, std::llround(seconds * 1000.0));
    const long long wholeSeconds = milliseconds / 1000;
    const long long hours = wholeSeconds / 3600;
    const int minutes = static_cast<int>(wholeSeconds / 60 % 60);
    const int secs = static_cast<int>(wholeSeconds % 60);
    // The hours choose the format: 65.4 s gives "01:05", while 3725 s gives "01:02:05", or ">1 hr"
    // in the simple format, where 5400 s gives ">2 hrs".
    const double totalHours = static_cast<double>(milliseconds) / 3'600'000.0;
    if (totalHours < 1.0) return fmt::format("{:02}:{:02}", minutes, secs);
    if (!SimpleHourFormat) return fmt::format("{:02}:{:02}:{:02}", hours, minutes, secs);
    const double rounded = std::nearbyint(totalHours);  // halves to even
    return fmt::format(">{} hr{}", static_cast<long long>(rounded), rounded >= 2 ? "s" : "");
}

// ---- app events ---------------------------------------------------------------------------------------

void LivesManager::OnApplicationPause(bool paused) {
    if (paused) {
        calculateSteps = false;
        applicationWasPaused = true;
        return;
    }
    // Only a return that follows a pause recalculates; initTimer credits the time away and turns
    // the stepping back on.
    if (applicationWasPaused) {
        applicationWasPaused = false;
        initTimer();
    }
}

void LivesManager::OnApplicationFocus(bool hasFocus) {
    PushNotification* push = FindService<PushNotification>();
    if (!push) {
        Engine::LogError("LivesManager: no PushNotification is running; the lives notices are left as they are");
        return;
    }
    if (hasFocus) {
        push->CancelPendingNotificationById(static_cast<int>(NotificationChannel::FullLiveRestoreChannel));
        push->CancelPendingNotificationById(static_cast<int>(NotificationChannel::OneLiveRestoreChannel));
        return;
    }
    if (lives >= maxLives_ || secondsToNextLife <= 0) return;
    const Engine::DateTime now = Now();
    const std::string title = Util::GetRandomNotificationContent(FullLivesTitles());
    const std::string body = Util::GetRandomNotificationContent(FullLivesBodies());
    const double toFull = secondsToNextLife + MinutesToRecover * 60.0 * (maxLives_ - lives - 1);
    push->SendNotification(title, body, now.AddSeconds(toFull), std::nullopt, false,
                           Engine::EnumName(NotificationChannel::FullLiveRestoreChannel),
                           PushNotification::APP_ICON_SMALL, PushNotification::APP_ICON_LARGE);
    // With one life missing, the next life is also the last, and the full-lives notice already
    // covers it.
    if (maxLives_ - lives < 2) return;
    // One notice per missing life, all on one id: only the first, due with the next life, is queued.
    long long b = static_cast<long long>(secondsToNextLife);
    for (int i = lives; i < maxLives_; ++i) {
        push->SendNotification(kOneLifeTitle, kOneLifeBody, now.AddSeconds(static_cast<double>(b)), std::nullopt, false,
                               Engine::EnumName(NotificationChannel::OneLiveRestoreChannel),
                               PushNotification::APP_ICON_SMALL, PushNotification::APP_ICON_LARGE);
        b += 1800;
    }
}

void LivesManager::OnDestroy() {
    if (loaded_) {
        try {
            // A failed save is logged instead of thrown, so the manager is still removed from the
            // locator.
            SaveUserData();
        } catch (const std::exception& e) {
            Engine::LogError(std::string("LivesManager: the lives could not be saved at the end: ") + e.what());
        }
    }
    ServiceLocator::Instance().Remove<LivesManager>(this);
}

// Refill, asking friends and the video come with the lives screens; every way out so far is the exit.
void LivesManager::ShowGetMoreLive(std::function<void()> actionExit) {
    auto* popups = FindService<PopupController>();
    if (!popups) {
        Engine::LogError("LivesManager: no popup controller; the get-more-lives popup cannot open");
        return;
    }
    // Null on the stand-in menu: the catalogue then opens it through its own fallback slot.
    RealMenuController* menu = FindService<RealMenuController>();
    if (!menu) menu = popups->RegisteredMenu();
    Engine::Ref<PopupController> popupsRef = popups;
    // Holds a Ref because the popup may close after the controller is gone. The stack is released
    // before the caller's action, which may be empty.
    auto exit = [popupsRef, actionExit = std::move(actionExit)] {
        if (popupsRef) popupsRef->ReleaseStack();
        if (actionExit) actionExit();
    };
    popups->ShowGetMoreLive(menu, {}, {}, {}, std::move(exit));
}

}  // namespace Quillmoor::Common

ENGINE_COMPONENT(Quillmoor::Common::LivesManager)
