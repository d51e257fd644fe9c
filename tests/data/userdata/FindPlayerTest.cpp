// The player found again from what is left: preferences that are lost, damaged or name nobody stored, and a
// stored row that cannot be read, never cost the player their progress; a new player is registered only when
// no stored player reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "data/userdata/MainPlayerData.h"
#include "engine/base/Log.h"
#include "tests/data/userdata/StoreWorld.h"

namespace StoreTesting {
namespace {

namespace fs = std::filesystem;

class FindPlayer : public StoreWorld {
protected:
    // A player with six won levels, saved; another one registered later and never saved last.
    std::string SixWins() {
        // Registering makes the new player current, and the levels go into the first restaurant of
        // that player's first country.
        controller->RegisterNewUser();
        auto& levels = Current().UserProgressData()->countries[0].restaurants[0].levels;
        for (int level = 1; level <= 6; ++level) {
            RestaurantLevel l;
            l.id = level;
            l.star = 3;
            l.state = "Hard";
            levels.push_back(l);
        }
        const std::string id = Current().ID();
        EXPECT_TRUE(controller->SaveCurrentPlayer(true, false));
        // This row goes straight into the store, not through the game's save, so it is the newer
        // row but not the last save. A search that simply took the newest row would pick the wrong
        // player.
        auto other = MainPlayerData::Register("vx_other", {});
        controller->auto_->AddOrUpdatePlayer("vx_other", other.ToRawJson());
        return id;
    }
    // Counts levels with at least one star over the whole map. SixWins gives three stars to each
    // of six levels, so 6 shows that the progress came back and not just the id.
    static int WonLevels(MainPlayerData& doc) {
        int won = 0;
        for (const auto& country : doc.UserProgressData()->countries)
            for (const auto& restaurant : country.restaurants)
                for (const auto& level : restaurant.levels) won += level.star > 0 ? 1 : 0;
        return won;
    }
    static void Write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
};

TEST_F(FindPlayer, EveryKindOfLostPreferenceFindsTheSavedPlayerSaysSoOnceAndSavesAgain) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& prefs, PlayerStore& store)> damage;
    };
    // Each case damages the preferences between two runs, and the last one damages a player row as
    // well. The 12 random bytes are the 11 of the literal plus its closing zero.
    const Case cases[] = {
        {"deleted", [](const fs::path& p, PlayerStore&) { fs::remove(p); }},
        {"truncated", [](const fs::path& p, PlayerStore&) { fs::resize_file(p, fs::file_size(p) / 2); }},
        {"random bytes", [](const fs::path& p, PlayerStore&) { Write(p, std::string("\x93\x01garbage\xff{", 12)); }},
        {"the id retyped as a number",
         [](const fs::path& p, PlayerStore&) { Write(p, R"({"ACTIVE_USER_ID_KEY":5})"); }},
        {"naming an unknown player",
         [](const fs::path& p, PlayerStore&) { Write(p, R"({"ACTIVE_USER_ID_KEY":"vx_nobody"})"); }},
        {"made a folder",
         [](const fs::path& p, PlayerStore&) {
             // The file has to go first, since a folder cannot be created under a name that a file
             // still holds.
             fs::remove(p);
             fs::create_directory(p);
         }},
        {"naming a stored row whose \"ID\" is a number",
         [](const fs::path& p, PlayerStore& store) {
             // The preference names a player who is stored but whose row does not read, so the
             // search has to go past the named row to the last save.
             Write(p, R"({"ACTIVE_USER_ID_KEY":"vx_other"})");
             store.AddOrUpdatePlayer("vx_other", R"({"ID":2,"Name":"x"})");
         }},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, install1 to install7, keeps one case's damage and players out of
        // the next.
        const fs::path install = world.dataDir() / ("install" + std::to_string(++index));
        Relaunch(install);
        const std::string id = SixWins();
        // The damage falls between the restart and StartInstall, as if done while the game was
        // closed. The store opened for it is gone before the game opens its own.
        world.Restart();
        {
            PlayerStore store{PlayerStore::DefaultFile(install)};
            c.damage(install / Engine::PlayerPrefs::kFileName, store);
        }
        // Cleared so that the warning expected below can only come from this start and load.
        Engine::LogSink::ClearRecords();
        StartInstall(install);

        const std::string named = Engine::PlayerPrefs::GetString(UserDataController::kActiveUserIdKey);
        ASSERT_TRUE(controller->LoadStoredPlayer(named));
        EXPECT_EQ(Current().ID(), id);
        EXPECT_EQ(WonLevels(Current()), 6);
        world.ExpectLogged(Engine::LogLevel::Warning, "the player of the last save, '" + id + "', is loaded");
        // Which errors appear depends on the kind of damage, so those that match are taken without
        // being required. Errors with other texts stay in the log.
        Engine::LogSink::ConsumeAll(Engine::LogLevel::Error, [](std::string_view t) {
            return t.find("prefs.json") != std::string_view::npos ||
                   t.find("Player document could not be read") != std::string_view::npos ||
                   t.find("could not be read (player document") != std::string_view::npos;
        });
        EXPECT_EQ(Pref(UserDataController::kActiveUserIdKey), std::optional<std::string>(id))
            << "the preferences are rewritten";
        // The two rows are the saved player and vx_other; registering a new player would make
        // three.
        EXPECT_EQ(controller->auto_->PlayerIdsNewestFirst().size(), 2u) << "no new player";
        // A changed value saved and read back shows that the recovered player is attached to the
        // store and can go on playing.
        Current().UserAssetData()->gem = 4242;
        EXPECT_TRUE(controller->SaveCurrentPlayer(true, false));
        EXPECT_EQ(StoredPlayer(id)->UserAssetData()->gem, 4242);
        EXPECT_EQ(controller->GetLastLoginUserID(), std::optional<std::string>(id));
    }
}

