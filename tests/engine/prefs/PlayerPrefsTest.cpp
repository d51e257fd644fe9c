#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {
struct PlayerPrefsTest : ::testing::Test {
    TestWorld world;
    fs::path File() const { return world.dataDir() / "prefs.json"; }
    std::string Read(const fs::path& p) const { return Assets::ReadFile(p).value_or("<missing>"); }
    void Write(const std::string& text) { ASSERT_TRUE(Assets::WriteFileAtomic(File(), text)); }
};
}  // namespace

TEST_F(PlayerPrefsTest, TypedValuesAndDefaults) {
    EXPECT_FALSE(PlayerPrefs::HasKey("sound"));
    EXPECT_EQ(PlayerPrefs::GetInt("sound"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("sound", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("pause_time", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("language", "English"), "English");

    PlayerPrefs::SetInt("sound", 0);
    PlayerPrefs::SetFloat("volume", 0.75f);
    PlayerPrefs::SetString("ACTIVE_USER_ID_KEY", "vx_abc");
    EXPECT_TRUE(PlayerPrefs::HasKey("sound"));
    EXPECT_EQ(PlayerPrefs::GetInt("sound", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("ACTIVE_USER_ID_KEY"), "vx_abc");

    // A key read as another kind than it holds gives the default, as the platform does.
    EXPECT_EQ(PlayerPrefs::GetInt("ACTIVE_USER_ID_KEY", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("sound", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("volume", "none"), "none");
    // Setting another kind replaces the value.
    PlayerPrefs::SetString("sound", "on");
    EXPECT_EQ(PlayerPrefs::GetString("sound"), "on");
    EXPECT_EQ(PlayerPrefs::GetInt("sound", 7), 7);

    PlayerPrefs::DeleteKey("sound");
    EXPECT_FALSE(PlayerPrefs::HasKey("sound"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    EXPECT_FALSE(PlayerPrefs::HasKey("ACTIVE_USER_ID_KEY"));
}

TEST_F(PlayerPrefsTest, SavedValuesSurviveARestartUnsavedOnesDoNot) {
    PlayerPrefs::SetInt("max", INT_MAX);
    PlayerPrefs::SetInt("min", INT_MIN);
    PlayerPrefs::SetFloat("tenth", 0.1f);
    PlayerPrefs::SetFloat("whole", 2.0f);
    PlayerPrefs::SetString("facebookName", "Caf\xC3\xA9 ~ \xF0\x9F\x8D\xA9");
    PlayerPrefs::SetString("empty", "");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("unsaved", 1);

    world.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("max"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetFloat("tenth"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("whole", -1), -1);  // a whole float stays a float
    EXPECT_EQ(PlayerPrefs::GetString("facebookName"), "Caf\xC3\xA9 ~ \xF0\x9F\x8D\xA9");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));

    // The file is plain JSON, floats in their short form, and no temporary file is left behind.
    std::string text = Read(File());
    EXPECT_NE(text.find("\"tenth\": 0.1"), std::string::npos) << text;
    for (auto& entry : fs::directory_iterator(world.dataDir()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    // Deletions are saved like changes.
    PlayerPrefs::DeleteKey("max");
    ASSERT_TRUE(PlayerPrefs::Save());
    world.Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("max"));
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    world.Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("min"));
    EXPECT_EQ(Read(File()), "{}\n");
}

TEST_F(PlayerPrefsTest, SaveWithoutChangesWritesNothing) {
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 0);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PlayerPrefsTest, BrokenFilesAreReportedAndSetAside) {
    struct Case {
        const char* content;
        const char* why;
    };
    const Case cases[] = {
        {"{\"sound\": 1, ", "is corrupt"},
        {"[1, 2, 3]", "holds no object"},
        {"", "is corrupt"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        ++n;
        world.Restart();
        LogSink::ClearRecords();
        Write(c.content);
        EXPECT_EQ(PlayerPrefs::GetInt("sound", 5), 5);
        // One line per broken file, naming the file and what is wrong with it.
        world.ExpectLogged(LogLevel::Error, std::string("prefs.json' ") + c.why);
        // The broken file is kept, under a new name each time; nothing is written over it.
        // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
        fs::path aside = world.dataDir() / ("prefs.json.damaged-" + std::to_string(n));
#pragma GCC diagnostic pop
        EXPECT_EQ(Read(aside), c.content);
        EXPECT_FALSE(fs::exists(File()));
        // The game goes on with fresh values, which save normally.
        PlayerPrefs::SetInt("sound", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        world.Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("sound"), 1);
        std::error_code ec;
        fs::remove(File(), ec);
    }
}

TEST_F(PlayerPrefsTest, HandWrittenValuesAreReadAndKept) {
    Write(R"({"count": 5, "ratio": 2.5, "name": "x", "huge": 5000000000, "odd": null, "list": [1]})");
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("ratio"), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "x");
    EXPECT_EQ(PlayerPrefs::GetInt("huge", -1), -1);  // out of an int's range
    EXPECT_TRUE(PlayerPrefs::HasKey("odd"));
    EXPECT_EQ(PlayerPrefs::GetString("odd", "d"), "d");
    // Values this build does not read are not lost by a save.
    PlayerPrefs::SetInt("count", 6);
    ASSERT_TRUE(PlayerPrefs::Save());
    Json saved = Json::parse(Read(File()));
    EXPECT_EQ(saved["count"], 6);
    EXPECT_EQ(saved["huge"], 5000000000LL);
    EXPECT_TRUE(saved["odd"].is_null());
    EXPECT_EQ(saved["list"], Json::array({1}));
}

TEST_F(PlayerPrefsTest, NonFiniteFloatsAndBadTextsDoNotBreakTheFile) {
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(PlayerPrefs::HasKey("nan"));
    EXPECT_TRUE(LogSink::Contains(LogLevel::Warning, "not a finite number"));
    PlayerPrefs::SetString("bytes", std::string("ok\xFF", 3));
    PlayerPrefs::SetInt("other", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    world.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("other"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("bytes"), "ok\xEF\xBF\xBD");
}

TEST_F(PlayerPrefsTest, AFailedSaveIsReportedAndKeepsTheChanges) {
    PlayerPrefs::SetInt("coins", 10);
    // Something else stands where the file must go: the rename cannot replace it.
    fs::create_directories(File() / "blocker");
    EXPECT_FALSE(PlayerPrefs::Save());
    world.ExpectLogged(LogLevel::Error, "cannot write");
    fs::remove_all(File());
    ASSERT_TRUE(PlayerPrefs::Save());
    world.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
}

TEST_F(PlayerPrefsTest, EachDataFolderHasItsOwnValues) {
    PlayerPrefs::SetString("where", "first");
    const fs::path second = world.dataDir() / "second";
    ASSERT_TRUE(Application::SetPersistentDataPath(second));
    EXPECT_FALSE(PlayerPrefs::HasKey("where"));
    PlayerPrefs::SetString("where", "second");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::FilePath(), second / "prefs.json");

    // Changes made in a folder go back to that folder when another is chosen.
    ASSERT_TRUE(Application::SetPersistentDataPath(world.dataDir()));
    EXPECT_EQ(PlayerPrefs::GetString("where"), "first");
    ASSERT_TRUE(Application::SetPersistentDataPath(second));
    EXPECT_EQ(PlayerPrefs::GetString("where"), "second");
}
