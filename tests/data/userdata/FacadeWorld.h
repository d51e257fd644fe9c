#pragma once
// A test world with the game's player services awake (cloud database on a folder of its own, the saving
// UserDataController with its database open) and a newly registered player made current.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "data/firebase/AnswerDeadline.h"
#include "data/firebase/FirebaseDatabaseController.h"
#include "data/firebase/FirebaseHandler.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/PlayerStore.h"
#include "data/userdata/UserDataController.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"
#include "platform/backend/BackendServices.h"
#include "platform/backend/LocalBackend.h"
#include "platform/backend/LocalRealtimeDatabase.h"
#include "tests/data/CloudHelpers.h"
#include "tests/platform/backend/TestBackend.h"

namespace FacadeTesting {

using Panterra::UserData::MainPlayerData;
using UDB = Panterra::UserData::UserDatabaseController;

// The interstitial check writes its trace lines ("level:", "rule:", "countryName:", "Step N") to the log at
// info level, never as errors; a test that runs the check expects them. How many there were.
inline std::size_t ExpectInterstitialTraces() {
    const char* trace = R"(Step \d|level:-?\d+|rule:.*|countryName:.*)";
    std::size_t n = Engine::ConsumeLoggedMatching(Engine::LogLevel::Info, trace);
    EXPECT_GT(n, 0u) << "no interstitial trace was logged";
    return n;
}

class FacadeWorld : public ::testing::Test {
protected:
    FacadeWorld() {
        TestBackend::ConfigureIn(world.dataDir());
        auto* go = Engine::GameObject::Create("UserData");
        go->AddComponent<Panterra::DataHelper::FirebaseHandler>();
        go->AddComponent<FirebaseDatabaseController>()->Init();
        controller = go->AddComponent<UserDataController>();
        controller->InitDB();
        controller->RegisterNewUser();
        id = Player().ID();
    }

    MainPlayerData& Player() { return *MainPlayerData::currentPlayer; }
    Country& NewYork() { return *Player().UserProgressData()->GetCountryByName("NewYork"); }

    // The stored row of the player, as the database holds it.
    std::optional<std::string> Row() { return controller->auto_->SelectPlayer(id); }
    // Puts a marker over the stored row, so that a test can tell whether something saved since.
    void MarkRow() { controller->auto_->AddOrUpdatePlayer(id, kMarker); }
    bool RowRewritten() { return Row() != std::optional<std::string>(kMarker); }
    std::optional<MainPlayerData> StoredPlayer() {
        auto row = Row();
        if (!row) return std::nullopt;
        return MainPlayerData::parseFromJson(*row);
    }

    Platform::Backend::LocalRealtimeDatabase& cloud() { return Platform::Backend::LocalInstance()->LocalDatabase(); }
    std::optional<std::string> Cloud(const std::string& path) { return CloudTesting::ReadCloud(world, cloud(), path); }
    void PutCloud(const std::string& path, const std::string& json) {
        CloudTesting::WriteCloud(world, cloud(), path, json);
    }

    static constexpr const char* kMarker = R"({"marker":true})";
    Engine::TestWorld world;
    UserDataController* controller = nullptr;
    std::string id;
};

}  // namespace FacadeTesting
