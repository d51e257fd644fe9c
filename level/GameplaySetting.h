#pragma once
// The level's combo sounds, one per step of the meter.
#include "engine/base/Fields.h"
#include "foundation/sound/AudioStructSe.h"

struct GameplaySetting {
    VeloraModule::Sound::AudioStructSe combogive;
    VeloraModule::Sound::AudioStructSe combo0;
    VeloraModule::Sound::AudioStructSe combo1;
    VeloraModule::Sound::AudioStructSe combo2;
    VeloraModule::Sound::AudioStructSe combo3;
    VeloraModule::Sound::AudioStructSe comboFinish;
    ENGINE_FIELDS(GameplaySetting, combogive, combo0, combo1, combo2, combo3, comboFinish)
};
