/*
 * Exercises a player document that holds scalars as JSON values and larger records as JSON text
 * inside strings. A document is registered from defaults, parsed from raw text or filled key by
 * key; records are then changed through the pointers its getters return, and PrepareSave carries
 * those changes into the text and yields the save hash. The checks compare raw text, hash and
 * records after each stage. Clock, device id and log are shared state outside the document, so
 * exact values hold only because the fixture and the tests set them first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/gamedata/UserDefault.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/RecordJson.h"
#include "engine/assets/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/core/Application.h"
#include "engine/testing/TestWorld.h"

using namespace Panterra::UserData;
using Engine::Json;

namespace {

// googletest builds a new object of this class for each test, so changes a test makes to defaults
// or to its document do not reach the next one.
class PlayerDocument : public ::testing::Test {
protected:
    // The device id set here ends up in the document, in the save hash and in generated player
    // ids. The gem and life counts feed Register, so registered_player.json has to agree with all
    // three values.
    void SetUp() override {
        Engine::Application::SetDeviceUniqueIdentifier("device-1");
        defaults.primaryCurrency = 50;
        defaults.lives = 5;
    }
    // Overwrites the generated record id through the record pointer, which makes the document's
    // text repeatable. The change sits in the record until PrepareSave writes it out, so callers
    // that compare raw text save first.
    MainPlayerData Registered(const std::string& id = "vx_abc") {
        auto doc = MainPlayerData::Register(id, defaults);
        doc.UserData()->id = 42;  // the generator's id depends on the clock's milliseconds
        return doc;
    }
    // Trims the file's text so that a final newline does not upset an exact comparison. A missing
    // file fails the test without stopping it, and the caller goes on with an empty string.
    static std::string Fixture(const std::string& name) {
        auto text =
            Engine::Assets::ReadFile(std::filesystem::path(PANTERRA_SOURCE_DIR) / "tests/fixtures/userdata" / name);
        EXPECT_TRUE(text.has_value()) << name;
        return std::string(Engine::TextUtil::Trim(text.value_or("")));
    }

    Engine::TestWorld world;
    Panterra::GameData::UserDefault defaults;
};

TEST_F(PlayerDocument, RegisterWritesTheSavedFormatExactly) {
    auto doc = Registered();
    doc.PrepareSave();
    // Comparing the text itself, not parsed values, also pins key order, spacing and number
    // format.
    EXPECT_EQ(doc.ToRawJson(), Fixture("registered_player.json"));
    EXPECT_EQ(doc.ID(), "vx_abc");
    EXPECT_EQ(doc.Name(), "USER_NAME");
    EXPECT_EQ(doc.DeviceID(), "device-1");
    EXPECT_EQ(doc.FirebaseID(), "");
    EXPECT_EQ(doc.Version(), 2);
    EXPECT_FALSE(doc.Migrated());
    EXPECT_EQ(doc.GetUserTask(), nullptr);
}

// Calls Register directly instead of Registered, because the generated id, which the helper
// replaces with 42, is one of the things checked.
TEST_F(PlayerDocument, RegisterTakesGemsAndLivesFromTheDefaultsAndTheClockForTimes) {
    defaults.primaryCurrency = 123;
    defaults.lives = 3;
    Engine::Clock::SetLocalNow(Engine::Clock::TicksFrom(2030, 5, 6, 7, 8, 9));
    auto doc = MainPlayerData::Register("p1", defaults);
    const auto now = Engine::Clock::TicksFrom(2030, 5, 6, 7, 8, 9);
    EXPECT_EQ(doc.GetUserAsset()->gem, 123);
    EXPECT_EQ(doc.GetUserAsset()->lifeData.life, 3);
    EXPECT_EQ(doc.GetUserAsset()->specialOfferTime.starterPackTime, now);
    EXPECT_EQ(doc.GetUserData()->timeCreate, now);
    EXPECT_EQ(doc.Find("RegisterTime")->get<std::int64_t>(), now);
    // The id generator's layout: worker 1, datacenter 0, first sequence 0.
    const std::int64_t id = doc.GetUserData()->id;
    EXPECT_GT(id, 0);
    // The mask 0x3FF keeps ten bits after dropping the low twelve. The result is 1 only when bit
    // 12 is set and bits 13 to 21 are clear, so both the worker and the datacenter are checked at
    // once.
    EXPECT_EQ((id >> 12) & 0x3FF, 1);
    EXPECT_EQ(id & 0xFFF, 0);
}

TEST_F(PlayerDocument, NewPlayerKeepsNoTaskRecordAcrossSaveAndLoad) {
    auto doc = Registered();
    doc.PrepareSave();
    // Having no task record is stored as an empty string under the key, and loading must turn that
    // back into a null pointer, not into a default record that the next save would write out.
    EXPECT_EQ(doc.Find("UserTask")->get<std::string>(), "");
    auto loaded = MainPlayerData::parseFromJson(doc.ToRawJson());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetUserTask(), nullptr);
    loaded->PrepareSave();
    EXPECT_EQ(loaded->Find("UserTask")->get<std::string>(), "");
    EXPECT_EQ(loaded->GetUserTask(), nullptr);
}

TEST_F(PlayerDocument, HashChangesOnlyWithTheContent) {
    auto doc = Registered();
    const auto t0 = Engine::Clock::NowTicks();
    const std::string first = doc.PrepareSave();
    // The hash is readable text: device id, document id, the clock's ticks at the save that built
    // it, and a flag. The expected value relies on the clock standing still between reading t0 and
    // saving.
    EXPECT_EQ(first, "device-1~vx_abc~" + std::to_string(t0) + "~false");

    Engine::Clock::Advance(3600);
    EXPECT_EQ(doc.PrepareSave(), first) << "the clock alone makes no new hash";

    doc.GetUserAsset()->gem += 1;  // a change in place, as the facade makes it
    // The clock has moved since the first save, so the new hash must carry t1. Reusing t0 here
    // would hide a hash that was not rebuilt.
    const auto t1 = Engine::Clock::NowTicks();
    const std::string second = doc.PrepareSave();
    EXPECT_EQ(second, "device-1~vx_abc~" + std::to_string(t1) + "~false");
    EXPECT_EQ(doc.cachedHash, second);
    EXPECT_EQ(doc.jsonRawCached, doc.ToRawJson());

    // The device id is the current device's, whatever the document holds.
    Engine::Application::SetDeviceUniqueIdentifier("device-2");
    // The name change matters: with unchanged text PrepareSave would return the cached hash, which
    // still starts with device-1.
    doc.SetName("Chef");
    EXPECT_TRUE(Engine::TextUtil::StartsWith(doc.PrepareSave(), "device-2~vx_abc~"));
}

// Each save compares with the text of the save just before it, never with an older one, whichever buffer
// holds which text.
TEST_F(PlayerDocument, EverySaveComparesWithTheLastSavedText) {
    auto doc = Registered();
    const std::int64_t gem = doc.GetUserAsset()->gem;
    // newHash tells whether the save after this change must give a hash different from that of the
    // save before it.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool newHash;
    };
    // The order is part of the test, since each step starts from the document the last one left.
    // With the default 50 gems the saved amounts run 50, 55, 55, 50, 55. The return to 50 must
    // count as a change although that text was saved before; a comparison with an older text would
    // miss it.
    const std::vector<Step> steps = {
        // clang-format off
        {"a change", [&] { doc.GetUserAsset()->gem = gem + 5; }, true},
        {"nothing", [] {}, false},
        {"the change undone: the text of two saves ago", [&] { doc.GetUserAsset()->gem = gem; }, true},
        {"changed again", [&] { doc.GetUserAsset()->gem = gem + 5; }, true},
        // clang-format on
        {"a value set and set back before the save",
         [&] {
             doc.SetName("Chef");
             doc.SetName("USER_NAME");
         },
         false},
        {"a value", [&] { doc.SetName("Chef"); }, true},
    };
    std::string hash = doc.PrepareSave();
    for (const auto& step : steps) {
        // The hash contains the ticks, so two different texts saved at the same tick would get
        // equal hashes and a real change would go unseen here.
        Engine::Clock::Advance(1);
        step.change();
        const std::string next = doc.PrepareSave();
        EXPECT_EQ(next != hash, step.newHash) << step.what;
        EXPECT_EQ(doc.cachedHash, next) << step.what;
        EXPECT_EQ(doc.jsonRawCached, doc.ToRawJson()) << step.what;
        // Compact output, with non-ASCII characters left as they are and invalid UTF-8 replaced
        // instead of raising an exception. The cached text must equal a full dump made with these
        // same settings.
        EXPECT_EQ(doc.jsonRawCached, doc.Values().dump(-1, ' ', false, Json::error_handler_t::replace)) << step.what;
        hash = next;
    }
}

TEST_F(PlayerDocument, RawJsonRoundTripsThroughParse) {
    // The values are picked to strain the text form: 0.1f has no exact binary value, the scroll
    // position is negative, the name mixes non-ASCII letters with quotes, and the task record
    // replaces the empty text of a new player.
    auto doc = Registered();
    doc.GetUserAsset()->boosters.emplace_back("DoubleCoin", 3);
    doc.GetUserAsset()->coinIncreasePercent = 0.1f;
    doc.GetUserAsset()->offerPack._currentOffer = Panterra::Shop::EOffer::OFFER_VIP_1MONTH;
    doc.GetUserProgressData()->countries[0].scrollPositionX = -12.75f;
    doc.GetUserTutorial()->tutorialSteps.push_back({"TUTORIAL_COMBO", true});
    doc.SetUserTaskData(UserTask{{DailyTask{{{"Gem", 5}}}}, 2, 77});
    doc.SetFacebookId("1234");
    doc.SetMigrated(true);
    doc.SetName("Ünïcode \"quoted\" name");
    doc.PrepareSave();
    const std::string raw = doc.ToRawJson();

    auto loaded = MainPlayerData::parseFromJson(raw);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->ToRawJson(), raw);
    // The records are compared by value through the pointers; each document owns its own copies.
    EXPECT_EQ(*loaded->GetUserAsset(), *doc.GetUserAsset());
    EXPECT_EQ(*loaded->GetUserProgressData(), *doc.GetUserProgressData());
    EXPECT_EQ(*loaded->GetUserTutorial(), *doc.GetUserTutorial());
    EXPECT_EQ(*loaded->GetUserTask(), *doc.GetUserTask());
    EXPECT_EQ(loaded->Name(), "Ünïcode \"quoted\" name");
    EXPECT_TRUE(loaded->Migrated());
    // A document read back and saved unchanged keeps its text; its first hash is new (nothing cached yet).
    EXPECT_EQ(loaded->PrepareSave().substr(0, 16), "device-1~vx_abc~");
    EXPECT_EQ(loaded->ToRawJson(), raw);
}

TEST_F(PlayerDocument, ADocumentWrittenByAnEarlierVersionReads) {
    const std::string text = Fixture("older_cloud_document.json");
    auto doc = MainPlayerData::parseFromJson(text);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->ID(), "vx_0123456789abcdef0123456789abcdef");
    EXPECT_EQ(doc->FirebaseID(), "cloud-user-9");
    EXPECT_TRUE(doc->Migrated());
    EXPECT_EQ(doc->GetUserTask(), nullptr);
    EXPECT_EQ(doc->GetUserData()->userName, "Old Chef");

    const auto* asset = doc->GetUserAsset();
    EXPECT_EQ(asset->gem, 1234);
    EXPECT_EQ(asset->lifeData.life, 3);
    EXPECT_EQ(asset->lifeData.infiniteLivesMinutes, 0);
    EXPECT_EQ(asset->dailyGift.claimedDay, (std::vector<bool>{true, true, false, false, false, false, false}));
    EXPECT_EQ(asset->cupcakeData.timeRemain, 100) << "a whole float where an integer is declared";
    EXPECT_FLOAT_EQ(asset->coinIncreasePercent, 20.0f) << "an integer where a float is declared";
    EXPECT_EQ(asset->boosters.at(1), (Panterra::GameData::StringIntSerialize{"Helper", 1}));
    EXPECT_EQ(asset->userAvatar.unlockAvatar, (std::vector<int>{0, 1, 2, 5}));
    EXPECT_TRUE(asset->starterPack.bought);
    EXPECT_EQ(asset->offerPack, SpecialOfferData{}) << "a member the writer left out keeps its default";

    auto* progress = doc->GetUserProgressData();
    EXPECT_EQ(progress->currentCountry, "Paris");
    // Stops the test on a null result, because the next line dereferences the same lookup.
    ASSERT_NE(progress->GetRestaurantByName("NewYork", "DonutTruck"), nullptr);
    EXPECT_EQ(progress->GetRestaurantByName("NewYork", "DonutTruck")->levels.at(0).state, "Hard");
    EXPECT_EQ(progress->GetCountryByName("Paris")->nextMapLevelToUnlockNextPath, 10);
    EXPECT_FLOAT_EQ(progress->GetCountryByName("NewYork")->scrollPositionX, 812.5f);
    EXPECT_EQ(doc->GetUserTempData()->previousGameState, (std::vector<int>{1, 2}));
    EXPECT_EQ(doc->GetUserTutorial()->tutorialSteps.at(0).step, "TUTORIAL_COMBO");

    // Saved again, every key stays where it was and the scalars stay as they were.
    doc->PrepareSave();
    auto before = Json::parse(text), after = Json::parse(doc->ToRawJson());
    // The keys are gathered in iteration order, so comparing the two lists checks their order as
    // well as their presence.
    std::vector<std::string> keysBefore, keysAfter;
    for (auto it = before.begin(); it != before.end(); ++it) keysBefore.push_back(it.key());
    for (auto it = after.begin(); it != after.end(); ++it) keysAfter.push_back(it.key());
    EXPECT_EQ(keysAfter, keysBefore);
    // Only the scalars and the empty UserTask are compared value by value. The other records were
    // read above, and a save may write them out with default members that the older text lacked.
    for (const char* k :
         {"ID", "Name", "DeviceID", "FirebaseID", "FACEBOOK_ID", "RegisterTime", "Version", "Migrated", "UserTask"})
        EXPECT_EQ(after[k], before[k]) << k;
}

TEST_F(PlayerDocument, ScalarKeysReadAsTheyAreWritten) {
    MainPlayerData empty;
    EXPECT_EQ(empty.ID(), "");
    EXPECT_EQ(empty.Name(), "");
    EXPECT_EQ(empty.Version(), 0);
    EXPECT_FALSE(empty.Migrated());

    // Each value is stored under both keys, so one row shows how the integer and the boolean
    // reader treat the same input. " 7 " gives 7 and false, and "TRUE" gives 0 and true. Values
    // that neither reader can use fall back to 0 and false without an exception.
    struct Case {
        Json value;
        int version;
        bool migrated;
    } cases[] = {
        // clang-format off
        {2, 2, false},        {"2", 2, false},      {" 7 ", 7, false},    {2.0, 2, false},
        {"abc", 0, false},    {true, 0, true},      {"TRUE", 0, true},    {"false", 0, false},
        {"yes", 0, false},    {nullptr, 0, false},  {Json::array(), 0, false},
        // clang-format on
    };
    for (const auto& c : cases) {
        MainPlayerData doc;
        doc.Set("Version", c.value);
        doc.Set("Migrated", c.value);
        EXPECT_EQ(doc.Version(), c.version) << c.value.dump();
        EXPECT_EQ(doc.Migrated(), c.migrated) << c.value.dump();
    }

    // The text keys are stricter than Version and Migrated: a number or boolean in their place
    // throws instead of falling back to an empty string.
    MainPlayerData doc;
    doc.Set("ID", 17);
    EXPECT_THROW(doc.ID(), InvalidCastError);
    doc.Set("FirebaseID", true);
    EXPECT_THROW(doc.FirebaseID(), InvalidCastError);
}

TEST_F(PlayerDocument, CloudNumbersAndBooleansReadBack) {
    auto doc =
        MainPlayerData::parseFromJson(R"({"ID":"x","Version":2,"Migrated":true,"RegisterTime":639080424000000000})");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Version(), 2);
    EXPECT_TRUE(doc->Migrated());
    // At this size neighbouring doubles lie 128 apart, so a tick count must stay an integer all
    // the way through parsing.
    EXPECT_TRUE(doc->Find("RegisterTime")->is_number_integer());
    EXPECT_EQ(doc->Find("RegisterTime")->get<std::int64_t>(), 639080424000000000);
}

TEST_F(PlayerDocument, SubRecordsAreReadLazily) {
    MainPlayerData doc;
    // Missing key: a new record, cached and written at once.
    UserTemp* temp = doc.UserTempData();
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(doc.Find("UserTemp")->get<std::string>(), RecordJson(UserTemp{}));
    // The same pointer means that the second call returned the cached record and did not parse the
    // text again.
    EXPECT_EQ(doc.UserTempData(), temp);
    // A missing tutorial comes with its construction defaults.
    EXPECT_EQ(doc.GetUserTutorial()->currentStep, "level1");

    // Stored text: parsed, members left out keep their defaults.
    doc.Set("UserAsset", R"({"gem":9,"lifeData":{"life":2}})");
    auto* asset = doc.GetUserAsset();
    EXPECT_EQ(asset->gem, 9);
    EXPECT_EQ(asset->lifeData.life, 2);
    EXPECT_EQ(asset->dailyGift.claimedDay, std::vector<bool>(7, false));
    EXPECT_EQ(asset->userAvatar.unlockAvatar, (std::vector<int>{0, 1, 2}));
    doc.Set("UserGameProgress", R"({"countries":[{"id":2,"countryName":"Paris"}]})");
    EXPECT_EQ(doc.GetUserProgressData()->countries.at(0).nextMapLevelToUnlockNextPath, 10);

    // Empty text: no record, nothing cached, the text stays.
    doc.Set("UserScore", "");
    // Empty text differs from a missing key: the missing UserTemp above produced a new record,
    // while this gives null, so callers have to check the pointer.
    EXPECT_EQ(doc.GetUserHighScore(), nullptr);
    EXPECT_EQ(doc.Find("UserScore")->get<std::string>(), "");

    // A text that is no record of its kind is raised to the reader.
    doc.Set("UserData", R"({"id":"not a number"})");
    // A member of the wrong type and text that is not JSON at all both surface as FieldError.
    EXPECT_THROW(doc.GetUserData(), Engine::FieldError);
    doc.Set("UserData", "{broken");
    EXPECT_THROW(doc.GetUserData(), Engine::FieldError);
}

TEST_F(PlayerDocument, MalformedDocumentsAreReportedAndNeverHalfRead) {
    // The first six texts are not usable as a JSON object. The last three are valid on the outside
    // but hold a record that is broken, not a string, or of the wrong shape. parseFromJson
    // therefore checks records up front, and one bad record refuses the whole document.
    const char* texts[] = {
        "",
        "not json",
        R"({"ID":"a",)",
        "[1,2,3]",
        "null",
        "42",
        R"({"ID":"a","UserAsset":"{broken"})",
        R"({"ID":"a","UserData":5})",
        R"({"ID":"a","UserGameProgress":"{\"countries\":7}"})",
    };
    for (const char* text : texts) {
        // Clears the log so that the entry for an earlier text cannot satisfy the check for this
        // one.
        Engine::LogSink::ClearRecords();
        std::string error;
        auto doc = MainPlayerData::parseFromJson(text, &error);
        EXPECT_FALSE(doc.has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
        world.ExpectLogged(Engine::LogLevel::Error, "Player document could not be read");
    }
}

TEST_F(PlayerDocument, SaveKeepsTheTextOfSubRecordsNeverRead) {
    // As a store hands the document back: values as stored, nothing read yet. One text holds a member this
    // version does not know and another cannot be read at all; neither may be rewritten or blanked.
    const std::string task = R"({"dailyTasks":[],"currentTask":3,"taskStartTime":5,"laterField":1})";
    // The extra spaces are deliberate: parsing and writing this text again would drop them, so
    // even a rewrite with equal content would show.
    const std::string score = R"({"listHighScore": [ {"countryId":1} ]})";
    const std::string broken = "{not readable";
    // Filled key by key, since parseFromJson refuses a document whose record text is broken, as
    // the malformed cases show.
    MainPlayerData doc;
    doc.SetID("vx_1");
    doc.Set("UserTask", task);
    doc.Set("UserScore", score);
    doc.Set("UserTutorial", broken);
    doc.Set("UserAsset", RecordJson(UserAsset{}));

    // UserAsset is the one record read before the save, so it is the one whose text PrepareSave
    // has to rebuild.
    doc.GetUserAsset()->gem = 77;
    doc.PrepareSave();
    EXPECT_EQ(doc.Find("UserTask")->get<std::string>(), task);
    EXPECT_EQ(doc.Find("UserScore")->get<std::string>(), score);
    EXPECT_EQ(doc.Find("UserTutorial")->get<std::string>(), broken);
    EXPECT_EQ(Json::parse(doc.Find("UserAsset")->get<std::string>())["gem"], 77);
    // Keys that were missing altogether are written empty.
    EXPECT_EQ(doc.Find("UserData")->get<std::string>(), "");
    EXPECT_EQ(doc.Find("UserTemp")->get<std::string>(), "");
}

TEST_F(PlayerDocument, SettingARecordWritesItsTextAtOnce) {
    MainPlayerData doc;
    UserHighScore score;
    score.listHighScore.emplace_back(3, std::vector<Score>{{1, 100}}, std::vector<Score>{{2, 50}});
    doc.SetUserScoreData(score);
    EXPECT_EQ(
        doc.Find("UserScore")->get<std::string>(),
        R"({"listHighScore":[{"countryId":3,"listScore":[{"level":1,"coin":100}],"listBonusScore":[{"level":2,"coin":50}]}]})");
    // Later changes in place reach the text at the next save only.
    doc.GetUserHighScore()->listHighScore.clear();
    // The list is already empty in the cached record while the text still holds the old scores.
    // Code that reads the stored text directly must save first.
    EXPECT_NE(doc.Find("UserScore")->get<std::string>(), R"({"listHighScore":[]})");
    doc.PrepareSave();
    EXPECT_EQ(doc.Find("UserScore")->get<std::string>(), R"({"listHighScore":[]})");
}

TEST_F(PlayerDocument, MergeFromOldDBTakesOnlyWhatTheOldSaveHolds) {
    auto doc = Registered();
    doc.PrepareSave();  // as stored: "UserTask" written empty
    // Copies, not pointers, because the merge works on the document's own records and a pointer
    // would show whatever it left there.
    const auto progressBefore = *doc.GetUserProgressData();
    const auto tempBefore = *doc.GetUserTempData();

    EXPECT_FALSE(doc.MergeFromOldDB(nullptr));
    UserDatabase notOld;
    // isOldData is left unset, so the merge must refuse this save although it holds a user record.
    // The id of 42 below shows that nothing was taken.
    notOld.user = User{};
    EXPECT_FALSE(doc.MergeFromOldDB(&notOld));
    EXPECT_EQ(doc.GetUserData()->id, 42);

    UserDatabase old;
    // Holds just a user and an asset record. The records it lacks, such as progress and temp, must
    // come through the merge unchanged.
    old.isOldData = true;
    old.user = User{7, "Old Name", "fb1", 100, "legacy", ""};
    old.userAsset = UserAsset{};
    old.userAsset->gem = 999;
    EXPECT_TRUE(doc.MergeFromOldDB(&old));
    // A successful merge marks both sides: it clears the flag on the old save and sets Migrated on
    // the document.
    EXPECT_FALSE(old.isOldData);
    EXPECT_TRUE(doc.Migrated());
    EXPECT_EQ(*doc.GetUserData(), *old.user);
    EXPECT_EQ(doc.GetUserAsset()->gem, 999);
    // The merged record is in the stored text already, with no PrepareSave in between.
    EXPECT_EQ(Json::parse(doc.Find("UserAsset")->get<std::string>())["gem"], 999);
    EXPECT_EQ(*doc.GetUserProgressData(), progressBefore);
    EXPECT_EQ(*doc.GetUserTempData(), tempBefore);
    EXPECT_EQ(doc.GetUserTask(), nullptr);

    // Once migrated, a second old save changes nothing.
    UserDatabase again;
    again.isOldData = true;
    again.userAsset = UserAsset{};
    EXPECT_FALSE(doc.MergeFromOldDB(&again));
    // A refused merge leaves the old save's flag as it was, so the flag shows whether the save was
    // taken over.
    EXPECT_TRUE(again.isOldData);
    EXPECT_EQ(doc.GetUserAsset()->gem, 999);
}

TEST_F(PlayerDocument, PlayerIdIsTheMd5OfDeviceAndTime) {
    EXPECT_EQ(MainPlayerData::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MainPlayerData::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The input is the device id followed directly by the ticks in decimal. Nothing else goes in,
    // so two ids made on one device at the same tick are equal, and one tick more is enough to
    // change the result.
    const std::string expected = MainPlayerData::Md5Sum("device-1" + std::to_string(Engine::Clock::NowTicks()));
    EXPECT_EQ(MainPlayerData::GetNewIDString(), expected);
    EXPECT_EQ(expected.size(), 32u);
    Engine::Clock::AdvanceTicks(1);
    EXPECT_NE(MainPlayerData::GetNewIDString(), expected);
}

// currentPlayer is static and would otherwise outlive the test, so restarting the world has to
// reset it or the next test would start with this player.
TEST_F(PlayerDocument, CurrentPlayerIsForgottenBetweenWorlds) {
    MainPlayerData::currentPlayer = std::make_shared<MainPlayerData>(Registered());
    world.Restart();
    EXPECT_EQ(MainPlayerData::currentPlayer, nullptr);
}

}  // namespace
