/*
 * Passes play and pause on to a particle system, which must be assigned before these calls. Start
 * adds the effect to the level's particle list when a live GameplayController is found, and
 * otherwise joins nothing.
 */
#include "level/ParticlePlay.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "level/GameplayController.h"

using Panterra::Controller::GameplayController;

void ParticlePlay::Start() {
    GameplayController* gc = FindCache<GameplayController>();
    if (gc && !gc->IsDestroyed()) gc->ListParticle.Add(this);
}

void ParticlePlay::PlayParticle(bool isPlay) {
    if (isPlay) particle->Play();
    else particle->Pause();
}

void ParticlePlay::PlayParticle(bool isActive, bool isPlay) {
    particle->gameObject().SetActive(isActive);
    PlayParticle(isPlay);
}

bool ParticlePlay::IsPlaying() const { return particle->isPlaying(); }

ENGINE_COMPONENT(ParticlePlay)
