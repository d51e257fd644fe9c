#pragma once
// A particle effect, headless: it knows whether it plays, is paused or stopped, and how long it has run.
// An effect that does not loop stops by itself after its duration. Playing needs an active object; an
// object that is deactivated stops its effect, and with playOnAwake it starts again when shown.
#include "engine/core/GameObject.h"

namespace Engine {

class ParticleSystem : public Component {
public:
    static constexpr ComponentKind kComponentKind = ComponentKind::Particles;
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float simulationSpeed = 1;
    ENGINE_FIELDS(ParticleSystem, duration, loop, playOnAwake, simulationSpeed)

    // withChildren: the effects on child objects too.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    // Seconds into the current run (wrapping for a loop).
    float time() const { return time_; }
    int playCount() const { return plays_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void Each(bool withChildren, F f);
    State state_ = State::Stopped;
    float time_ = 0;
    int plays_ = 0;
};

}  // namespace Engine
