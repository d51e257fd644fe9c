/*
 * Checks how data assets are read from JSON fields: a string is taken as the key of a shared asset
 * to load, while an object is the asset's content written in place. The fixture writes a small
 * asset tree into the test world's data directory and makes it the asset root. The tests then read
 * a holder both ways, follow broken references and load assets directly by key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/gamedata/ArrayObjectData.h"
#include "data/gamedata/ArraySpriteData.h"
#include "data/gamedata/ArrayStringData.h"
#include "data/gamedata/BoosterBase.h"
#include "data/gamedata/CountrySpriteData.h"
#include "data/gamedata/DataAssetJson.h"
#include "data/gamedata/IdentifiSpriteData.h"
#include "data/gamedata/JsonHelper.h"
#include "data/gamedata/SpriteTextureSliceExporter.h"
#include "data/gamedata/StringData.h"
#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/testing/TestWorld.h"

using namespace VeloraModule::DataStorage;
using Panterra::GameData::ECountry;

namespace {

// A component-like holder, as a scene would carry the assets.
struct Holder {
    StringData boosterData;
    ArraySpriteData spriteBooster;
    CountrySpriteData countrySpriteData;
    // The order of the names here is the order in which the members are written back, and the
    // exact text comparison in the first test depends on it.
    ENGINE_FIELDS(Holder, boosterData, spriteBooster, countrySpriteData)
};

class DataAssetTest : public ::testing::Test {
protected:
    // Files are written with the .json extension but referred to without it: the key
    // gamedata/BoosterTable finds gamedata/BoosterTable.json.
    void SetUp() override {
        root_ = world_.dataDir() / "assets";
        // The value of data is itself JSON kept in a string, hence the escaped quotes. Loading the
        // asset yields only that text, and the rows need a second parse.
        Write("gamedata/BoosterTable.json",
              R"({"data": "[{\"id\":1,\"boosterType\":\"AvoidBurn\",\"levelUnlock\":6,\"description\":\"d\"}]"})");
        Write("gamedata/CountryCoins.json",
              R"({"data": [{"country": "NewYork", "sprite": "coin_ny"}, {"country": "Japan", "sprite": "coin_jp"}]})");
        // This is valid JSON with a country that is not in the enum, so it does no harm until a
        // test reads it as a CountrySpriteData.
        Write("gamedata/BadCountry.json", R"({"data": [{"country": "Atlantis", "sprite": "x"}]})");
        Write("prefabs/MapNewYork.json", R"({"name": "MapNewYork"})");
        Engine::Assets::SetRoot(root_);
    }
    void Write(const std::string& key, const std::string& text) {
        auto p = root_ / key;
        std::filesystem::create_directories(p.parent_path());
        // An ofstream does not create missing directories, so they are made first. The temporary
        // stream closes at the end of the statement, so the text is on disk before anything reads
        // it.
        std::ofstream(p) << text;
    }
    Engine::TestWorld world_;
    std::filesystem::path root_;
};

}  // namespace

TEST_F(DataAssetTest, AFieldReadsAnAssetInlineOrByKey) {
    auto h = Engine::FromJsonText<Holder>(R"({"boosterData": "gamedata/BoosterTable",
        "spriteBooster": {"data": ["avoid_burn", "lollipop"]}, "countrySpriteData": "gamedata/CountryCoins"})");
    EXPECT_EQ(h.boosterData.assetKey, "gamedata/BoosterTable");
    // The text is a bare array, while FromJson expects an object with items, so FixJson has to
    // wrap it first.
    auto boosters = VeloraModule::Utility::JsonHelper::FromJson<Panterra::GameData::BoosterBase>(
        VeloraModule::Utility::JsonHelper::FixJson(h.boosterData.data));
    ASSERT_EQ(boosters.size(), 1u);
    EXPECT_EQ(boosters[0].boosterType, "AvoidBurn");
    EXPECT_EQ(h.spriteBooster.data, (std::vector<std::string>{"avoid_burn", "lollipop"}));
    // Inline content leaves the key empty, while the two fields given as strings are written back
    // as their keys.
    EXPECT_EQ(h.spriteBooster.assetKey, "");
    ASSERT_EQ(h.countrySpriteData.data.size(), 2u);
    EXPECT_EQ(h.countrySpriteData.data[1].country, ECountry::Japan);
    EXPECT_EQ(h.countrySpriteData.data[1].sprite, "coin_jp");

    // Written back, a shared asset stays a reference and an inline one stays inline.
    EXPECT_EQ(Engine::ToJsonText(h),
              R"({"boosterData":"gamedata/BoosterTable","spriteBooster":{"data":["avoid_burn","lollipop"]},)"
              R"("countrySpriteData":"gamedata/CountryCoins"})");
}

TEST_F(DataAssetTest, BrokenReferencesAreErrorsNamingTheField) {
    struct Case {
        const char* json;
        const char* expect;
    };
    // In order: a key with no file, a path that climbs out of the root, a value that is neither
    // string nor object, and an asset that exists but has bad content. The last error names the
    // asset and the path inside it, because that is where the mistake lies.
    const Case cases[] = {
        {R"({"boosterData": "gamedata/Missing"})", "'boosterData': missing data asset 'gamedata/Missing'"},
        {R"({"boosterData": "../secrets"})", "'boosterData': '../secrets' is not an asset key"},
        {R"({"boosterData": 5})", "'boosterData': expected an object"},
        {R"({"countrySpriteData": "gamedata/BadCountry"})", "gamedata/BadCountry: field 'data[0].country'"},
    };
    for (const auto& c : cases) {
        try {
            Engine::FromJsonText<Holder>(c.json, {.asset = "scenes/menu"});
            ADD_FAILURE() << c.json;
        } catch (const Engine::FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

TEST_F(DataAssetTest, AssetsLoadByKey) {
    auto coins = LoadDataAsset<CountrySpriteData>("gamedata/CountryCoins");
    EXPECT_EQ(coins.data.at(0).country, ECountry::NewYork);
    auto maps = Engine::FromJsonText<ArrayObjectData>(R"({"data": ["prefabs/MapNewYork", null]})");
    ASSERT_EQ(maps.data.size(), 2u);
    EXPECT_EQ(maps.data[0].key, "prefabs/MapNewYork");
    // A null entry stays in the list as an empty reference, so the entries after it would keep
    // their index.
    EXPECT_TRUE(maps.data[1].empty());
    auto tips = Engine::FromJsonText<ArrayStringData>(R"({"data": ["tip_1", "tip_2"]})");
    EXPECT_EQ(tips.data.size(), 2u);
    auto items = Engine::FromJsonText<IdentifiSpriteData>(R"({"data": [{"id": 4, "data": ["fryer_1", "fryer_2"]}]})");
    EXPECT_EQ(items.data.at(0).id, 4);
    EXPECT_EQ(items.data.at(0).data.size(), 2u);
    // An empty object is accepted, so none of the fields of this type is required.
    EXPECT_NO_THROW(Engine::FromJsonText<SpriteTextureSliceExporter>("{}"));
    // A direct load has no enclosing field but reports a missing asset with the same exception
    // type.
    EXPECT_THROW(LoadDataAsset<StringData>("gamedata/Missing"), Engine::FieldError);
}
