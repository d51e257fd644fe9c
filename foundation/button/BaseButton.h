#pragma once
// The base of every tappable object: turns the touch gestures and the UI's click into press, release,
// long press, long-press end and double tap, each offered as a virtual hook, a callback set from code and
// an event. Release is driven by the click; the press by the gestures. It plays the release sound, a punch on
// press, and a gray look when disabled.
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

    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnLongTouchStart(const Engine::Gesture& gesture);
    virtual void OnLongTouchUp(const Engine::Gesture& gesture);
    virtual void OnTouchStart(const Engine::Gesture& gesture);
    virtual void OnTouchUp(const Engine::Gesture& gesture);
    virtual void Press();
    virtual void Release();
    virtual void OnLongPress();
    virtual void DoubleClick();
    virtual void ButtonCall();
    virtual void TaskOnPress() {}
    virtual void TaskOnRelease() {}
    virtual void TaskDoubleClick() {}
    virtual void TaskLongTap() {}
    virtual void OnLongUp() {}
    // True when the finger has moved away and the press actions are to be skipped.
    virtual bool Checking();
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
