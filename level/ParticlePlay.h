#pragma once
// The one way the game plays and pauses a particle effect. An effect that starts while a level runs joins
// the level's particle pause list (pausing the level pauses it, resuming plays it).
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

class ParticlePlay : public Engine::Component {
public:
    Engine::Ref<Engine::ParticleSystem> particle;
    ENGINE_FIELDS(ParticlePlay, particle)

    Engine::ParticleSystem* Particle() const { return particle.Get(); }
    void SetParticle(Engine::ParticleSystem* p) { particle = p; }

    void Start() override;

    // Plays, or pauses when isPlay is false.
    void PlayParticle(bool isPlay);
    // Shows or hides the effect's object first.
    void PlayParticle(bool isActive, bool isPlay);
    bool IsPlaying() const;
};
