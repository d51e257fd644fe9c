#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "foundation/utility/FileStore.h"
#include "tests/foundation/sound/SoundTestKit.h"

using namespace VeloraModule::Sound;
using SoundTestKit::Service;

TEST(SoundManager, EffectsTakeAVoiceEachOnlyWhenTheyCanSound) {
    Service s;
    s.sound->PlaySoundEffect("None");
    s.sound->PlaySoundEffect("Missing");
    s.sound->soundData.isSoundEffect = false;
    s.sound->PlaySoundEffect("TapButton");
    EXPECT_TRUE(s.Voices().empty());
    s.sound->soundData.isSoundEffect = true;

    s.sound->PlaySoundEffect("TapButton", 0.8f);
    s.sound->PlaySoundEffect("TapButton", 1.5f);  // each call its own voice, even of one effect
    auto voices = s.Voices();
    ASSERT_EQ(voices.size(), 2u);
    ASSERT_EQ(s.sound->HandedOut("TapButton")->size(), 2u);
    for (auto* v : voices) {
        EXPECT_TRUE(v->gameObject().activeSelf());
        EXPECT_TRUE(v->Source()->isPlaying());
        EXPECT_EQ(v->Source()->clip.name, "TapButton");
        EXPECT_FLOAT_EQ(v->Source()->spatialBlend, 0);
        EXPECT_EQ(v->Source()->rolloffMode, Engine::AudioRolloffMode::Logarithmic);
    }
    EXPECT_FLOAT_EQ(voices[0]->Source()->volume, 0.5f * 0.8f);  // settings volume x fade x volume
    EXPECT_FLOAT_EQ(voices[1]->Source()->volume, 0.5f);         // the volume is clamped to 1

    s.sound->StopSfx("TapButton");
    for (auto* v : voices) {
        EXPECT_FALSE(v->gameObject().activeSelf());
        EXPECT_EQ(v->CurrentState(), ESoundPlayState::Stop);
        EXPECT_FALSE(v->Source()->isPlaying());
    }
    // A stopped voice goes back to the pool only when its pass's time is up (0.5 s).
    s.world.Steps(29);
    EXPECT_EQ(s.Idle(), 0u);
    s.world.Step();
    EXPECT_EQ(s.Idle(), 2u);

    // Finished voices are reused; a placed sound is fully spatial with a linear roll-off.
    s.sound->PlaySoundEffect("Popup");
    s.sound->PlaySoundEffect("Popup", 1, 0, false, 1, 0, 0, true, {5, 6, 0}, nullptr, nullptr, nullptr, nullptr,
                             nullptr);
    EXPECT_EQ(s.Voices().size(), 2u);
    EXPECT_EQ(s.Idle(), 0u);
    auto* placed = s.sound->HandedOut("Popup")->back().Get();
    EXPECT_FLOAT_EQ(placed->Source()->spatialBlend, 1);
    EXPECT_EQ(placed->Source()->rolloffMode, Engine::AudioRolloffMode::Linear);
    EXPECT_EQ(placed->transform().position(), (Engine::Vector3{5, 6, 0}));
    s.sound->PlaySoundEffect("Popup");
    EXPECT_EQ(s.Voices().size(), 3u);  // all busy: a new one
}

TEST(SoundManager, PassesLoopsDelaysAndStopConditionsEndAsWritten) {
    struct Case {
        const char* what;
        const char* clip;  // TapButton 0.5 s = 30 frames
        int loopCount;
        bool endless;
        float delay;
        int stopAtFrame;  // the condition holds from this frame on; -1 none
        int starts, completed, returnedAt;
    };
    const Case cases[] = {
        {"one pass", "TapButton", 1, false, 0, -1, 1, 1, 30},
        {"count 0 plays once", "TapButton", 0, false, 0, -1, 1, 1, 30},
        {"three passes", "TapButton", 3, false, 0, -1, 3, 3, 90},
        {"condition in the first pass", "TapButton", 1, false, 0, 10, 1, 1, 10},
        {"condition ends an endless loop", "TapButton", 1, true, 0, 70, 3, 3, 70},
        {"delay before the first pass only", "TapButton", 2, false, 0.2f, -1, 2, 2, 12 + 60},
    };
    for (const auto& c : cases) {
        Service s;
        int startBefore = 0, starts = 0, completed = 0, after = 0;
        int step = 0;  // frames since the call
        std::string order;
        s.sound->PlaySoundEffect(
            c.clip, 1, c.delay, c.endless, c.loopCount, 0, 0,
            [&] { return c.stopAtFrame >= 0 && step >= c.stopAtFrame; }, [&] { ++startBefore, order += "b"; },
            [&] { ++starts, order += "s"; }, [&] { ++completed, order += "c"; }, [&] { ++after, order += "a"; });
        auto* voice = s.Voices().at(0);
        int returnedAt = -1;
        for (int f = 1; f <= 400 && returnedAt < 0; ++f) {
            step = f;
            s.world.Step();
            if (c.delay > 0 && f < 12) {
                EXPECT_EQ(voice->CurrentState(), ESoundPlayState::Await) << c.what << f;
            }
            if (s.Idle() == 1) returnedAt = f;
        }
        EXPECT_EQ(returnedAt, c.returnedAt) << c.what;
        EXPECT_EQ(startBefore, 1) << c.what;
        EXPECT_EQ(starts, c.starts) << c.what;
        EXPECT_EQ(completed, c.completed) << c.what;
        EXPECT_EQ(after, 1) << c.what;
        EXPECT_EQ(order.back(), 'a') << c.what;
        EXPECT_EQ(order.substr(order.size() - 2), "ca") << c.what;
        EXPECT_FALSE(voice->gameObject().activeSelf()) << c.what;
    }

    // While it waits out its delay the voice counts as playing, with no length yet.
    Service s;
    s.sound->PlaySoundEffect("Popup", 1, 0.2f);
    auto* voice = s.Voices().at(0);
    s.world.Steps(11);
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_EQ(voice->CurrentState(), ESoundPlayState::Await);
    EXPECT_FLOAT_EQ(voice->Length(), 0);
    s.world.Step();
    EXPECT_EQ(voice->CurrentState(), ESoundPlayState::Playing);
    s.world.Steps(30);
    EXPECT_NEAR(voice->Length(), 0.5f, 0.02f);
}

