// A link planted where a writer's file or folder belongs never takes the write outside the data folder:
// the writer refuses it with one line naming it, and the game goes on without that file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "data/firebase/DeviceAccountSecret.h"
#include "data/userdata/PlayerStore.h"
#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/render/PlayLog.h"
#include "engine/testing/TestWorld.h"
#include "platform/JsonLines.h"
#include "platform/attribution/Attribution.h"
#include "platform/backend/Analytics.h"
#include "platform/store/LocalStore.h"

namespace {

namespace fs = std::filesystem;

// Every file below the folder with its bytes: what "changed" means for the outside.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> out;
    // The walk does not enter links that point to folders, so the map holds only what really lies
    // below the folder. A file that cannot be read stays in the map as "?", so it still takes part
    // in the comparison.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) out[e.path().string()] = Engine::Assets::ReadFile(e.path()).value_or("?");
    return out;
}

// Each row plants one link, photographs the outside folder, runs one writer, and compares. A new
// writer needs only a row here, with a planted name no other row uses.
TEST(LinkedWriters, ALinkAtAnyWritersFileOrFolderLeavesEveryOutsideFileAsItWas) {
    struct Case {
        const char* what;
        fs::path planted;  // relative to the data folder
        bool folder;       // the link stands for a folder (else for the file)
        std::function<void()> write;
        // Text the error line must hold. A row with no text here skips the log check, but its
        // files and its link are still checked.
        const char* says;
    };
    Engine::TestWorld world;
    const fs::path data = Engine::Application::persistentDataPath();
    // A sibling of the data folder that borrows its name, so it lies outside that folder.
    const fs::path outside = world.dataDir().parent_path() / (world.dataDir().filename().string() + "-outside");
    fs::create_directories(outside);
    const Case cases[] = {
        {"the play log", Engine::PlayLog::kFileName, false, [] { Engine::PlayLog::Write("probe"); }, "play-log.jsonl"},
        {"the game's log", "panterra.log", false,
         [&] {
             Engine::LogSink::SetFile((data / "panterra.log").string());
             Engine::Log("probe");
             Engine::LogSink::SetFile("");
         },
         ""},
        {"the analytics events", "analytics", true,
         [] {
             Platform::AppendJsonLine(Platform::Backend::Analytics::EventFile(), {{"probe", 1}});
         },
         "analytics"},
        {"the attribution events", "attribution", true,
         [] {
             Platform::AppendJsonLine(Platform::Attribution::EventFile(), {{"probe", 1}});
         },
         "attribution"},
        {"the notification schedule", "notifications", true,
         [&] { Engine::Assets::WriteFileAtomic(data / "notifications" / "schedule.json", "{}"); }, ""},
        {"the store's purchases", "store", true,
         [] { Engine::Assets::WriteFileAtomic(Platform::Store::LocalStore::PurchasesFile(), "{}"); }, ""},
        {"the device secret", "secrets", true, [] { Panterra::DataHelper::DeviceAccountSecret::GetOrCreate(); }, ""},
        {"a row kept aside", "unreadable", true,
         [&] {
             PlayerStore store{PlayerStore::DefaultFile(data)};
             store.SetAsideRow("PlayerMap", "p1", "{broken");
         },
         "unreadable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The target keeps the planted name: "analytics" in the data folder points to "analytics"
        // in the outside folder.
        const fs::path target = outside / c.planted.filename();
        if (c.folder) {
            // The target folder starts with two files. A write that followed the link would either
            // change one of them, as "schedule.json" in the notification row, or add a new file;
            // the snapshot shows both.
            fs::create_directories(target);
            std::ofstream(target / "events.jsonl") << "outside\n";
            std::ofstream(target / "schedule.json") << "outside\n";
        } else {
            std::ofstream(target) << "outside\n";
        }
        // This throws when the path already exists, so nothing may have created the planted file
        // or folder before its row runs.
        fs::create_symlink(target, data / c.planted);
        // Taken after the target is filled and before the writer runs, so any difference comes
        // from the writer alone.
        const auto before = Snapshot(outside);
        c.write();
        EXPECT_EQ(Snapshot(outside), before) << "a file outside the data folder changed";
        EXPECT_TRUE(fs::is_symlink(data / c.planted)) << "the planted link itself is left for the player to see";
        if (*c.says) {
            bool named = false;
            // One and the same error record has to hold both the row's text and the word "link";
            // two records with one each do not count.
            for (const auto& r : Engine::LogSink::Records())
                named = named || (r.level == Engine::LogLevel::Error && r.message.find(c.says) != std::string::npos &&
                                  r.message.find("link") != std::string::npos);
            EXPECT_TRUE(named) << "one line names the refused link";
        }
        // Takes this row's error and exception records, whatever they say, so the next row's
        // search does not meet them.
        Engine::LogSink::ConsumeAll(Engine::LogLevel::Error, [](std::string_view) { return true; });
        Engine::LogSink::ConsumeAll(Engine::LogLevel::Exception, [](std::string_view) { return true; });
    }
    // The checks above are all EXPECT, which let the test go on, so a failed row still reaches
    // this cleanup.
    fs::remove_all(outside);
}

}  // namespace
