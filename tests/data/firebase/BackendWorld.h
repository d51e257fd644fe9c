#pragma once
// A test world with the local backend on a cloud folder of its own and the backend scene services woken,
// plus helpers that wait for answers the way the game does: by stepping frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "data/firebase/FirebaseHandler.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "platform/backend/BackendServices.h"
#include "platform/backend/LocalAuth.h"
#include "platform/backend/LocalBackend.h"
#include "platform/backend/LocalRealtimeDatabase.h"
#include "tests/platform/backend/TestBackend.h"

namespace FirebaseTesting {

inline Platform::Backend::BackendSettings CloudSettings(const std::filesystem::path& cloud,
                                                        const std::filesystem::path& install) {
    return TestBackend::Settings(cloud, install);
}

class BackendWorld : public ::testing::Test {
protected:
    BackendWorld() {
        Platform::Backend::Configure(CloudSettings(world.dataDir() / "cloud", world.dataDir() / "install"));
    }

    Platform::Backend::LocalBackend& backend() { return *Platform::Backend::LocalInstance(); }
    Platform::Backend::LocalRealtimeDatabase& db() { return backend().LocalDatabase(); }
    Platform::Backend::LocalAuth& authService() { return backend().LocalAuthService(); }

    Panterra::DataHelper::FirebaseHandler& WakeHandler() {
        auto* go = Engine::GameObject::Create("Firebase");
        return *go->AddComponent<Panterra::DataHelper::FirebaseHandler>();
    }

    // Writes straight through the backend, as another part of the system would.
    void Store(const std::string& path, const std::string& json) {
        bool done = false;
        db().SetRawJson(path, json, [&](const Platform::Backend::WriteResult& r) {
            EXPECT_TRUE(r.succeeded) << r.error;
            done = true;
        });
        ASSERT_TRUE(world.RunUntil([&] { return done; }, 2));
    }
    std::optional<std::string> Stored(const std::string& path) {
        std::optional<Platform::Backend::ReadResult> got;
        db().GetValueOnce(path, [&](const Platform::Backend::ReadResult& r) { got = r; });
        EXPECT_TRUE(world.RunUntil([&] { return got.has_value(); }, 2));
        if (!got || !got->exists) return std::nullopt;
        return got->rawJson;
    }

    Engine::TestWorld world;
};

}  // namespace FirebaseTesting
