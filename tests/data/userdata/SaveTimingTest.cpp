/*
 * Sorts the UDB operations that change a player into those that save at once and those that leave
 * the change to the periodic save. Each case marks the stored row, makes one change and looks at
 * the row before any time passes; where the marker is still there, the clock runs on for one save
 * period and the row must then equal the player in memory. Further tests cover the cloud copy of a
 * linked player and changes that cannot be saved. The last one reads the player through the sound
 * module.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/userdata/UserDataController.h"
#include "engine/base/Log.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundPlayerData.h"
#include "tests/data/userdata/FacadeWorld.h"

namespace FacadeTesting {
namespace {

class SaveTiming : public FacadeWorld {};

// The operations that save write the row at once; every other change waits for the periodic save.
TEST_F(SaveTiming, OnlyTheSavingOperationsWriteAtOnceAndThePeriodicSaveTakesTheRest) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool savesAtOnce;
    };
    // The cases run in order on one player, so several compute their value from the current one
    // when called. A value equal to the present one would leave the content unchanged, and the
    // periodic save would then skip it. ReceiveDailyGift stands here twice because the same
    // operation saves at once only when the gift holds a booster.
    const std::vector<Case> cases = {
        {"UpdateUserAssetPrimaryCurrency", [] { UDB::UpdateUserAssetPrimaryCurrency(5); }, true},
        {"UpdateUserAssetSecondaryCurrency", [] { UDB::UpdateUserAssetSecondaryCurrency(5); }, true},
        {"UpdateUserAssetCurrentTicket", [] { UDB::UpdateUserAssetCurrentTicket(1); }, true},
        {"UpdateAllTicket", [] { UDB::UpdateAllTicket(UDB::UserAssetCurrentTicket() + 1); }, true},
        {"SetUserAssetBooster", [] { UDB::SetUserAssetBooster("Helper", 1); }, true},
        {"ReceiveDailyGift with a booster",
         [] {
             UDB::ReceiveDailyGift(1, 1, {{"Lollipop", 1}}, false);
         },
         true},
        {"ReceiveDailyGift without boosters", [] { UDB::ReceiveDailyGift(1, 1, {}, false); }, false},
        {"SetUserFacebookId", [] { UDB::SetUserFacebookId("1045", "Ann", ""); }, false},
        {"SetTempTicket", [] { UDB::SetTempTicket(UDB::GetTempTicket() + 1); }, false},
        {"SetUserAssetCurrentLives", [] { UDB::SetUserAssetCurrentLives(UDB::UserAssetCurrentLives() - 1); }, false},
        {"AddInfinityLive", [] { UDB::AddInfinityLive(5); }, false},
        {"UpdateFreeDiamond", [] { UDB::UpdateFreeDiamond(2); }, false},
        {"SetLastInterstitialTime", [] { UDB::SetLastInterstitialTime(30); }, false},
        {"SetUserLevelMapData", [] { UDB::SetUserLevelMapData(1, 1, 3, "Easy", 2, 10); }, false},
        {"UpdateCountMatch", [] { UDB::UpdateCountMatch(1, 1, 4); }, false},
        {"SetUserAssetFood", [] { UDB::SetUserAssetFood("Donut", static_cast<int>(UDB::UserAssetFoods().size()) + 2); },
         false},
        {"AddTutorialStep", [] { UDB::AddTutorialStep("step" + std::to_string(Engine::Clock::NowTicks())); }, false},
        {"SetUserAssetCurrentRestaurant", [] { UDB::SetUserAssetCurrentRestaurant("BurgerTruck"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.Step();
        // Marked anew for each case, or the write of the case before would pass for this one's.
        MarkRow();
        c.change();
        // No time has run since the change, so a rewritten row can only come from the operation
        // itself.
        EXPECT_EQ(RowRewritten(), c.savesAtOnce);
        if (!c.savesAtOnce) {
            // Wherever the loop stands in its period, this wait is longer than one period and so
            // holds a turn.
            world.RunFor(UserDataController::kAutoSaveSeconds + 0.5f);
            ASSERT_TRUE(RowRewritten()) << "the periodic save writes the change";
            // Compares the whole document, so the periodic save must have taken everything, not
            // only the field changed here.
            EXPECT_EQ(Row(), std::optional<std::string>(Player().ToRawJson()));
        }
    }
}

TEST_F(SaveTiming, ASaveOfALinkedPlayerAlsoWritesTheCloudCopy) {
    // Holding a backend id is all that links the player here; the operation below then writes both
    // cloud entries by itself.
    Player().SetFirebaseID("uid-7");
    UDB::UpdateUserAssetPrimaryCurrency(11);
    auto data = Cloud("NEW/DATA/uid-7");
    ASSERT_TRUE(data);
    auto doc = MainPlayerData::parseFromJson(*data);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->UserAssetData()->gem, Player().UserAssetData()->gem);
    EXPECT_TRUE(Cloud("NEW/HASH/uid-7").has_value());
}

TEST_F(SaveTiming, ASaveThatCannotBeMadeIsLoggedAndTheChangeKept) {
    // A player id longer than the database key takes is refused by the store.
    Player().SetID(std::string(101, 'x'));
    const auto gems = Player().UserAssetData()->gem;
    // The store's refusal ends in a log line and does not reach the caller, so game code can
    // change the player without handling save errors.
    EXPECT_NO_THROW(UDB::UpdateUserAssetPrimaryCurrency(3));
    // The change is not rolled back: it stays in memory, where a later save can still take it.
    EXPECT_EQ(Player().UserAssetData()->gem, gems + 3);
    world.ExpectLogged(Engine::LogLevel::Error, "The player could not be saved");

    // Without the saving service the change stays in memory as well.
    ServiceLocator::Instance().Remove<UserDataController>();
    // Drops the records of the first failure, so the next check can only meet what follows.
    Engine::LogSink::ClearRecords();
    // This operation saves at once, so it needs the service and notices that it is gone; the
    // booster is set all the same.
    EXPECT_NO_THROW(UDB::SetUserAssetBooster("Helper", 2));
    EXPECT_EQ(UDB::UserAssetBoosterValue("Helper"), 2);
    world.ExpectLogged(Engine::LogLevel::Error, "No UserDataController");
}

TEST_F(FacadeWorld, SoundReadsThePlayersSwitchAndCountry) {
    // Both settings are tried, so a fixed answer from the sound side would fail one of them.
    UDB::UserAssetSfx(false);
    EXPECT_FALSE(VeloraModule::Sound::SoundPlayerData::Sfx());
    UDB::UserAssetSfx(true);
    EXPECT_TRUE(VeloraModule::Sound::SoundPlayerData::Sfx());
    EXPECT_EQ(VeloraModule::Sound::SoundPlayerData::CurrentCountry(), UDB::UserAssetCurrentCountry());
    // Sound may ask before a player is loaded; the country is then an empty text.
    MainPlayerData::currentPlayer.reset();
    EXPECT_EQ(VeloraModule::Sound::SoundPlayerData::CurrentCountry(), "");  // no player yet: no throw
}

}  // namespace
}  // namespace FacadeTesting
