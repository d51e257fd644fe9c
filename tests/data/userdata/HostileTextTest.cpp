// Outside text built to crash a reader: a player row, a cloud copy and a preferences file nested 200,000
// deep are each refused with a clear error; nothing crashes and nothing is lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/gamedata/JsonHelper.h"
#include "data/gamedata/UserDefault.h"
#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "tests/data/userdata/StoreWorld.h"

namespace StoreTesting {
namespace {

// The brackets balance, so the 400,000 characters are well-formed JSON and depth is the only
// ground for refusing them.
const std::string kDeep = std::string(200000, '[') + std::string(200000, ']');

class HostileText : public StoreWorld {};

TEST_F(HostileText, ADeepPlayerRowIsKeptAsideAndANewPlayerTakesItsPlace) {
    controller->auto_->AddOrUpdatePlayer("vx_deep", kDeep);
    // The unreadable row does not stop the load: it ends as Loaded with a fresh player under the
    // same id, while the errors below record the loss.
    controller->LoadLocalData("vx_deep");
    EXPECT_EQ(controller->loadOutcome, LoadDataOutcome::Loaded);
    EXPECT_EQ(Current().ID(), "vx_deep");
    world.ExpectLogged(Engine::LogLevel::Error, "nested deeper than 128 levels");
    world.ExpectLogged(Engine::LogLevel::Error, "The local save of vx_deep could not be read");
    world.ExpectLogged(Engine::LogLevel::Error, "Local User Data Lost vx_deep");
    // Exactly one copy must be set aside, and it must match the refused row byte for byte, so that
    // the text can still be recovered.
    int kept = 0;
    for (auto& f : std::filesystem::directory_iterator(world.dataDir() / "unreadable")) {
        ++kept;
        EXPECT_EQ(Engine::Assets::ReadFile(f.path()), std::optional<std::string>(kDeep));
    }
    EXPECT_EQ(kept, 1);

    // A sub-record kept as text, nested deep inside a good row.
    Engine::Json row = {{"ID", "vx_sub"}, {"UserAsset", kDeep}};
    // The brackets sit inside a JSON string, so the row itself is shallow and parses. The depth is
    // met only when the text of "UserAsset" is read as a record of its own.
    controller->auto_->AddOrUpdatePlayer("vx_sub", row.dump());
    std::string why;
    EXPECT_FALSE(MainPlayerData::parseFromJson(row.dump(), &why).has_value());
    EXPECT_NE(why.find("nested deeper"), std::string::npos) << why;
    world.ExpectLogged(Engine::LogLevel::Error, "player document \"UserAsset\": not read: nested deeper");
}

TEST_F(HostileText, ADeepCloudCopyIsNeverWrittenAndTheLoadSaysWhy) {
    const std::string uid = SignUp("deep@example.test");
    // Stays empty until the callback runs, which tells a write not yet answered from one that was
    // refused.
    std::optional<Platform::Backend::WriteResult> wrote;
    cloud().SetRawJson("NEW/DATA/" + uid, kDeep, [&](const Platform::Backend::WriteResult& r) { wrote = r; });
    ASSERT_TRUE(world.RunUntil([&] { return wrote.has_value(); }, 5));
    EXPECT_FALSE(wrote->succeeded);
    EXPECT_NE(wrote->error.find("nested deeper"), std::string::npos) << wrote->error;
    world.ExpectLogged(Engine::LogLevel::Error, "refused: the value: not read: nested deeper");
    EXPECT_FALSE(Cloud("NEW/DATA/" + uid).has_value());
    // A cloud text the game reads is refused the same way.
    std::string why;
    EXPECT_FALSE(MainPlayerData::parseFromJson(kDeep, &why).has_value());
    EXPECT_NE(why.find("nested deeper"), std::string::npos) << why;
    world.ExpectLogged(Engine::LogLevel::Error,
                       "Player document could not be read: player document: not read: nested deeper");
}

TEST_F(HostileText, ADeepPreferencesFileIsSetAside) {
    world.Restart();
    // Put in place after the restart, so the HasKey call below is what meets the bad file. It
    // answers false, and the file is moved to a numbered name with its bytes unchanged.
    std::ofstream(world.dataDir() / Engine::PlayerPrefs::kFileName) << kDeep;
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(UserDataController::kActiveUserIdKey));
    world.ExpectLogged(Engine::LogLevel::Error, "nested deeper");
    EXPECT_EQ(Engine::Assets::ReadFile(world.dataDir() / "prefs.json.damaged-1"), std::optional<std::string>(kDeep));
}

TEST(JsonHelperHostile, NumbersOutOfRangeAreFieldErrorsInTheLog) {
    Engine::TestWorld world;
    // A double reaches only about 1.8e308, so these numbers overflow in either sign, both as bare
    // elements and inside a field. Each must be refused, not turned into infinity.
    for (const char* text : {"[1e309]", "[-1e309]", "[{\"primaryCurrency\": 1e400}]"}) {
        SCOPED_TRACE(text);
        // The three texts log the same message, so without clearing, an earlier one could satisfy
        // the check for a later one.
        Engine::LogSink::ClearRecords();
        auto rows = VeloraModule::Utility::JsonHelper::TryFromJson<Panterra::GameData::UserDefault>(
            VeloraModule::Utility::JsonHelper::FixJson(text), "defaults");
        EXPECT_FALSE(rows.has_value());
        world.ExpectLogged(Engine::LogLevel::Error, "defaults: not valid JSON");
    }
}

}  // namespace
}  // namespace StoreTesting
