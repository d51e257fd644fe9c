/*
 * Turns global touch gestures and pointer clicks into a button's press, release, long-tap and
 * double-tap actions. While enabled it listens to TouchGestures: a touch start records where the
 * finger landed, and a touch down or simple tap leads to Press, which Checking can still veto.
 * Release comes separately, from OnPointerClick. isPressDone, isLongTapDone and isDoubleClickDone
 * keep an action from repeating before it is closed. Each action runs a Task method, then a
 * callback if one is set, then an event.
 */
#include "foundation/button/BaseButton.h"
#include "engine/render/PlayLog.h"

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/base/Random.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "foundation/button/TestScrollHelper.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/tween/SequenceExtension.h"
#include "foundation/tween/SequenceObservableExtensions.h"

namespace Panterra::Utility {

using Engine::Gesture;
using Engine::GestureType;
using Engine::TouchGestures;

// ---- subscriptions ------------------------------------------------------------------------------

void BaseButton::OnEnable() { SubscribeEvent(); }

void BaseButton::OnDisable() {
    // Touch-up no longer reaches a disabled button, so an open press is closed here; otherwise the
    // first press after enabling would be refused.
    isPressDone = false;
    UnSubscribeEvent();
}

void BaseButton::OnDestroy() { UnSubscribeEvent(); }

void BaseButton::SubscribeEvent() {
    // A filled list means already subscribed; subscribing again would run each handler twice per
    // gesture.
    if (!subscriptions_.empty()) return;
    Engine::Ref<BaseButton> self = this;
    auto add = [&](GestureType type, void (BaseButton::*handler)(const Gesture&)) {
        HandlerId id = TouchGestures::On(type).Subscribe([self, handler](const Gesture& g) {
            // The button does not own the gesture channels, so the handler holds it weakly and
            // checks it before each call.
            if (BaseButton* b = self.Get(); b && !b->IsDestroyed()) (b->*handler)(g);
        });
        subscriptions_.push_back({type, id});
    };
    add(GestureType::TouchStart, &BaseButton::OnTouchStart);
    add(GestureType::TouchUp, &BaseButton::OnTouchUp);
    // With long taps on, the press comes from SimpleTap and not from TouchDown, so a finger going
    // down does not press at once.
    if (detectLongTap) {
        add(GestureType::SimpleTap, &BaseButton::OnTouchDown);
        add(GestureType::LongTapStart, &BaseButton::OnLongTouchStart);
        add(GestureType::LongTap, &BaseButton::OnLongTouchDown);
        add(GestureType::LongTapEnd, &BaseButton::OnLongTouchUp);
    } else {
        add(GestureType::TouchDown, &BaseButton::OnTouchDown);
    }
    if (detectDoubleClick) RestoreDoubleClick();
}

void BaseButton::UnSubscribeEvent() {
    for (auto& s : subscriptions_) TouchGestures::On(s.type).Unsubscribe(s.id);
    subscriptions_.clear();
    // Kept apart from the list so that RemoveDoubleClick and RestoreDoubleClick can switch it
    // alone; 0 means not subscribed.
    if (doubleTapId_) {
        TouchGestures::On(GestureType::DoubleTap).Unsubscribe(doubleTapId_);
        doubleTapId_ = 0;
    }
}

void BaseButton::RemoveDoubleClick() {
    if (!detectDoubleClick || !doubleTapId_) return;
    TouchGestures::On(GestureType::DoubleTap).Unsubscribe(doubleTapId_);
    doubleTapId_ = 0;
}

void BaseButton::RestoreDoubleClick() {
    if (!detectDoubleClick || doubleTapId_) return;
    Engine::Ref<BaseButton> self = this;
    doubleTapId_ = TouchGestures::On(GestureType::DoubleTap).Subscribe([self](const Gesture& g) {
        if (BaseButton* b = self.Get(); b && !b->IsDestroyed()) b->OnDoubleTab(g);
    });
}

// ---- gestures -----------------------------------------------------------------------------------

void BaseButton::RecordTouch(const Gesture& g) {
    TempGesture = g;
    // Checking passes the same 100, so its point can be compared with this one.
    positionOnTouch = g.GetTouchToWorldPoint(100);
}

void BaseButton::OnTouchStart(const Gesture& g) {
    if (isLongTapDone || PickedOther(g)) return;
    RecordTouch(g);
}

void BaseButton::OnTouchDown(const Gesture& g) {
    if (isLongTapDone || !IsOwn(g) || isPressDone) return;
    TempGesture = g;
    Press();
}

void BaseButton::OnTouchUp(const Gesture& g) {
    if (!IsOwn(g)) return;
    isPressDone = false;
    IsSkipPlaySound = false;
}

void BaseButton::OnLongTouchStart(const Gesture& g) {
    if (PickedOther(g)) return;
    RecordTouch(g);
}

void BaseButton::OnLongTouchDown(const Gesture& g) {
    // isLongTapDone lets one long press through per hold. OnLongTouchUp clears it, and until then
    // touch starts and touch downs are ignored.
    if (!IsOwn(g) || isLongTapDone) return;
    TempGesture = g;
    OnLongPress();
}

void BaseButton::OnLongTouchUp(const Gesture& g) {
    if (!IsOwn(g)) return;
    isLongTapDone = false;
    IsSkipPlaySound = false;
    OnLongUp();
}

void BaseButton::OnDoubleTab(const Gesture& g) {
    if (!IsOwn(g)) return;
    TempGesture = g;
    DoubleClick();
}

void BaseButton::OnPointerClick(Engine::PointerEventData&) {
    if (auto* helper = GetComponent<TestScrollHelper>(); helper && helper->isDrag) return;
    // Release refuses while isPressDone is set, so the press has to be closed first.
    isPressDone = false;
    Release();
}

// ---- actions ------------------------------------------------------------------------------------

void BaseButton::RunPressActions() {
    TaskOnPress();
    if (taskPress) taskPress();
    pressEvent.Invoke();
}

// isPressDone is set before the actions run, so a press made from inside one is refused. With
// isAnimation on, the actions wait for the punch's observable, and Checking is asked at that
// moment, not now.
void BaseButton::Press() {
    if (!interactable || isPressDone) return;
    isPressDone = true;
    if (isAnimation) {
        Engine::Ref<BaseButton> self = this;
        Punch(&transform(), [self] {
            if (BaseButton* b = self.Get(); b && !b->Checking()) b->RunPressActions();
        });
        return;
    }
    if (!Checking()) RunPressActions();
    if (Engine::Sequence* s = pressSequence.Get()) s->Kill(false);
    pressSequence = nullptr;
}

// True drops the press. In the gameplay scene it is never dropped. Elsewhere it is dropped when no
// gesture was recorded, or when the touch has moved by more than 1 on both x and y: from (0, 0) to
// (2, 3) drops it, to (2, 0.5) does not.
bool BaseButton::Checking() {
    if (Engine::SceneManager::GetActiveScene().name() == "gameplay") return false;
    if (!TempGesture) return true;
    Engine::Vector3 now = TempGesture->GetTouchToWorldPoint(100);
    if (std::fabs(now.x - positionOnTouch.x) > 1 && std::fabs(now.y - positionOnTouch.y) > 1) {
        // Mutes the release sound as well, until a touch up or long-tap up clears it.
        IsSkipPlaySound = true;
        return true;
    }
    return false;
}

void BaseButton::Release() {
    if (!interactable || isPressDone) return;
    Engine::PlayLog::Write("tap", {{"object", gameObject().Path()}});
    PlayingSound();
    TaskOnRelease();
    if (taskRelease) taskRelease();
    releaseEvent.Invoke();
}

void BaseButton::PlayingSound() {
    if (!isPlaySound || IsSkipPlaySound) return;
    auto* sound = ServiceLocator::Instance().Resolve<VeloraModule::Sound::SoundManager>();
    if (!sound) return;
    sound->PlaySoundEffect(Engine::EnumName(audio.name), audio.volume, audio.timeDelay, false, 1, 0, 0);
}

void BaseButton::OnLongPress() {
    if (!interactable || isLongTapDone) return;
    isLongTapDone = true;
    Engine::PlayLog::Write("long-press", {{"object", gameObject().Path()}});
    TaskLongTap();
    if (taskLongTap) taskLongTap();
    longTapEvent.Invoke();
}

void BaseButton::DoubleClick() {
    if (!interactable || isDoubleClickDone) return;
    isDoubleClickDone = true;
    // Clears the flag when the function ends, also when an action throws. While the actions run,
    // the flag blocks a nested double click.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{isDoubleClickDone};
    Engine::PlayLog::Write("double-tap", {{"object", gameObject().Path()}});
    TaskDoubleClick();
    if (taskDoubleClick) taskDoubleClick();
    releaseDoubleEvent.Invoke();
}

void BaseButton::ButtonCall() {
    TaskOnRelease();
    if (taskRelease) taskRelease();
    pressEvent.Invoke();
}

// ---- punch --------------------------------------------------------------------------------------

Engine::SequenceRef BaseButton::PunchSequence(Engine::Transform* t, Engine::Vector3 strength) {
    return SequenceExtension::CreateSequence(t, strength, pressCurve, punchPressDuration, pressVibrato, pressElasticity,
                                             1, GameData::ESequenceType::PunchScale);
}

void BaseButton::Punch(Engine::Transform* t, Action action) {
    Engine::SequenceRef seq =
        isRandomnessScale ? PunchRandom(t) : PunchSequence(t, {pressScaleMax.x, pressScaleMax.y, 0});
    pressSequence = seq;
    Engine::Ref<BaseButton> self = this;
    SequenceObservableExtensions::PlayAsObservable(seq)
        .Subscribe([self, action](const Engine::SequenceRef&) {
            if (action) action();
            // The action may have destroyed the button, so self is looked up only after it has
            // run.
            if (BaseButton* b = self.Get()) {
                if (Engine::Sequence* s = b->pressSequence.Get()) s->Kill(false);
                b->pressSequence = nullptr;
            }
        })
        .AddTo(&gameObject());
}

Engine::SequenceRef BaseButton::PunchRandom(Engine::Transform* t) {
    // With pressScaleMin.x 0.1 and pressScaleMax.x 0.2, x is drawn between -0.1 and 0.2, then
    // multiplied by an entry of _intAbs picked at random. y is made the same way and z stays 0.
    float x = Engine::Random::Range(-pressScaleMin.x, pressScaleMax.x);
    int signX = _intAbs[static_cast<std::size_t>(Engine::Random::Range(0, 2))];
    float y = Engine::Random::Range(-pressScaleMin.y, pressScaleMax.y);
    int signY = _intAbs[static_cast<std::size_t>(Engine::Random::Range(0, 2))];
    return PunchSequence(t, {x * static_cast<float>(signX), y * static_cast<float>(signY), 0});
}

void BaseButton::SetEnable(bool isEnable) {
    interactable = isEnable;
    if (auto* image = GetComponent<Engine::Image>()) {
        // Gray is used only if the material can be found; without it a disabled button gets the
        // same material setting as an enabled one.
        bool gray = !isEnable && Engine::Resources::FindMaterial("GrayScale") != nullptr;
        image->material = gray ? "GrayScale" : "";
    }
}

}  // namespace Panterra::Utility

ENGINE_COMPONENT(Panterra::Utility::BaseButton)
