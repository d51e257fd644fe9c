// A level reads its assets with its start: from its first playing frame to its end popup, nothing it needs
// (order pictures, customers' looks, coins and tips, data) is read from the disk, so no frame of play waits
// for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "level/GameplayController.h"
#include "tests/app/ScriptedPlayerRig.h"

namespace {

using namespace PlayerKit;

TEST(LevelDiskReads, AWholeLevelReadsNoAssetFromTheDiskOnceItPlays) {
    for (const Truck& truck : {Trucks().front(), Trucks().back()}) {
        SCOPED_TRACE(Engine::EnumName(truck.restaurant));
        TruckRig rig;
        ASSERT_TRUE(rig.Play(truck.restaurant, truck.firstLevel));
        std::vector<std::string> reads;
        // Until play ends: the end popup and its tag are read once the level is over.
        auto* level = LevelRig::Level();
        ASSERT_TRUE(level);
        Engine::Assets::SetLoadProbe([&](std::string_view key) {
            if (level->GameState == Panterra::Controller::EGameplayState::Playing) reads.emplace_back(key);
        });
        ASSERT_TRUE(rig.PlayToTheEnd()) << "the level never ended";
        Engine::Assets::SetLoadProbe(nullptr);
        EXPECT_GT(rig.player->outcome().served, 0) << "customers came and ordered";
        EXPECT_EQ(reads, std::vector<std::string>{});
    }
}

}  // namespace
