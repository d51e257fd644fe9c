#pragma once
// A scene's sound set: its effect clips, its music clips and a separate Japan music clip (never played).
// In a scene asset it is written inline or as the key of a sound-set asset ("sound/menu").
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace VeloraModule::Sound {

struct SoundAssetInScene {
    std::vector<Engine::AudioClip> soundEffects;
    std::vector<Engine::AudioClip> backGroundMusics;
    Engine::AudioClip backGroundMusicJapan;

    std::vector<Engine::AudioClip>& SoundEffects() { return soundEffects; }
    const std::vector<Engine::AudioClip>& SoundEffects() const { return soundEffects; }
    std::vector<Engine::AudioClip>& BackGroundMusics() { return backGroundMusics; }
    const std::vector<Engine::AudioClip>& BackGroundMusics() const { return backGroundMusics; }
    Engine::AudioClip& JapanBackGroundMusic() { return backGroundMusicJapan; }
    const Engine::AudioClip& JapanBackGroundMusic() const { return backGroundMusicJapan; }

    // A sound-set asset by key; a missing or broken one is a FieldError naming it.
    static SoundAssetInScene Load(const std::string& key);
};

}  // namespace VeloraModule::Sound

template <>
struct Engine::JsonCodec<VeloraModule::Sound::SoundAssetInScene> {
    static void Read(const Json& j, VeloraModule::Sound::SoundAssetInScene& v, ReadContext& c);
    static Json Write(const VeloraModule::Sound::SoundAssetInScene& v, WriteContext& c);
};
