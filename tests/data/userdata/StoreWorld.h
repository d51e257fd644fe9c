#pragma once
// A test world with one install of the game awake: the cloud services on a cloud folder that other installs
// can share, the backend authentication and the player's UserDataController with its database open.
// Waits are frames, as the game waits.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "data/firebase/FirebaseAuthController.h"
#include "data/firebase/FirebaseDatabaseController.h"
#include "data/firebase/FirebaseHandler.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/PlayerStore.h"
#include "data/userdata/UserDataController.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"
#include "platform/backend/BackendServices.h"
#include "platform/backend/LocalBackend.h"
#include "platform/backend/LocalRealtimeDatabase.h"
#include "tests/data/CloudHelpers.h"
#include "tests/platform/backend/TestBackend.h"

namespace StoreTesting {

using Panterra::UserData::MainPlayerData;

class StoreWorld : public ::testing::Test {
protected:
    StoreWorld() { StartInstall(world.dataDir()); }

    // The game on this data folder, with the shared cloud folder.
    void StartInstall(const std::filesystem::path& folder) {
        Engine::Application::SetPersistentDataPath(folder);
        Platform::Backend::Configure(TestBackend::Settings(cloudDir, folder / "backend"));
        auto* go = Engine::GameObject::Create("UserData");
        go->AddComponent<Panterra::DataHelper::FirebaseHandler>();
        go->AddComponent<FirebaseDatabaseController>()->Init();
        auth = go->AddComponent<FirebaseAuthController>();
        auth->auth = &Platform::Backend::Instance().Auth();
        controller = go->AddComponent<UserDataController>();
        controller->InitDB();
    }
    // Quits this install and starts the game again on `folder` (the same one or another install's).
    void Relaunch(const std::filesystem::path& folder) {
        world.Restart();
        StartInstall(folder);
    }

    Platform::Backend::LocalRealtimeDatabase& cloud() { return Platform::Backend::LocalInstance()->LocalDatabase(); }

    // A backend account for this install, signed in; its uid.
    std::string SignUp(const std::string& email) {
        std::optional<Platform::Backend::AuthResult> got;
        auth->auth->CreateUserWithEmailAndPassword(email, "secret-password",
                                                   [&](const Platform::Backend::AuthResult& r) { got = r; });
        EXPECT_TRUE(world.RunUntil([&] { return got.has_value(); }, 5));
        EXPECT_TRUE(got && got->succeeded) << (got ? got->error : "no answer");
        return got && got->user ? got->user->uid : std::string();
    }
    std::string SignIn(const std::string& email) {
        std::optional<Platform::Backend::AuthResult> got;
        auth->auth->SignInWithEmailAndPassword(email, "secret-password",
                                               [&](const Platform::Backend::AuthResult& r) { got = r; });
        EXPECT_TRUE(world.RunUntil([&] { return got.has_value(); }, 5));
        EXPECT_TRUE(got && got->succeeded) << (got ? got->error : "no answer");
        return got && got->user ? got->user->uid : std::string();
    }

    std::optional<std::string> Cloud(const std::string& path) { return CloudTesting::ReadCloud(world, cloud(), path); }
    void PutCloud(const std::string& path, const std::string& json) {
        CloudTesting::WriteCloud(world, cloud(), path, json);
    }

    std::optional<std::string> Row(const std::string& id) { return controller->auto_->SelectPlayer(id); }
    std::optional<MainPlayerData> StoredPlayer(const std::string& id) {
        auto row = Row(id);
        if (!row) return std::nullopt;
        return MainPlayerData::parseFromJson(*row);
    }
    static std::optional<std::string> Pref(const std::string& key) {
        if (!Engine::PlayerPrefs::HasKey(key)) return std::nullopt;
        return Engine::PlayerPrefs::GetString(key);
    }
    MainPlayerData& Current() { return *MainPlayerData::currentPlayer; }

    Engine::TestWorld world;
    std::filesystem::path cloudDir = world.dataDir() / "cloud";
    FirebaseAuthController* auth = nullptr;
    UserDataController* controller = nullptr;
};

}  // namespace StoreTesting