TEST(SoundManager, DestroyingTheEffectVoicesKeepsTheMusicVoice) {
    for (bool stopOnSceneChange : {true, false}) {
        Service s;
        Engine::DontDestroyOnLoad(&s.sound->gameObject());
        s.sound->soundData.isChangeSceneStopSe = stopOnSceneChange;
        for (int i = 0; i < 3; ++i) s.sound->PlaySoundEffect("TapButton");
        s.world.Steps(31);
        s.sound->PlaySoundEffect("Popup");  // one voice playing, two idle
        ASSERT_EQ(s.Voices().size(), 3u);

        Engine::SceneManager::RegisterBuilder("next", [](Engine::Scene&) {});
        Engine::SceneManager::LoadNow("next");
        s.world.Step();
        EXPECT_EQ(s.Voices().size(), stopOnSceneChange ? 0u : 3u);
        EXPECT_TRUE(s.music);
        EXPECT_EQ(s.sound->transform().GetChild(0)->gameObject().GetComponent<SoundBackGroundMusicPlayer>(), s.music);
        s.sound->PlaySoundEffect("TapButton");
        EXPECT_EQ(s.Voices().size(), stopOnSceneChange ? 1u : 3u);
    }

    // The same clean-up on demand.
    Service s;
    s.sound->PlaySoundEffect("TapButton");
    s.sound->PlaySoundEffect("Popup");
    s.sound->StopSoundEffect();
    s.world.Step();
    EXPECT_TRUE(s.Voices().empty());
    EXPECT_EQ(s.sound->transform().childCount(), 1u);
}

