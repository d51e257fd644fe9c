/*
 * Gives each test its own world, settings and running backend, all placed under that world's data
 * folder. Await is the base of the helpers: Read, Write and AwaitAuth start a request through it,
 * record a test failure if no answer comes, and then return a default result so the test can go
 * on.
 */
#pragma once
// A test world with a local backend on a cloud folder of its own, and helpers that wait for answers the
// way the game does: by stepping frames.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/testing/TestWorld.h"
#include "platform/backend/LocalAuth.h"
#include "platform/backend/LocalBackend.h"
#include "platform/backend/LocalRealtimeDatabase.h"
#include "platform/backend/LocalStorage.h"
#include "tests/platform/backend/TestBackend.h"

namespace BackendTesting {

using namespace Platform::Backend;

class BackendFixture : public ::testing::Test {
protected:
    // The order of these members matters: the settings ask the world for its data folder and the
    // backend is built from the settings. Destruction runs backwards, so the backend goes while
    // the world still exists.
    Engine::TestWorld world;
    BackendSettings settings = MakeSettings("installA");
    std::unique_ptr<LocalBackend> backend = std::make_unique<LocalBackend>(settings);

    BackendSettings MakeSettings(const std::string& install) {
        return TestBackend::Settings(world.dataDir() / "cloud", world.dataDir() / install);
    }
    // Another install of the game on the same cloud folder.
    std::unique_ptr<LocalBackend> SecondInstall() { return std::make_unique<LocalBackend>(MakeSettings("installB")); }

    // Looked up through backend on every call, so both accessors stay right after a test replaces
    // it. A reference kept from before does not.
    LocalRealtimeDatabase& db() { return backend->LocalDatabase(); }
    LocalAuth& auth() { return backend->LocalAuthService(); }

    template <class R, class Start>
    std::optional<R> Await(Start start, float limitSeconds = 2) {
        // Still empty when the limit passes. That is no test failure in itself; the callers
        // decide.
        std::optional<R> got;
        start([&got](const R& r) { got = r; });
        world.RunUntil([&] { return got.has_value(); }, limitSeconds);
        return got;
    }
    ReadResult Read(IRealtimeDatabase& d, const std::string& path) {
        auto r = Await<ReadResult>([&](auto cb) { d.GetValueOnce(path, cb); });
        EXPECT_TRUE(r) << "no answer for " << path;
        return r.value_or(ReadResult{});
    }
    ReadResult Read(const std::string& path) { return Read(db(), path); }
    WriteResult Write(IRealtimeDatabase& d, const std::string& path, const std::string& json) {
        auto r = Await<WriteResult>([&](auto cb) { d.SetRawJson(path, json, cb); });
        EXPECT_TRUE(r) << "no answer for " << path;
        return r.value_or(WriteResult{});
    }
    WriteResult Write(const std::string& path, const std::string& json) { return Write(db(), path, json); }
    AuthResult AwaitAuth(std::function<void(IAuth::Done)> start) {
        auto r = Await<AuthResult>(start);
        EXPECT_TRUE(r) << "no answer from auth";
        return r.value_or(AuthResult{});
    }
    void AwaitReady(LocalAuth& a) {
        // ASSERT needs a void function and leaves only this one, so the calling test carries on
        // after a failure here.
        ASSERT_TRUE(world.RunUntil([&] { return a.IsReady(); }, 2));
    }
};

}  // namespace BackendTesting
