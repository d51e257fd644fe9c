/*
 * Stores a small settings record through Util as JSON text and reads it back into an object that
 * already has values. Loading works as an overlay: fields found in the text replace those of the
 * target, while a missing file, a damaged file or a text that fails to parse leaves the target as
 * it was. Each test makes its own TestWorld, and the first one relies on finding no stored record
 * there.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/testing/TestWorld.h"
#include "foundation/utility/Util.h"
#include "foundation/utility/UtilJson.h"

using namespace Engine;
using VeloraModule::Utility::Util;

namespace {
struct SoundSettings {
    float volumeBgm = 0.5f;
    float volumeSfx = 0.5f;
    bool isMusicOn = true;
    ENGINE_FIELDS(SoundSettings, volumeBgm, volumeSfx, isMusicOn)
};
}  // namespace

TEST(UtilFileStore, SaveLoadExistsAndDelete) {
    TestWorld world;
    const std::string folder = Application::persistentDataPath();
    EXPECT_FALSE(Util::ExistsFile(folder, "sound"));

    SoundSettings loaded;
    // 0.9 differs from the default 0.5, so a load that reset the object would show up.
    loaded.volumeSfx = 0.9f;
    Util::LoadPersident(folder, "sound", loaded);  // nothing stored: unchanged
    EXPECT_FLOAT_EQ(loaded.volumeSfx, 0.9f);

    SoundSettings saved{0.25f, 0.75f, false};
    Util::SavePersident(folder, "sound", saved);
    EXPECT_TRUE(Util::ExistsFile(folder, "sound"));
    Util::LoadPersident(folder, "sound", loaded);
    EXPECT_FLOAT_EQ(loaded.volumeBgm, 0.25f);
    EXPECT_FLOAT_EQ(loaded.volumeSfx, 0.75f);
    EXPECT_FALSE(loaded.isMusicOn);

    Util::Delete(folder, "sound");
    EXPECT_FALSE(Util::ExistsFile(folder, "sound"));
}

TEST(UtilFileStore, AStoredRecordOverwritesOnlyTheFieldsItHolds) {
    TestWorld world;
    const std::string folder = Application::persistentDataPath();
    ASSERT_TRUE(VeloraModule::Utility::FileStore::WriteText(folder, "sound", R"({"volumeSfx":0.1})"));
    SoundSettings s{0.3f, 0.6f, false};
    Util::LoadPersident(folder, "sound", s);
    EXPECT_FLOAT_EQ(s.volumeBgm, 0.3f);
    EXPECT_FLOAT_EQ(s.volumeSfx, 0.1f);
    EXPECT_FALSE(s.isMusicOn);
}

TEST(UtilFileStore, ATextThatDoesNotParseIsLoggedAndChangesNothing) {
    TestWorld world;
    const std::string folder = Application::persistentDataPath();
    // One text is cut short, one has a valid volumeBgm before a field of the wrong type, and one
    // is an array instead of an object.
    const char* bad[] = {R"({"volumeBgm":)", R"({"volumeBgm":0.9,"isMusicOn":"yes"})", "[1,2]"};
    for (const char* text : bad) {
        // Cleared in each round, so an error logged for an earlier text can't satisfy the check
        // for this one.
        LogSink::ClearRecords();
        ASSERT_TRUE(VeloraModule::Utility::FileStore::WriteText(folder, "sound", text));
        SoundSettings s{0.3f, 0.6f, true};
        Util::LoadPersident(folder, "sound", s);
        EXPECT_FLOAT_EQ(s.volumeBgm, 0.3f) << text;  // not even the fields read before the fault
        EXPECT_TRUE(s.isMusicOn) << text;
        world.ExpectLogged(LogLevel::Error, "sound.zq");
    }
    // A file that is no store file at all: the store reports it, the target stays.
    ASSERT_TRUE(Assets::WriteFileAtomic(folder + "/sound.zq", "not a store file"));
    SoundSettings s{0.3f, 0.6f, true};
    Util::LoadPersident(folder, "sound", s);
    EXPECT_FLOAT_EQ(s.volumeBgm, 0.3f);
    world.ExpectLogged(LogLevel::Error, "is refused by the file store: truncated");
}
