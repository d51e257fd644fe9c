#pragma once
// The two particle players of a fryer, idle and frying, switched together: each is set active and playing
// by its own flag (both arguments of the player get the same value). A missing player is skipped.
#include "level/ParticlePlay.h"

inline void PlayFryerParticles(ParticlePlay* idleParticle, ParticlePlay* fryingParticle, bool idle, bool frying) {
    if (idleParticle) idleParticle->PlayParticle(idle, idle);
    if (fryingParticle) fryingParticle->PlayParticle(frying, frying);
}
