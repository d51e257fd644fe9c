/*
 * Runs the watch button's cool-down and works out the gifts. Start wires the buttons and launches
 * CountDown, which turns the derived class's LastClaimTicks into seconds, blocks the button while
 * they run out and then releases it. The static helpers need no popup instance: TodaysGift reads a
 * remote record and draws from it through Gift.
 */
#include "app/FreeRewardVideoPopup.h"

#include <algorithm>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/task/Routines.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/popup/PopupController.h"
#include "platform/backend/RemoteConfig.h"
#include "retention/records/FreeRewardAds.h"

int FreeRewardVideoPopup::SecondsLeft(std::int64_t lastClaimTicks) {
    // Whole seconds, a part second counting as one: a claim 20 s ago shows 00:40 a frame later.
    const std::int64_t ticks = lastClaimTicks + kCoolDownSeconds * Engine::TicksPerSecond - Engine::Clock::NowTicks();
    if (ticks <= 0) return 0;
    // Adding one tick less than a second rounds up: 39.98 s left gives 40, exactly 39 s gives 39.
    const std::int64_t left = (ticks + Engine::TicksPerSecond - 1) / Engine::TicksPerSecond;
    // A last claim that lies ten minutes in the future would give 660 s; the cap makes it 60.
    return static_cast<int>(std::min<std::int64_t>(left, kCoolDownSeconds));
}

int FreeRewardVideoPopup::TodaysGift(const std::string& key, const FreeRewardAds& defaults, int givenToday,
                                     const char* what) {
    const int gift = Gift(ReadRecord(key, defaults), givenToday);
    if (gift >= 1) return gift;
    Engine::LogWarning(std::string(what) + ": the day's limit leaves no gift (" + std::to_string(gift) + ")");
    return 0;
}

// With no popup controller registered, nothing is shown and `after` does not run.
void FreeRewardVideoPopup::ShowNotWatched(std::function<void()> after) {
    auto* popups = FindService<PopupController>();
    if (!popups) return;
    Engine::Ref<PopupController> ref(popups);
    popups->ShowNotification(
        "noti_ad_title_error", {}, "noti_ad_message_error", {},
        [ref, after = std::move(after)] {
            if (ref) ref->ReleaseStack();
            if (after) after();
        },
        false);
}

// With total 100, limits 20 and 50 and 70 given, 30 are left and the draw is from 20 up to but not
// including 30. With 90 given both bounds fall to 10, which is returned without a draw. Once the
// total is used up the result is 0 or less, which TodaysGift turns into 0.
int FreeRewardVideoPopup::Gift(const FreeRewardAds& record, int givenToday) {
    const int left = record.total - givenToday;
    const int low = std::min(record.minValue, left);
    const int high = std::min(record.maxValue, left);
    return high > low ? Engine::Random::Range(low, high) : low;
}

FreeRewardAds FreeRewardVideoPopup::ReadRecord(const std::string& key, const FreeRewardAds& defaults) {
    try {
        return Engine::FromJsonText<FreeRewardAds>(Platform::Backend::RemoteConfig::DefaultInstance().GetString(key));
    } catch (const std::exception& e) {
        Engine::LogError("free reward: " + key + " cannot be read, the defaults hold: " + e.what());
        return defaults;
    }
}

void FreeRewardVideoPopup::Start() {
    Engine::Ref<FreeRewardVideoPopup> self(this);
    if (watchButton)
        if (auto* button = watchButton->gameObject().GetComponent<Panterra::Utility::BaseButton>())
            button->taskRelease = [self] {
                if (self && !self->isHiding) self->OnClaimButtonClick();
            };
    BindExit(buttonClose, [self] {
        if (self) self->OnCloseButtonClick();
    });
    // Without a text the countdown does not run at all, so neither the button's state nor its
    // animation is changed.
    if (watchText) Engine::Run(CountDown(), this);
}

void FreeRewardVideoPopup::OnCloseButtonClick() {
    Close([] {
        if (auto* popups = FindService<PopupController>()) popups->ReleaseStack();
    });
}

void FreeRewardVideoPopup::SetTappable(bool tappable) {
    if (!watchButton) return;
    if (auto* button = watchButton->gameObject().GetComponent<Panterra::Utility::BaseButton>())
        button->interactable = tappable;
}

Engine::Task<> FreeRewardVideoPopup::CountDown() {
    int t = SecondsLeft(LastClaimTicks());
    if (watchButton)
        if (auto* state = watchButton->GetAnimationState())
            if (auto entry = state->SetAnimation(0, "cooldown", false)) {
                // The time scale is set before the update so that the skipped part is slowed as
                // well: with 45 s left, the 15 s already passed move the animation on by half a
                // second.
                entry->TimeScale = 1.0f / 30.0f;
                state->Update(static_cast<float>(kCoolDownSeconds - t));
            }
    co_await Engine::NextFrame();
    // Counts its own one-second waits and does not read the clock again. From 40 it shows "00:40"
    // down to "00:01"; at 0 the loop is skipped and the button is ready after one frame.
    while (t > 0) {
        SetTappable(false);
        if (watchText) watchText->SetText(Engine::Format("{0:D2}:{1:D2}", t / 60, t % 60));
        --t;
        co_await Engine::WaitForSeconds(1);
    }
    if (watchText)
        if (auto* language = watchText->gameObject().GetComponent<LanguageTextManager>())
            language->SetLanguageId("watch_video2");
    SetTappable(true);
    if (watchButton)
        if (auto* state = watchButton->GetAnimationState())
            if (auto entry = state->SetAnimation(0, "ready", true)) entry->TimeScale = 1;
}