TEST(SoundManager, MusicFadesPausesAndResumes) {
    Service s(true, false);
    EXPECT_EQ(s.sound->PlayBackgroundMusic("BgmMain1", 1.0f, 0, true, 0.5f, 3, nullptr, nullptr), nullptr);
    EXPECT_EQ(s.music->CurrentState(), ESoundPlayState::Stop);
    EXPECT_FALSE(s.music->Source()->isPlaying());
    s.sound->soundData.isBgMusic = true;
    EXPECT_EQ(s.sound->PlayBackgroundMusic("BgmEvent", 1.0f, 0, true, 0.5f, 3, nullptr, nullptr),
              nullptr);       // the Japan clip is no track
    s.sound->StopBgm(false);  // already stopped: nothing, no fade
    EXPECT_FALSE(s.music->FadeDispose().IsRunning());

    int completed = 0;
    auto* m = s.sound->PlayBackgroundMusic("BgmMain1", 1.0f, 0, true, 0.5f, 3, nullptr, [&] { ++completed; });
    ASSERT_EQ(m, s.music);
    EXPECT_TRUE(s.sound->IsPlayingBgm());
    EXPECT_EQ(m->Source()->clip.name, "BgmMain1");
    // Fades in over 0.5 s to the settings volume taken at waking (0.8) times this play's volume.
    s.world.Steps(14);
    EXPECT_NEAR(m->Source()->volume, 0.8f * 0.5f, 1e-4);
    s.world.Steps(16);
    EXPECT_FLOAT_EQ(m->Source()->volume, 0.8f);

    // Paused without force: faded to silence over the 3 s fade-out, then the source stops; state Pause.
    s.sound->PauseBgm(false);
    EXPECT_EQ(m->CurrentState(), ESoundPlayState::Pause);
    s.world.Steps(90);
    EXPECT_NEAR(m->Source()->volume, 0.8f * (1 - 91.0f / 180), 1e-3);
    s.world.Steps(89);
    EXPECT_TRUE(m->Source()->isPlaying());
    s.world.Step();
    EXPECT_FALSE(m->Source()->isPlaying());
    EXPECT_FLOAT_EQ(m->Source()->volume, 0);
    EXPECT_EQ(m->CurrentState(), ESoundPlayState::Pause);

    // Resumed: the same track from its start, faded in again.
    int plays = m->Source()->playCount();
    s.sound->ResumeBgm();
    EXPECT_EQ(m->CurrentState(), ESoundPlayState::Playing);
    EXPECT_EQ(m->Source()->clip.name, "BgmMain1");
    EXPECT_GT(m->Source()->playCount(), plays);
    EXPECT_FLOAT_EQ(m->Source()->time(), 0);
    EXPECT_LT(m->Source()->volume, 0.1f);

    // Forced: the source pauses at once; continuing starts the track over.
    s.world.Steps(40);
    s.sound->PauseAudio();
    EXPECT_TRUE(m->Source()->isPaused());
    s.world.Steps(5);
    EXPECT_TRUE(m->Source()->isPaused());
    s.sound->ContinueAudio();
    EXPECT_TRUE(m->Source()->isPlaying());
    EXPECT_FLOAT_EQ(m->Source()->time(), 0);

    // Looping: the clip starts over each time its length (10 s) has passed; never completed.
    plays = m->Source()->playCount();
    s.world.Steps(599);
    EXPECT_EQ(m->Source()->playCount(), plays);
    s.world.Step();
    EXPECT_EQ(m->Source()->playCount(), plays + 1);
    EXPECT_TRUE(m->Source()->isPlaying());
    EXPECT_EQ(completed, 0);

    // A track that does not loop ends with its length and its completion; then stopping does nothing.
    completed = 0;
    int started = 0;
    s.sound->PlayBackgroundMusic(
        "BgmUpgrade", false, 1.0f, 0.5f, 0.25f, 0, [&] { ++started; }, [&] { ++completed; });
    EXPECT_EQ(m->CurrentState(), ESoundPlayState::Stop);  // waiting out its delay
    s.world.Steps(30);
    EXPECT_EQ(m->CurrentState(), ESoundPlayState::Playing);
    EXPECT_EQ(started, 1);
    s.world.Steps(240);
    EXPECT_EQ(m->CurrentState(), ESoundPlayState::Stop);
    EXPECT_EQ(completed, 1);

    // Pausing stopped music does nothing; resuming it then starts a random track of the scene.
    s.sound->PauseBgm(false);
    EXPECT_EQ(m->CurrentState(), ESoundPlayState::Stop);
    s.sound->ResumeBgm();
    EXPECT_EQ(m->CurrentState(), ESoundPlayState::Playing);
    EXPECT_TRUE(m->IsLoop());
    std::set<std::string> tracks{"BgmMain1", "BgmMain2", "BgmUpgrade"};
    EXPECT_TRUE(tracks.count(m->Clip().name));

    // Stopping with a fade-out: stopped at once in state, the sound fades over 1 s.
    s.sound->PlayBackgroundMusic("BgmMain2", 1.0f, 0, true, 0.25f, 1, nullptr, nullptr);
    s.world.Steps(20);
    s.sound->StopBgm(false);
    EXPECT_FALSE(s.sound->IsPlayingBgm());
    s.world.Steps(30);
    EXPECT_TRUE(m->Source()->isPlaying());
    s.world.Steps(31);
    EXPECT_FALSE(m->Source()->isPlaying());
}

TEST(SoundManager, RandomTracksStayInTheirRange) {
    Service s;
    auto draws = [&](int from, int to) {
        std::multiset<std::string> seen;
        for (int i = 0; i < 300; ++i) seen.insert(s.sound->RandomBgm(from, to, "NewYork"));
        return seen;
    };
    auto butLast = draws(0, 2);
    EXPECT_EQ(butLast.count("BgmUpgrade"), 0u);
    EXPECT_GT(butLast.count("BgmMain1"), 0u);
    EXPECT_GT(butLast.count("BgmMain2"), 0u);
    EXPECT_GT(draws(0, 3).count("BgmUpgrade"), 0u);
    EXPECT_EQ(s.sound->RandomBgm(2, 2, ""), "BgmUpgrade");  // equal bounds give the start
    auto wide = draws(0, 6);
    EXPECT_GT(wide.count(""), 0u);  // an index past the list is no track
    EXPECT_EQ(draws(-3, 0).count(""), 300u);

    s.sound->InitSoundAssetInScene({});
    EXPECT_EQ(s.sound->RandomBgm(0, 0, ""), "");
    s.sound->ResumeBgm();  // nothing to play
    EXPECT_EQ(s.music->CurrentState(), ESoundPlayState::Stop);
}

