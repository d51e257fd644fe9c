#pragma once
// Reads and writes of the local cloud straight from the backend, for tests that check what the game stored.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/testing/TestWorld.h"
#include "platform/backend/LocalRealtimeDatabase.h"

namespace CloudTesting {

// What the cloud holds at the path once the game's pending writes are through.
inline std::optional<std::string> ReadCloud(Engine::TestWorld& world, Platform::Backend::LocalRealtimeDatabase& cloud,
                                            const std::string& path) {
    std::optional<Platform::Backend::ReadResult> got;
    world.Steps(2);
    cloud.GetValueOnce(path, [&](const Platform::Backend::ReadResult& r) { got = r; });
    EXPECT_TRUE(world.RunUntil([&] { return got.has_value(); }, 5));
    if (!got || !got->exists) return std::nullopt;
    return got->rawJson;
}

inline void WriteCloud(Engine::TestWorld& world, Platform::Backend::LocalRealtimeDatabase& cloud,
                       const std::string& path, const std::string& json) {
    bool done = false;
    cloud.SetRawJson(path, json, [&](const Platform::Backend::WriteResult& r) {
        EXPECT_TRUE(r.succeeded) << r.error;
        done = true;
    });
    EXPECT_TRUE(world.RunUntil([&] { return done; }, 5));
}

}  // namespace CloudTesting
