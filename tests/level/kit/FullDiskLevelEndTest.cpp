// A level won while the disk is full ends as any win does: its play-log event, its popup, and the win is
// stored once there is space again.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "data/userdata/MainPlayerData.h"
#include "data/userdata/PlayerStore.h"
#include "data/userdata/UserDataController.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/db/DbError.h"
#include "engine/render/PlayLog.h"
#include "foundation/core/ServiceLocator.h"
#include "level/PopupWin.h"
#include "tests/level/kit/LevelKit.h"

namespace {

using namespace LevelKit;
using Panterra::UserData::MainPlayerData;

// The coins a win carries back to the map in the stored document, as a restart reads it; -1 without a row.
std::int64_t StoredCarry() {
    PlayerStore store{std::filesystem::path(Engine::Application::persistentDataPath()) / PlayerStore::kFileName};
    auto row = store.SelectPlayer(MainPlayerData::currentPlayer->ID());
    auto doc = row ? MainPlayerData::parseFromJson(*row) : std::nullopt;
    return doc ? doc->UserTempData()->secondaryCurrency : -1;
}

TEST(FullDiskLevelEnd, AWinOnAFullDiskShowsItsPopupWritesLevelEndAndIsStoredOnceThereIsSpace) {
    LevelRig kit;
    ASSERT_NE(kit.Start(kCustomerCoin), nullptr);
    ASSERT_TRUE(kit.RunUntilPlaying(60));
    const std::int64_t carryBefore = StoredCarry();
    bool full = true;
    PlayerStore::SetCommitProbe([&full](std::string_view stage) {
        if (full && stage == "before-commit") throw Engine::Db::DbError("COMMIT: database or disk is full", 13);
    });
    auto* controller = LevelRig::Level();
    controller->PassLevel();
    EXPECT_TRUE(kit.world.RunUntil([controller] { return controller->Win.IsLive(); }, 5)) << "the win popup shows";
    const auto playLog = Engine::Assets::ReadFile(Engine::PlayLog::File());
    ASSERT_TRUE(playLog.has_value());
    EXPECT_NE(playLog->find("\"level-end\""), std::string::npos) << *playLog;
    kit.world.ExpectLogged(Engine::LogLevel::Error, "is held in memory until space is freed");
    EXPECT_EQ(StoredCarry(), carryBefore) << "nothing reached the disk";
    EXPECT_GT(MainPlayerData::currentPlayer->UserTempData()->secondaryCurrency, carryBefore) << "held in memory";

    full = false;
    auto* users = FindService<UserDataController>();
    ASSERT_NE(users, nullptr);
    EXPECT_TRUE(users->SaveCurrentPlayer(false, false));
    EXPECT_EQ(StoredCarry(), MainPlayerData::currentPlayer->UserTempData()->secondaryCurrency)
        << "the next save holds the win";
    EXPECT_GT(StoredCarry(), carryBefore);
    PlayerStore::SetCommitProbe({});
}

}  // namespace