TEST(SoundManager, ClipMapsFollowTheLastSoundSetAndRefuseDuplicates) {
    Service s;
    SoundAssetInScene set = SoundAssetInScene::Load("sound/gameplay");
    s.sound->InitSoundAssetInScene(set);
    s.sound->PlaySoundEffect("FoodOnDish");
    EXPECT_EQ(s.Voices().size(), 1u);
    s.sound->PlaySoundEffect("Popup");  // the gameplay set has one too
    EXPECT_EQ(s.Voices().size(), 2u);
    EXPECT_NE(s.sound->PlayBackgroundMusic("BgmIngame", 1.0f, 0, true, 3, 3, nullptr, nullptr), nullptr);
    EXPECT_EQ(s.sound->PlayBackgroundMusic("BgmMain1", 1.0f, 0, true, 3, 3, nullptr, nullptr), nullptr);

    set.SoundEffects().push_back(set.SoundEffects().front());
    EXPECT_THROW(s.sound->InitSoundAssetInScene(set), std::invalid_argument);

    s.sound->SetVolumeBgm(1.7f);
    s.sound->SetVolumeSe(-1);
    EXPECT_FLOAT_EQ(s.sound->VolumeBgm(), 1);
    EXPECT_FLOAT_EQ(s.sound->VolumeSe(), 0);
}

TEST(SoundManager, SettingsAreWrittenOnPauseAndDisableAndReadWhenEnabled) {
    namespace Store = VeloraModule::Utility::FileStore;
    Engine::TestWorld world;
    const std::string folder = Engine::Application::persistentDataPath();
    auto load = [&] {
        world.LoadScene("tests/fixtures/sound/sound_service.json");
        return ServiceLocator::Instance().Resolve<SoundManager>();
    };
    SoundManager* sound = load();
    EXPECT_FALSE(Store::Exists(folder, "sound"));
    sound->soundData.volumeSe = 0.25f;
    sound->soundData.isBgMusic = true;

    Engine::Application::RaisePause(false);
    EXPECT_FALSE(Store::Exists(folder, "sound"));
    Engine::Application::RaisePause(true);
    const std::string json =
        R"({"volumeBgm":0.8,"volumeSe":0.25,"isChangeSceneStopSe":false,"isBgMusic":true,"isSoundEffect":false})";
    EXPECT_EQ(Engine::Assets::ReadFile(Store::PathOf(folder, "sound")), std::optional(Store::Encode(json)));

    sound->soundData.volumeBgm = 0.1f;
    sound->gameObject().SetActive(false);
    EXPECT_EQ(Store::ReadText(folder, "sound").value_or("").find("\"volumeBgm\":0.1,"), 1u);
    sound->gameObject().SetActive(true);  // read again: the same
    EXPECT_FLOAT_EQ(sound->soundData.volumeBgm, 0.1f);

    // Read back into the editor's record at the next start.
    world.Restart();
    sound = load();
    EXPECT_FLOAT_EQ(sound->soundData.volumeBgm, 0.1f);
    EXPECT_FLOAT_EQ(sound->soundData.volumeSe, 0.25f);
    EXPECT_TRUE(sound->soundData.isBgMusic);

    // A record with some fields overwrites those only; a damaged file changes nothing and is reported.
    // (The service is switched off first, as it writes its record when it goes.)
    sound->gameObject().SetActive(false);
    ASSERT_TRUE(Store::WriteText(folder, "sound", R"({"isSoundEffect":true})"));
    world.Restart();
    sound = load();
    EXPECT_TRUE(sound->soundData.isSoundEffect);
    EXPECT_FLOAT_EQ(sound->soundData.volumeBgm, 0.8f);

    const std::string path = Store::PathOf(folder, "sound");
    for (std::string bad :
         {std::string("garbage"), Store::Encode("{not json"), Store::Encode(R"({"volumeSe":"loud"})")}) {
        sound->gameObject().SetActive(false);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
        world.Restart();
        sound = load();
        EXPECT_FLOAT_EQ(sound->soundData.volumeSe, 0.5f);
        EXPECT_FALSE(sound->soundData.isSoundEffect);
        world.ExpectLogged(Engine::LogLevel::Error, "sound.zq");
        sound->gameObject().SetActive(false);  // writes the record as it stands
        EXPECT_TRUE(Store::ReadText(folder, "sound").has_value());
        Engine::LogSink::ClearRecords();
    }
    EXPECT_EQ(Engine::Assets::ReadFile(path + ".damaged-1"), std::optional<std::string>("garbage"));
}
