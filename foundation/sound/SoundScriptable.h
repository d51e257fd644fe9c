#pragma once
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace VeloraModule::Sound {

// The sound settings: an editor asset, and the record kept in the file "sound" (its JSON, fields in this order).
struct SoundScriptable {
    float volumeBgm = 0.5f;
    float volumeSe = 0.5f;
    bool isChangeSceneStopSe = false;
    bool isBgMusic = false;
    bool isSoundEffect = false;
    ENGINE_FIELDS(SoundScriptable, volumeBgm, volumeSe, isChangeSceneStopSe, isBgMusic, isSoundEffect)
};

}  // namespace VeloraModule::Sound
