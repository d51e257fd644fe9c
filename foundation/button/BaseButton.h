#pragma once
// The base of every tappable object: turns the touch gestures and the UI's click into press, release,
// long press, long-press end and double tap, each offered as a virtual hook, a callback set from code and
// an event. Release is driven by the click; the press by the gestures. It plays the release sound, a punch on
// press, and a gray look when disabled.
//
// When things fire. Both sources run in the frame's input phase, the gestures before the UI's pointer events,
// and every gesture reaches every enabled button, which keeps only those whose picked element is its own
// object. For one finger over the button, in one frame:
//   goes down:  OnTouchStart; then, without long-tap detection, OnTouchDown -> Press (the touch-down
//               gesture repeats while held: the pending press ignores it)
//   held:       with long-tap detection, once held long enough: OnLongTouchStart, then OnLongTouchDown ->
//               OnLongPress in every frame it is held (OnLongPress acts once per hold)
//   lifted:     OnTouchUp; then OnLongTouchUp -> OnLongUp after a long tap, or else, with long-tap detection,
//               the simple tap's OnTouchDown -> Press; then OnDoubleTab -> DoubleClick for a second quick tap;
//               last, the UI's click: OnPointerClick -> Release
// With the punch (isAnimation) the press actions wait for the punch to end: after a quick tap's release.
//
// Each action runs its three forms in one order: the Task* hook, then the task* callback, then the event.
// Which one to use:
//   - a subclass puts its behaviour in a Task* hook: TaskOnRelease for the tap (nearly every button),
//     TaskOnPress, TaskDoubleClick, TaskLongTap and OnLongUp for the rarer ones. They are plain calls;
//   - an owner that is not a subclass sets the task* callback (one per action: setting it replaces it);
//   - listeners that are several, or bound in a scene file, use the event;
//   - Press, Release, OnLongPress and DoubleClick hold the tests (interactable, the *Done flags), the play log
//     and the sound: override one only to add a condition or work around it, and call the base within;
//   - the gesture handlers, OnPointerClick and the enable/disable/destroy handlers are the wiring: an override
//     calls the base, or the button loses its subscriptions or its pending-press state.
#include <array>
#include <functional>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/TouchGestures.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/UIEvent.h"
#include "foundation/sound/AudioStructSe.h"

namespace Panterra::Utility {

class BaseButton : public Engine::Component, public Engine::IPointerClickHandler {
public:
    using Action = std::function<void()>;

    bool interactable = true;
    bool detectDoubleClick = false;
    bool detectLongTap = false;
    std::optional<Engine::Gesture> TempGesture;
    bool IsSkipPlaySound = false;
    bool isPlaySound = false;
    VeloraModule::Sound::AudioStructSe audio;
    bool isAnimation = false;
    Engine::Vector2 pressScaleMin{0.01f, -0.01f};
    Engine::Vector2 pressScaleMax{0.1f, -0.06f};
    float punchPressDuration = 0.2f;
    Engine::AnimationCurve pressCurve;
    float pressElasticity = 1;
    int pressVibrato = 15;
    bool isRandomnessScale = true;
    Action taskPress, taskRelease, taskDoubleClick, taskLongTap;
    Engine::UIEvent<> pressEvent, releaseDoubleEvent, longTapEvent, releaseEvent;
    bool isPressDone = false;
    bool isDoubleClickDone = false;
    bool isLongTapDone = false;
    Engine::SequenceRef pressSequence;
    Engine::Vector3 positionOnTouch;
    std::array<int, 2> _intAbs{-1, 1};
    ENGINE_FIELDS(BaseButton, interactable, detectDoubleClick, detectLongTap, isPlaySound, audio, isAnimation,
                  pressScaleMin, pressScaleMax, punchPressDuration, pressCurve, pressElasticity, pressVibrato,
                  isRandomnessScale)

