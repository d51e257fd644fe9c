#pragma once
// The tutorial overlay's pointing hand: placed on the main highlight, it pulses (an endless punch of its
// scale, eased by `curve`) until it is hidden.
#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "engine/rx/Disposable.h"
#include "engine/tween/AnimationCurve.h"

class TutorialHand : public Engine::Component {
public:
    Engine::AnimationCurve curve;    // the ease of the pulse
    Engine::Disposable _disposable;  // the running pulse
    ENGINE_FIELDS(TutorialHand, curve)

    // Scale 1, the world position and the local Euler angles, then the pulse: a punch of (-0.15, -0.15, 0)
    // over 2 s, vibrato 1, elasticity 0.5, looping without end, tied to the hand's object. A pulse already
    // running is ended first, so two never add up.
    void Initialized2(Engine::Vector3 position, Engine::Vector3 rotation);

    // The pulse ends with the hand hidden.
    void OnDisable() override;
};
