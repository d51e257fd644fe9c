#pragma once
// The sound service of tests/fixtures/sound/sound_service.json: effects TapButton (0.5 s), Popup (1 s) and
// FoodCooking1 (2 s); music BgmMain1 (10 s), BgmMain2 (12 s), BgmUpgrade (4 s); settings volumes 0.8 / 0.5;
// both switches on unless asked otherwise. Frames are 1/60 s; one has run when the service is handed over,
// so that what the test starts counts the frame time of the frame it is in, as it does in the game.
#include "engine/testing/TestWorld.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundManager.h"

namespace SoundTestKit {

struct Service {
    Engine::TestWorld world{Engine::FixedFrame{1.0f / 60}};
    VeloraModule::Sound::SoundManager* sound = nullptr;
    VeloraModule::Sound::SoundBackGroundMusicPlayer* music = nullptr;

    explicit Service(bool effects = true, bool bgm = true) {
        world.LoadScene("tests/fixtures/sound/sound_service.json");
        sound = ServiceLocator::Instance().Resolve<VeloraModule::Sound::SoundManager>();
        music = sound->mainBgmPlayer.Get();
        sound->soundData.isSoundEffect = effects;
        sound->soundData.isBgMusic = bgm;
        world.Step();
    }
    // Effect voices under the service, the dying ones aside.
    std::vector<VeloraModule::Sound::SoundEffectPlayer*> Voices() const {
        std::vector<VeloraModule::Sound::SoundEffectPlayer*> out;
        for (auto& c : sound->gameObject().children())
            if (auto* v = c->GetComponent<VeloraModule::Sound::SoundEffectPlayer>(); v && !c->IsDestroyed())
                out.push_back(v);
        return out;
    }
    std::size_t Idle() const { return sound->Pool()->Count(); }
};

}  // namespace SoundTestKit
