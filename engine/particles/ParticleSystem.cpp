/*
 * Runs the play state and clock of an effect. Play, Pause and Stop go through Each, which applies
 * the change to this system alone or to those found below it too. Update moves the clock only
 * while playing, then wraps it for a loop or stops the run.
 */
#include "engine/particles/ParticleSystem.h"

#include <cmath>

#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Time.h"

namespace Engine {

template <class F>
void ParticleSystem::Each(bool withChildren, F f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) {
        if (!p.isActiveAndEnabled() || p.IsDestroyed() || p.state_ == State::Playing) return;
        // Only a start from stopped rewinds; resuming a paused effect keeps its time.
        if (p.state_ == State::Stopped) p.time_ = 0;
        p.state_ = State::Playing;
        ++p.plays_;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) {
        p.state_ = State::Stopped;
        p.time_ = 0;
    });
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    state_ = State::Stopped;
    time_ = 0;
}

void ParticleSystem::Update() {
    if (state_ != State::Playing) return;
    time_ += Time::deltaTime * simulationSpeed;
    if (time_ < duration) return;
    if (loop && duration > 0) {
        // Keeps the overshoot: with a duration of 5, a clock at 5.2 goes on from 0.2.
        time_ = std::fmod(time_, duration);
    } else {
        state_ = State::Stopped;
        time_ = 0;
    }
}

}  // namespace Engine

ENGINE_COMPONENT(Engine::ParticleSystem)
