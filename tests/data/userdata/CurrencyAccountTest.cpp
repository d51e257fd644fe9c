/*
 * Drives the static user database facade against a fixture world that holds a current player, a
 * stored local row and a fake cloud, and checks where each change ends up. Currency and booster
 * calls are expected to rewrite the row at once, while account links and values carried between
 * levels change the document in memory only. Tests tell the two apart by marking the row before a
 * call and asking afterwards whether it was rewritten. Leaderboard traffic goes to the cloud, and
 * friend reads complete later, when the main loop runs. Switches and the avatar are kept in
 * PlayerPrefs, so they work without a player.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/gamedata/ECurrency.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "foundation/core/ServiceLocator.h"
#include "tests/data/userdata/FacadeWorld.h"

namespace FacadeTesting {
namespace {

using Panterra::DataHelper::ReadOutcome;
using Panterra::DataHelper::ValueRead;
using Panterra::GameData::ECurrency;
using Panterra::UserData::UserDatabaseError;
using Panterra::UserData::UserHighScore;

class Currencies : public FacadeWorld {};

// Gems, coins and tickets: the new value is visible to subscribers, the event comes before the save, and
// the save follows at once.
TEST_F(Currencies, UpdatesRaiseTheEventOnceBeforeTheirSave) {
    struct Case {
        // One row of the table: `setUp` fixes the starting amount, `update` makes the facade call,
        // and `read` fetches the amount from whichever document it is given, so the same reader
        // serves the live player and the stored one.
        const char* name;
        std::function<void()> setUp;
        std::function<void()> update;
        std::function<std::int64_t(MainPlayerData&)> read;
        std::int64_t expected;
    };
    // Nothing clamps a balance at zero: 30 gems less 50 gives -20, and 100 coins less 150 gives
    // -50. The ticket amount of 2^32 + 3 is cut to its low 32 bits, which leaves 3, so 2 tickets
    // become 5.
    const std::vector<Case> cases = {
        {"gems spent past the stock", [&] { Player().UserAssetData()->gem = 30; },
         [] { UDB::UpdateUserAssetPrimaryCurrency(-50); }, [](MainPlayerData& p) { return p.UserAssetData()->gem; },
         -20},
        {"coins of the current country", [&] { NewYork().coins = 100; },
         [] { UDB::UpdateUserAssetSecondaryCurrency(-150); },
         [](MainPlayerData& p) { return p.UserProgressData()->GetCountryByName("NewYork")->coins; }, -50},
        {"tickets take the amount as a 32-bit value", [&] { NewYork().tickets = 2; },
         [] { UDB::UpdateUserAssetCurrentTicket((std::int64_t{1} << 32) + 3); },
         [](MainPlayerData& p) { return p.UserProgressData()->GetCountryByName("NewYork")->tickets; }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        MarkRow();
        int raised = 0;
        // Both start values make a missing event fail the test: `seen` stays empty and so differs
        // from the expected amount, and `savedBeforeEvent` stays true.
        std::optional<std::int64_t> seen;
        bool savedBeforeEvent = true;
        auto sub = UDB::OnCurrencyValueChange.Subscribe([&] {
            ++raised;
            seen = c.read(Player());
            savedBeforeEvent = RowRewritten();
        });
        c.update();
        // The handler holds references to locals of this loop pass, so it has to be removed before
        // they go out of scope and the next case raises the event again.
        UDB::OnCurrencyValueChange.Unsubscribe(sub);

        EXPECT_EQ(raised, 1);
        EXPECT_EQ(seen, std::optional<std::int64_t>(c.expected));
        EXPECT_FALSE(savedBeforeEvent) << "the event comes before the save";
        ASSERT_TRUE(RowRewritten());
        // Parses the stored row as a separate document, which shows that the new amount itself was
        // saved and not merely that some write took place.
        auto stored = StoredPlayer();
        ASSERT_TRUE(stored);
        EXPECT_EQ(c.read(*stored), c.expected);
    }
}

TEST_F(Currencies, SettingTicketsAndAddingBoostersSaveWithoutTheEvent) {
    int raised = 0;
    UDB::OnCurrencyValueChange.Subscribe([&] { ++raised; });

    MarkRow();
    UDB::UpdateAllTicket(9);
    EXPECT_EQ(NewYork().tickets, 9);
    EXPECT_TRUE(RowRewritten());

    // Marked again so that the booster call has to cause a write of its own; the ticket save above
    // would otherwise satisfy the check.
    MarkRow();
    UDB::SetUserAssetBooster("DoubleCoin", 1);
    EXPECT_TRUE(RowRewritten());
    EXPECT_EQ(raised, 0);
}

TEST_F(Currencies, CoinsAndTicketsFollowTheCurrentCountry) {
    // A second country with amounts unlike New York's, so a value read from the wrong country
    // shows up as a wrong number.
    Country paris;
    paris.id = 2;
    paris.countryName = "Paris";
    paris.coins = 7;
    paris.tickets = 4;
    Player().UserProgressData()->AddNewCountry(paris);
    NewYork().coins = 100;
    NewYork().tickets = 1;
    Player().UserAssetData()->gem = 60;

    EXPECT_EQ(UDB::GetCurrencyValue(ECurrency::Secondary), 100);
    UDB::SetUserAssetCurrentCountry("Paris");
    EXPECT_EQ(UDB::GetCurrencyValue(ECurrency::Secondary), 7);
    EXPECT_EQ(UDB::GetCurrencyValue(ECurrency::Primary), 60);
    EXPECT_EQ(UDB::UserAssetCurrentTicket(), 4);
    EXPECT_EQ(UDB::UserAssetCurrentTicketByCountry(), 4);
    // The total adds up the saved countries, 1 ticket in New York and 4 in Paris, whichever of
    // them is current. That is why it still gives 5 below, when the current country has no record.
    EXPECT_EQ(UDB::UserTotalTicket(), 5);

    // No saved country of that name: the country's values fail, the shared gems do not.
    UDB::SetUserAssetCurrentCountry("Rome");
    EXPECT_THROW(UDB::GetCurrencyValue(ECurrency::Secondary), UserDatabaseError);
    EXPECT_THROW(UDB::UpdateUserAssetSecondaryCurrency(5), UserDatabaseError);
    EXPECT_EQ(UDB::GetCurrencyValue(ECurrency::Primary), 60);
    EXPECT_EQ(UDB::UserTotalTicket(), 5);
}

TEST_F(Currencies, BoostersAddToTheirStockAndSpecialNamesToTheirRecords) {
    auto& asset = *Player().UserAssetData();
    asset.boosters.clear();
    // Taken as baselines because the fixture's player may already hold some; the checks below look
    // at the increase alone.
    const int minutes = asset.lifeData.infiniteLivesMinutes;
    const int cupcakes = asset.cupcakeData.cupcakes;

    // These two names do not create a booster entry: the amount goes to the minutes of infinite
    // lives or to the cupcake count, and the booster list stays empty.
    UDB::SetUserAssetBooster("InfinityLive", 30);
    UDB::SetUserAssetBooster("Cupcake", 2);
    EXPECT_EQ(asset.lifeData.infiniteLivesMinutes, minutes + 30);
    EXPECT_EQ(asset.cupcakeData.cupcakes, cupcakes + 2);
    EXPECT_TRUE(asset.boosters.empty());
    EXPECT_FALSE(UDB::UserAssetHasBooster("InfinityLive"));

    UDB::SetUserAssetBooster("DoubleCoin", 1);
    UDB::SetUserAssetBooster("AvoidBurn", 3);
    UDB::SetUserAssetBooster("DoubleCoin", 1);
    // The second DoubleCoin is merged into the existing entry, 1 + 1 = 2, which keeps its place
    // ahead of AvoidBurn. A booster that was never added reads as 0 and not as an error.
    const std::vector<Panterra::GameData::StringIntSerialize> expected{{"DoubleCoin", 2}, {"AvoidBurn", 3}};
    EXPECT_EQ(asset.boosters, expected) << "one entry per booster, in the order of first arrival";
    EXPECT_EQ(UDB::UserAssetBoosterValue("DoubleCoin"), 2);
    EXPECT_EQ(UDB::UserAssetBoosterValue("Helper"), 0);
    EXPECT_FALSE(UDB::UserAssetHasBooster("Helper"));

    // An entry of a special name (an older save may hold one) is counted as a booster.
    asset.boosters.emplace_back("Cupcake", 1);
    // An existing entry takes precedence over the special handling: 1 + 4 gives 5 in the list,
    // while the cupcake count stays where the earlier call left it, 2 above its baseline.
    UDB::SetUserAssetBooster("Cupcake", 4);
    EXPECT_EQ(UDB::UserAssetBoosterValue("Cupcake"), 5);
    EXPECT_EQ(asset.cupcakeData.cupcakes, cupcakes + 2);
}

class WithoutPlayer : public FacadeWorld {};

TEST_F(WithoutPlayer, DocumentAccessorsFailAndTheRestStillWork) {
    MainPlayerData::currentPlayer.reset();
    // Samples getters and setters from several areas of the facade. With no current player each
    // must throw `UserDatabaseError`, so a caller meets a catchable failure and not a null
    // dereference.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"userDatabase", [] { UDB::userDatabase(); }},
        {"UserData", [] { UDB::UserData(); }},
        {"UserAssetPrimaryCurrency", [] { UDB::UserAssetPrimaryCurrency(); }},
        {"UpdateUserAssetPrimaryCurrency", [] { UDB::UpdateUserAssetPrimaryCurrency(1); }},
        {"SetUserAssetBooster", [] { UDB::SetUserAssetBooster("DoubleCoin", 1); }},
        {"SetTempTicket", [] { UDB::SetTempTicket(1); }},
        {"SaveUserScoreToLeaderboard", [] { UDB::SaveUserScoreToLeaderboard(); }},
        {"UserAssetCurrentLives", [] { UDB::UserAssetCurrentLives(); }},
        {"IsShowAds", [] { UDB::IsShowAds("NewYork", 5); }},
        {"UserAssetCurrentCountry", [] { UDB::UserAssetCurrentCountry(); }},
        {"GetLastCountryName", [] { UDB::GetLastCountryName(); }},
        {"IsTutorialStepFinish", [] { UDB::IsTutorialStepFinish("level1"); }},
    };
    for (const auto& [name, call] : calls) EXPECT_THROW(call(), UserDatabaseError) << name;
    ExpectInterstitialTraces();  // the check traces its first steps before it needs the player

    // These calls do not need the document. The sound switch and the avatar come from the
    // preferences, and a sound switch that was never set reads as on.
    EXPECT_FALSE(UDB::IsTutorialStarted());
    EXPECT_TRUE(UDB::UserAssetSound());
    UDB::SetSelectedAvatar(2);
    EXPECT_EQ(UDB::GetSelectedAvatar(), 2);
}

TEST_F(WithoutPlayer, ARecordHeldAsEmptyTextIsNoneAndItsAccessorsFail) {
    // Edits the player's own JSON and parses it again, so the odd record arrives the way a loaded
    // save would bring it. The parse as a whole must still succeed.
    auto values = Engine::ParseJson(Player().ToRawJson(), "player");
    values["UserTemp"] = "";
    auto doc = MainPlayerData::parseFromJson(values.dump());
    ASSERT_TRUE(doc);
    MainPlayerData::currentPlayer = std::make_shared<MainPlayerData>(std::move(*doc));

    // The accessor for the whole record reports its absence as null, while calls that need a field
    // inside it throw. The other records of the same document are unaffected.
    EXPECT_EQ(UDB::UserTempData(), nullptr);
    EXPECT_THROW(UDB::GetTempTicket(), UserDatabaseError);
    EXPECT_THROW(UDB::AddUserTempPreviousGameState(1), UserDatabaseError);
    EXPECT_NE(UDB::UserDataAsset(), nullptr);
}

class Account : public FacadeWorld {
protected:
    // Gives nullopt when the cloud holds nothing under that id, which is how the tests below
    // recognise that no write took place.
    std::optional<std::string> Leaderboard(const std::string& facebookId) { return Cloud("leaderboard/" + facebookId); }
};

TEST_F(Account, LinkingSetsTheIdsInTheDocumentAndItsUserRecordWithoutSaving) {
    MarkRow();
    UDB::SetUserFacebookId("1045", "Ann", "uid-7");
    // The backend id is kept twice, in the document itself and in its user record, and linking has
    // to set both. The Facebook id is likewise readable as a document value and through the
    // facade.
    EXPECT_EQ(Player().FirebaseID(), "uid-7");
    ASSERT_NE(Player().Find("FACEBOOK_ID"), nullptr);
    EXPECT_EQ(*Player().Find("FACEBOOK_ID"), "1045");
    EXPECT_EQ(UDB::UserFacebookId(), "1045");
    EXPECT_EQ(UDB::UserLoginName(), "Ann");
    EXPECT_EQ(UDB::UserData()->firebaseId, "uid-7");
    EXPECT_EQ(UDB::UserAssetTimeCreate(), UDB::UserData()->timeCreate);
    EXPECT_FALSE(RowRewritten());
}

TEST_F(Account, TheLeaderboardIsWrittenOnlyWithScoresAndAPlainFacebookId) {
    auto& scores = *Player().UserScoreData();

    // No Facebook id: nothing.
    UDB::SaveUserScoreToLeaderboard();

    UDB::SetUserFacebookId("1045", "Ann", "uid-7");
    // The id is now valid, so the empty score list is the one remaining reason for the call to
    // write nothing.
    scores.listHighScore.clear();
    UDB::SaveUserScoreToLeaderboard();
    EXPECT_EQ(Leaderboard("1045"), std::nullopt) << "an empty score list writes nothing";

    scores.listHighScore.emplace_back(1, std::vector<Panterra::UserData::Score>{{3, 120}},
                                      std::vector<Panterra::UserData::Score>{{0, 0}});
    UDB::SaveUserScoreToLeaderboard();
    auto written = Leaderboard("1045");
    ASSERT_TRUE(written);
    EXPECT_EQ(Engine::FromJsonText<UserHighScore>(*written), scores);

    // An id that is no plain key never becomes a path.
    UDB::SetUserFacebookId("../NEW/DATA/uid-7", "Eve", "uid-7");
    UDB::SaveUserScoreToLeaderboard();
    world.ExpectLogged(Engine::LogLevel::Error, "Refused a cloud path");
    // Reads the parent node and not a single id, so an entry written under some unexpected key
    // would be counted too. The one entry allowed is 1045 from the step above.
    auto board = Cloud("leaderboard");
    ASSERT_TRUE(board);
    EXPECT_EQ(Engine::ParseJson(*board, "leaderboard").size(), 1u) << "only the first player's entry";
    // Joined unchecked to the leaderboard path, the id would have climbed out of that folder into
    // NEW, so this confirms nothing landed there.
    EXPECT_EQ(Cloud("NEW"), std::nullopt);
}

class FriendScores : public FacadeWorld {
protected:
    // State of one friend read: `record` is handed back at once and filled in later, and `done`
    // stays empty until the callback has run.
    struct Read {
        std::shared_ptr<UserHighScore> record;
        std::optional<ValueRead> done;
    };
    std::unique_ptr<Read> Start(const std::string& facebookId) {
        auto read = std::make_unique<Read>();
        // The callback keeps this raw pointer. `Read` lives on the heap so that its address holds
        // when the unique_ptr is returned, and the caller must keep it alive until the answer has
        // come.
        auto* raw = read.get();
        read->record = UDB::GetUserScoreByFacebookId(facebookId, [raw](const ValueRead& r) { raw->done = r; });
        return read;
    }
    static constexpr const char* kFriendScores =
        R"({"listHighScore":[{"countryId":1,"listScore":[{"level":4,"coin":90}],"listBonusScore":[]}]})";
};

TEST_F(FriendScores, EveryReadEndsAndSetsTheSharedFlag) {
    PutCloud("leaderboard/2001", kFriendScores);
    // Shorter than the limit of 5 given to `RunUntil` below, so a backend that stays silent is
    // ended by the deadline and not by the test giving up.
    Panterra::DataHelper::AnswerDeadline::defaultSeconds = 2;

    struct Case {
        const char* name;
        std::string facebookId;
        std::function<void()> backend;
        // Empty and Failed both leave the record without scores; the outcome alone tells a friend
        // who has none from a read that went wrong.
        ReadOutcome outcome;
        bool filled;
        const char* logged = nullptr;
    };
    const std::vector<Case> cases = {
        {"a friend with scores", "2001", [] {}, ReadOutcome::Ok, true},
        {"a friend without scores", "2002", [] {}, ReadOutcome::Empty, false},
        {"a failing backend", "2001", [&] { cloud().Controls().Fail("boom"); }, ReadOutcome::Failed, false,
         "Cloud read of \"leaderboard/2001\" failed: boom"},
        {"a backend that never answers", "2001", [&] { cloud().Controls().NeverAnswer(); }, ReadOutcome::Failed, false,
         "Cloud read of \"leaderboard/2001\" failed: no answer within 2 s"},
        {"an id that is no plain key", "20/01", [] {}, ReadOutcome::Failed, false,
         "Refused a cloud path built from \"leaderboard/\" and an id: '/' in the key \"20/01\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the fault set by the previous case, which would otherwise carry over into this
        // one.
        cloud().Controls().Clear();
        c.backend();
        auto read = Start(c.facebookId);
        EXPECT_TRUE(read->record->listHighScore.empty()) << "returned before the answer";
        // The flag is shared by all reads, so starting one has to lower it. If it were still
        // raised from the previous case, this wait would end at once and the check of `done` would
        // fail.
        ASSERT_TRUE(world.RunUntil([&] { return UDB::IsGetFriendScoreDone.load(); }, 5));
        ASSERT_TRUE(read->done);
        EXPECT_EQ(read->done->outcome, c.outcome);
        EXPECT_EQ(!read->record->listHighScore.empty(), c.filled);
        if (c.filled) {
            EXPECT_EQ(read->record->listHighScore.at(0).listScore.at(0).coin, 90);
        }
        if (c.logged) world.ExpectLogged(Engine::LogLevel::Error, c.logged);
    }
}

TEST_F(FriendScores, AReadStartedOnAWorkerThreadCompletesOnTheMainLoop) {
    PutCloud("leaderboard/2001", kFriendScores);
    // Raised beforehand so that finding it false after the join proves the call itself lowered it.
    UDB::IsGetFriendScoreDone = true;
    std::shared_ptr<UserHighScore> record;
    std::thread worker([&] { record = UDB::GetUserScoreByFacebookId("2001"); });
    // The join makes `record` readable here without a race. The flag is still false afterwards
    // because the answer is delivered by the main loop, which has not run yet.
    worker.join();
    EXPECT_FALSE(UDB::IsGetFriendScoreDone.load());
    ASSERT_TRUE(world.RunUntil([&] { return UDB::IsGetFriendScoreDone.load(); }, 5));
    ASSERT_EQ(record->listHighScore.size(), 1u);
}

class CarriedValues : public FacadeWorld {};

TEST_F(CarriedValues, LevelValuesReachTheTempRecordWithoutSaving) {
    MarkRow();
    UDB::SetUserTempPrimaryCurrency(12);
    UDB::SetUserTempSecondaryCurrency(340);
    UDB::SetTempTicket(2);
    UDB::SetUserTemUnlockNextLevel(true);
    UDB::SetUserTempBonusLevelSecondaryCurrency(77);
    UDB::SetUserTempBonusLevelRestaurantLastPlayed("BurgerTruck");
    // Emptied first so that the comparison below sees just the two states added here, kept in call
    // order with the negative one unchanged.
    UDB::ClearUserTempPreviousGameState();
    UDB::AddUserTempPreviousGameState(1);
    UDB::AddUserTempPreviousGameState(-1);

    const auto& temp = *Player().UserTempData();
    EXPECT_EQ(temp.primaryCurrency, 12);
    EXPECT_EQ(temp.secondaryCurrency, 340);
    EXPECT_EQ(temp.ticket, 2);
    EXPECT_TRUE(temp.isUnlockNextLevel);
    EXPECT_EQ(temp.bonusLevelSecondaryCurrency, 77);
    EXPECT_EQ(temp.bonusLevelRestaurantLastPlayed, "BurgerTruck");
    EXPECT_EQ(temp.previousGameState, (std::vector<int>{1, -1}));
    EXPECT_EQ(UDB::UserTempPreviousGameState(), temp.previousGameState);
    EXPECT_FALSE(RowRewritten());

    UDB::ClearUserTempPreviousGameState();
    EXPECT_TRUE(UDB::UserTempPreviousGameState().empty());
}

class Preferences : public FacadeWorld {};

TEST_F(Preferences, SwitchesAreStoredInvertedAndFlushed) {
    EXPECT_TRUE(UDB::UserAssetSound()) << "unset reads as on";
    EXPECT_TRUE(UDB::UserAssetSfx());
    EXPECT_EQ(UDB::GetSelectedAvatar(), 0);
    EXPECT_EQ(UDB::GetLastOpenDiamondEventPopupTime(), "");

    UDB::UserAssetSound(false);
    UDB::UserAssetSfx(true);
    UDB::SetSelectedAvatar(-1);
    // Stored as "switched off": turning sound off writes 1 and turning sfx on writes 0. The
    // default of -5 is neither, so a key that was never written would fail the check.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("sound", -5), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("sfx", -5), 0);
    EXPECT_FALSE(UDB::UserAssetSound());
    UDB::SetLastOpenDiamondEventPopupTime("2026-03-02");
    EXPECT_EQ(UDB::GetLastOpenDiamondEventPopupTime(), "2026-03-02");

    // Flushed: a restart reads them back from the file.
    world.Restart();
    EXPECT_FALSE(UDB::UserAssetSound());
    EXPECT_TRUE(UDB::UserAssetSfx());
    EXPECT_EQ(UDB::GetSelectedAvatar(), -1);
    // Selecting -1 is stored as given and survives the restart, yet it does not alter the list of
    // unlocked avatars.
    EXPECT_EQ(UDB::GetUnlockedAvatar(), (std::vector<int>{0, 1, 2}));
}

TEST_F(Preferences, RunValuesGoToTheSavingService) {
    // An hour ahead of the clock, so the controller can match it only by having received this
    // value, not by reading the time itself.
    const Engine::DateTime when(Engine::Clock::NowTicks() + Engine::TicksPerHour);
    UDB::SetDateTime(when);
    UDB::SetIsShowedStarterPackToday(true);
    EXPECT_EQ(controller->now, when);
    EXPECT_TRUE(controller->isShowedStarterPack);
}

}  // namespace
}  // namespace FacadeTesting
