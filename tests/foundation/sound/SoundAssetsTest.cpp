#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/testing/TestWorld.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundAssetInScene.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundNameBgm.h"
#include "foundation/sound/SoundNameSe.h"

using namespace VeloraModule::Sound;

// Clips answer by name, so every clip of every sound set must carry the name of an effect or a track,
// once per list, with a length.
TEST(SoundAssets, EverySoundSetNamesItsClipsAsTheCodeAsksForThem) {
    Engine::TestWorld world;
    int sets = 0;
    for (auto& entry : std::filesystem::directory_iterator(Engine::Assets::Root() / "sound")) {
        std::string key = "sound/" + entry.path().stem().string();
        const Engine::Json& doc = Engine::Assets::LoadJson(key);
        if (!doc.contains("soundEffects")) continue;  // the voice templates
        ++sets;
        SoundAssetInScene set = SoundAssetInScene::Load(key);
        std::set<std::string> names;
        for (auto& clip : set.SoundEffects()) {
            EXPECT_TRUE(Engine::EnumParse<SoundNameSe>(clip.name).has_value()) << key << ": " << clip.name;
            EXPECT_NE(clip.name, "None") << key;
            EXPECT_GT(clip.length, 0) << key << ": " << clip.name;
            EXPECT_TRUE(names.insert(clip.name).second) << key << ": twice " << clip.name;
        }
        names.clear();
        for (auto& clip : set.BackGroundMusics()) {
            EXPECT_TRUE(Engine::EnumParse<SoundNameBgm>(clip.name).has_value()) << key << ": " << clip.name;
            EXPECT_GT(clip.length, 0) << key << ": " << clip.name;
            EXPECT_TRUE(names.insert(clip.name).second) << key << ": twice " << clip.name;
        }
        EXPECT_FALSE(set.BackGroundMusics().empty()) << key;
    }
    EXPECT_EQ(sets, 4);

    // The map screens draw their track from all but the last clip; the upgrade music is that last one.
    for (const char* key : {"sound/intro", "sound/menu", "sound/worldmap"}) {
        EXPECT_EQ(SoundAssetInScene::Load(key).BackGroundMusics().back().name, "BgmUpgrade") << key;
    }
    // A level draws from all of its tracks.
    const SoundAssetInScene level = SoundAssetInScene::Load("sound/gameplay");
    for (auto& clip : level.BackGroundMusics()) EXPECT_NE(clip.name, "BgmUpgrade");

    EXPECT_THROW(SoundAssetInScene::Load("sound/absent"), Engine::FieldError);
}

TEST(SoundAssets, TheServiceTemplateWakesWithItsMusicVoiceAndMakesVoices) {
    Engine::TestWorld world;
    auto* g = Engine::Instantiate(Engine::Prefab{"sound/SoundService"});
    auto* sound = g->GetComponent<SoundManager>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->mainBgmPlayer);
    EXPECT_EQ(ServiceLocator::Instance().Resolve<SoundManager>(), sound);
    sound->soundData.isSoundEffect = true;
    sound->PlaySoundEffect("Popup");
    ASSERT_EQ(g->transform().childCount(), 2u);
    EXPECT_NE(g->transform().GetChild(1)->gameObject().GetComponent<SoundEffectPlayer>(), nullptr);
}
