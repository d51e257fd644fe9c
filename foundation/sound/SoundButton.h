#pragma once
#include "engine/core/GameObject.h"
#include "foundation/sound/AudioStructSe.h"

namespace VeloraModule::Sound {

// Gives an engine button its tap sound, or a toggle its sound when it turns on.
class SoundButton : public Engine::Component {
public:
    AudioStructSe audio{SoundNameSe::TapButton, 1, 0};
    ENGINE_FIELDS(SoundButton, audio)

    void Awake() override;

private:
    void PlaySound();
};

}  // namespace VeloraModule::Sound
