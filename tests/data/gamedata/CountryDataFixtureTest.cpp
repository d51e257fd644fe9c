/*
 * Checks that packed game data and the authored JSON describe the same records, and that packing
 * and unpacking keep a document intact and refuse bad input. The fixtures come as a pair, one
 * authored and one packed, and pass through CompressData and the JSON reader before they are
 * compared. The failure tests look at the exception type and at the file name and reason in its
 * message.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/CompressData.h"
#include "data/gamedata/CountryData.h"
#include "data/gamedata/EFood.h"
#include "data/gamedata/EMachine.h"
#include "data/gamedata/ERestaurant.h"
#include "data/gamedata/GameDataPack.h"
#include "engine/assets/Assets.h"
#include "engine/base/Json.h"

using namespace Panterra::GameData;

namespace {

// Throws when the file is absent, so the test stops with the fixture's name instead of a later
// parse error on empty text.
std::string Fixture(const std::string& name) {
    auto text = Engine::Assets::ReadFile(std::filesystem::path(PANTERRA_SOURCE_DIR) / "tests/fixtures/gamedata" / name);
    if (!text) throw std::runtime_error("missing fixture " + name);
    return *text;
}

}  // namespace

// The packed text is what the game loads; the authored JSON beside it is what we edit.
TEST(CountryDataFixture, PackedTextDecodesIntoTheAuthoredRecords) {
    const std::string authored = Fixture("TwoRestaurants.json");
    const CountryData fromPacked = Engine::FromJsonText<CountryData>(
        CompressData::UnCompress(Fixture("TwoRestaurantsData.txt")), {.asset = "packed"});
    const CountryData fromAuthored = Engine::FromJsonText<CountryData>(authored, {.asset = "authored"});
    EXPECT_EQ(fromPacked, fromAuthored);
    // The fixture spells every field, so writing the records back gives the authored document, names and
    // order included.
    EXPECT_EQ(Engine::ToJson(fromPacked), Engine::ParseJson(authored, "authored"));

    ASSERT_EQ(fromPacked.restaurantsData.size(), 2u);
    const RestaurantData& donut = fromPacked.restaurantsData[0];
    // The type is held as text, so it is compared with the enum member's name and not with its
    // number.
    EXPECT_EQ(donut.type, Engine::EnumName(ERestaurant::DonutTruck));
    EXPECT_EQ(donut.levels.size(), 2u);
    EXPECT_EQ(donut.levels[1].levelMission.size(), 3u);
    EXPECT_EQ(donut.levels[1].levelMission[0].attempt.size(), 3u);
    // Reads through levels, missions and attempts down to the last attempt, to show that values at
    // the deepest nesting survive.
    EXPECT_FLOAT_EQ(donut.levels[1].levelMission[2].attempt[2].customerFillingTime, 8.5f);
    EXPECT_EQ(donut.levels[1].GetStateContainTicket(), 4);
    EXPECT_FLOAT_EQ(donut.machineData[1].upgrade[2].timeCook, 2.25f);
    EXPECT_EQ(donut.bonusLevel.level, 0);
    EXPECT_EQ(fromPacked.restaurantsData[1].shiftLevelRange.size(), 0u);
    EXPECT_EQ(fromPacked.tooltipLevel, "2,3");

    // Every food and machine type in the data names a member of its enum.
    for (const auto& r : fromPacked.restaurantsData) {
        // Food and machine types are also text in the records, so a misspelt name would get
        // through the reading above and only fail here.
        for (const auto& f : r.foodData) EXPECT_TRUE(Engine::EnumParse<EFood>(f.type)) << f.type;
        for (const auto& m : r.machineData) EXPECT_TRUE(Engine::EnumParse<EMachine>(m.type)) << m.type;
    }
}

TEST(CountryDataFixture, PackAndUnpackKeepTheDocument) {
    const std::string authored = Fixture("TwoRestaurants.json");
    // The last argument names the record kind whose fields the document is checked against; the
    // middle one is the file name used in error messages.
    std::string packed = PackGameData(authored, "TwoRestaurants.json", "CountryData");
    // Both round trips are compared as parsed JSON, so a change in whitespace alone would not fail
    // them.
    EXPECT_EQ(Engine::ParseJson(CompressData::UnCompress(packed), "packed"), Engine::ParseJson(authored, "authored"));
    EXPECT_EQ(Engine::ParseJson(UnpackGameData(packed, "packed"), "unpacked"), Engine::ParseJson(authored, "authored"));
    // The checked-in packed text is up to date with the authored file.
    EXPECT_EQ(CompressData::UnCompress(Fixture("TwoRestaurantsData.txt")), CompressData::UnCompress(packed));
}

TEST(CountryDataFixture, PackingRefusesWhatTheGameCouldNotRead) {
    struct Case {
        const char* json;
        const char* kind;
        const char* expect;
    };
    const Case cases[] = {
        {R"({"restaurantsData": [)", "", "not valid JSON"},
        {R"({"restaurantsData": [{"levels": [{"levelMision": []}]}]})", "CountryData",
         "'restaurantsData[0].levels[0].levelMision': unknown field"},
        {R"({"id": "1"})", "RestaurantData", "'id': expected a number"},
        {R"({"CustomerOrder": [{"order47": "1"}]})", "CustomerOrderData", "'CustomerOrder[0].order47': unknown field"},
        {R"({})", "LevelData", "unknown record kind"},
    };
    // An accepted document reaches ADD_FAILURE, and an exception other than FieldError escapes the
    // catch and fails the test as well. The message has to hold both the file name and the reason;
    // for a misspelt field the reason is its path with array indices, as in
    // restaurantsData[0].levels[0].levelMision.
    for (const auto& c : cases) {
        try {
            PackGameData(c.json, "authored.json", c.kind);
            ADD_FAILURE() << "packed " << c.json;
        } catch (const Engine::FieldError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("authored.json"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
        }
    }
    // Without a kind, any JSON packs; the game's reader ignores keys it does not know.
    EXPECT_NO_THROW(PackGameData(R"({"restaurantsData": [], "note": "draft"})", "authored.json"));
}

TEST(CountryDataFixture, UnpackingADamagedTextNamesTheFile) {
    try {
        // An exclamation mark is not in the Base64 alphabet, so this text fails in the decoder,
        // before any JSON is read.
        UnpackGameData("H4sI!!!!", "NewYorkData.txt");
        ADD_FAILURE();
    } catch (const CompressData::Error& e) {
        EXPECT_NE(std::string(e.what()).find("NewYorkData.txt: damaged Base64"), std::string::npos) << e.what();
    }
    try {
        // This text unpacks correctly and fails only when its content is parsed, which is why a
        // FieldError is expected here and not a CompressData::Error.
        UnpackGameData(CompressData::Compress("not json"), "NewYorkData.txt");
        ADD_FAILURE();
    } catch (const Engine::FieldError& e) {
        EXPECT_NE(std::string(e.what()).find("NewYorkData.txt: not valid JSON"), std::string::npos) << e.what();
    }
}
