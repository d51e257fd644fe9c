#pragma once
// A player world (cloud database on a folder of its own, the saving UserDataController, a newly registered
// player made current) with the sound service of tests/fixtures/sound/sound_service.json (music
// BgmMain1 playing), the attribution service started, and helpers to read what reached analytics.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/firebase/FirebaseHandler.h"
#include "data/remote/AdjustSdkManager.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundManager.h"
#include "platform/attribution/Attribution.h"
#include "platform/backend/Analytics.h"
#include "tests/data/userdata/FacadeWorld.h"
#include "tests/platform/backend/TestBackend.h"

namespace ShopTesting {

using Platform::Backend::AnalyticsEvent;
using VeloraModule::Sound::SoundManager;

using UDB = Panterra::UserData::UserDatabaseController;

// Not a test fixture itself, so a table can build a fresh one per case.
class ShopRig {
public:
    ShopRig() {
        TestBackend::ConfigureIn(world.dataDir());
        auto* go = Engine::GameObject::Create("UserData");
        go->AddComponent<Panterra::DataHelper::FirebaseHandler>();
        go->AddComponent<FirebaseDatabaseController>()->Init();
        go->AddComponent<UserDataController>()->InitDB();
        go->GetComponent<UserDataController>()->RegisterNewUser();
        world.LoadScene("tests/fixtures/sound/sound_service.json", Engine::LoadSceneMode::Additive);
        sound = ServiceLocator::Instance().Resolve<SoundManager>();
        music = sound->mainBgmPlayer.Get();
        sound->soundData.isSoundEffect = true;
        sound->soundData.isBgMusic = true;
        sound->PlayBackgroundMusic("BgmMain1", 1.0f, 0, true, 0, 0, nullptr, nullptr);
        Engine::GameObject::Create("Attribution")->AddComponent<Root::Scripts::AdjustSdkManager>()->Init();
        world.Step();
    }

    // Every analytics event of that name since the world began, oldest first.
    static std::vector<AnalyticsEvent> Events(const std::string& name) {
        std::vector<AnalyticsEvent> out;
        for (auto& e : Platform::Backend::Analytics::RecentEvents())
            if (e.name == name) out.push_back(e);
        return out;
    }
    // A parameter as text ("" when absent).
    static std::string Param(const AnalyticsEvent& e, const std::string& name) {
        const auto* v = e.Find(name);
        if (!v) return "";
        if (auto* s = std::get_if<std::string>(v)) return *s;
        if (auto* i = std::get_if<std::int64_t>(v)) return std::to_string(*i);
        return fmt::format("{}", std::get<double>(*v));
    }
    // Attribution events of a service and name, as recorded.
    static std::vector<Engine::Json> Attribution(const std::string& service, const std::string& event) {
        std::vector<Engine::Json> out;
        for (auto& e : Platform::Attribution::RecentEvents())
            if (e.value("service", "") == service && e.value("event", "") == event) out.push_back(e);
        return out;
    }
    // Effect voices handed out for a sound name so far.
    std::size_t Played(const std::string& soundName) const {
        auto* list = sound->HandedOut(soundName);
        return list ? list->size() : 0;
    }

    Engine::TestWorld world;
    SoundManager* sound = nullptr;
    VeloraModule::Sound::SoundBackGroundMusicPlayer* music = nullptr;
};

}  // namespace ShopTesting