TEST_F(FindPlayer, WithoutALastSaveTheOnlyStoredPlayerIsLoadedAndWithNoneReadableNothingIs) {
    // Written directly to the store, so no last save is on record, and the empty name below points
    // at nobody. The player can then be found only by being the sole one stored.
    controller->auto_->AddOrUpdatePlayer("vx_alone", MainPlayerData::Register("vx_alone", {}).ToRawJson());
    ASSERT_TRUE(controller->LoadStoredPlayer(""));
    EXPECT_EQ(Current().ID(), "vx_alone");
    world.ExpectLogged(Engine::LogLevel::Warning, "the only stored player, 'vx_alone', is loaded");

    world.Restart();
    {
        PlayerStore store{PlayerStore::DefaultFile(world.dataDir())};
        // Still well-formed JSON, but with a number as "DeviceID", so the refusal comes from
        // reading the field and not from parsing the text.
        store.AddOrUpdatePlayer("vx_alone", R"({"ID":"vx_alone","DeviceID":5})");
    }
    StartInstall(world.dataDir());
    // currentPlayer is static and still holds the player loaded above; without the reset the null
    // check below would say nothing about this load.
    MainPlayerData::currentPlayer.reset();
    EXPECT_FALSE(controller->LoadStoredPlayer("vx_alone"));
    EXPECT_EQ(MainPlayerData::currentPlayer, nullptr);
    world.ExpectLogged(Engine::LogLevel::Error, "\"DeviceID\" holds");
    world.ExpectLogged(Engine::LogLevel::Error, "it was kept as");
    // Takes the remaining errors, so it must come after the two expected ones have been looked
    // for.
    Engine::LogSink::ConsumeAll(Engine::LogLevel::Error, [](std::string_view) { return true; });
    EXPECT_EQ(controller->auto_->SelectPlayer("vx_alone"),
              std::optional<std::string>(R"({"ID":"vx_alone","DeviceID":5})"))
        << "the row is left for recovery, not replaced";
}

}  // namespace
}  // namespace StoreTesting