    // The wiring. The UI's click on this object, after the frame's gestures: nothing while a TestScrollHelper
    // on the object is dragging (the click that ends a scroll is no tap); else clears isPressDone, then Release.
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    // Subscribes to the gestures, chosen by detectLongTap and detectDoubleClick as they are now: set them
    // before the object is enabled.
    void OnEnable() override;
    // Clears isPressDone (a pending press ends with the button), then drops the subscriptions.
    void OnDisable() override;
    void OnDestroy() override;  // drops the subscriptions
    // Gesture handlers; each ignores a gesture whose picked element is not its own object. With long-tap
    // detection, the long tap's start, over this button or over no UI element: records the touch as
    // OnTouchStart does (also during a long press).
    virtual void OnLongTouchStart(const Engine::Gesture& gesture);
    // The long tap's lift over this button: clears isLongTapDone and IsSkipPlaySound, then OnLongUp.
    virtual void OnLongTouchUp(const Engine::Gesture& gesture);
    // A finger going down over this button or over no UI element (every button records the latter): keeps
    // the gesture and its world point for Checking. Ignored during a long press.
    virtual void OnTouchStart(const Engine::Gesture& gesture);
    // A finger lifted over this button, before the click: clears isPressDone and IsSkipPlaySound. A finger
    // lifted elsewhere leaves the press pending until a click on the button or a disable.
    virtual void OnTouchUp(const Engine::Gesture& gesture);

    // The actions. Each one tests, then runs its Task* hook, its task* callback and its event in that order.
    // Press: from OnTouchDown (a finger going down, or with long-tap detection the simple tap at its lift).
    // Nothing unless interactable and no press is pending; then isPressDone. With isAnimation it plays Punch and
    // runs TaskOnPress, taskPress, pressEvent when the punch ends (dropped if the object is gone or Checking
    // says the finger moved); without, runs them now unless Checking says so.
    virtual void Press();
    // From OnPointerClick, or from code (tutorial steps). Nothing unless interactable and no press is
    // pending; then the play log, the release sound, TaskOnRelease, taskRelease, releaseEvent.
    virtual void Release();
    // From OnLongTouchDown, every frame of a long tap; acts once per hold: nothing unless interactable and
    // isLongTapDone is clear; then isLongTapDone, the play log, TaskLongTap, taskLongTap, longTapEvent.
    virtual void OnLongPress();
    // From OnDoubleTab, at the lift of a second quick tap, before that tap's click. Nothing unless
    // interactable and not already running; then the play log, TaskDoubleClick, taskDoubleClick,
    // releaseDoubleEvent, with isDoubleClickDone set while they run.
    virtual void DoubleClick();
    // From code only (tutorial overlays, the map's upgrade checks): TaskOnRelease, taskRelease, then the
    // press event; no test of interactable or the flags, no sound, no log.
    virtual void ButtonCall();
    // The Task* hooks: where a subclass puts its behaviour. They do nothing here; each runs inside its
    // action, before that action's callback and event.
    virtual void TaskOnPress() {}
    virtual void TaskOnRelease() {}  // the tap itself: what nearly every button overrides
    virtual void TaskDoubleClick() {}
    virtual void TaskLongTap() {}
    virtual void OnLongUp() {}  // the end of a long press, at its lift (it has no callback nor event)
    // True when the finger has moved away and the press actions are to be skipped; asked by Press. Never in
    // the "gameplay" scene; always without a recorded touch; else when the finger moved more than one world
    // unit on both axes since OnTouchStart (which also sets IsSkipPlaySound).
    virtual bool Checking();
    // The press animation on t (a random or fixed punch per isRandomnessScale), kept in pressSequence; runs
    // `action` when it completes, not when the object is destroyed first.
    virtual void Punch(Engine::Transform* t, Action action);

    void SubscribeEvent();
    void UnSubscribeEvent();
    void OnTouchDown(const Engine::Gesture& gesture);
    void OnLongTouchDown(const Engine::Gesture& gesture);
    void OnDoubleTab(const Engine::Gesture& gesture);
    void PlayingSound();
    void RemoveDoubleClick();
    // Subscribes the double tap again; it is never subscribed twice.
    void RestoreDoubleClick();
    Engine::SequenceRef PunchRandom(Engine::Transform* t);
    void SetEnable(bool isEnable);

private:
    bool IsOwn(const Engine::Gesture& g) const { return g.picked() == &gameObject(); }
    bool PickedOther(const Engine::Gesture& g) const { return g.isOverGui && g.pickedUIElement.Get() != &gameObject(); }
    void RecordTouch(const Engine::Gesture& g);
    Engine::SequenceRef PunchSequence(Engine::Transform* t, Engine::Vector3 strength);
    void RunPressActions();

    using HandlerId = Engine::TouchGestures::Handler::Id;
    struct Subscription {
        Engine::GestureType type;
        HandlerId id;
    };
    std::vector<Subscription> subscriptions_;
    HandlerId doubleTapId_ = 0;
};

}  // namespace Panterra::Utility
