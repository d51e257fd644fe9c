#pragma once
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"
#include "foundation/sound/SoundNameSe.h"

namespace VeloraModule::Sound {

// A sound choice held by buttons, trays, machines, customers, the shop and the combo: played by the text of
// its name, at its volume, after its delay.
struct AudioStructSe {
    SoundNameSe name = SoundNameSe::None;
    float volume = 1;     // 0 to 1
    float timeDelay = 0;  // seconds
    ENGINE_FIELDS(AudioStructSe, name, volume, timeDelay)
};

}  // namespace VeloraModule::Sound
