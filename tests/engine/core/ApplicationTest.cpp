/*
 * Tests the application-wide state: focus, pause and quit events, settings, URL opening, the data
 * folder and the device id. Raised events change static state and also reach components when a
 * world exists. The device id is stored in the data folder, so changing the folder or restarting
 * the world decides whether an id is read again or newly made. Static values outlast a single
 * call, which is why tests use TestWorld, Restart or ResetAllStatics to start from known values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {
// All three callbacks append to one list, so a test can check their order across kinds and not
// just that each arrived.
class AppEventRecorder : public Component {
public:
    std::vector<std::string> seen;
    void OnApplicationFocus(bool focus) override { seen.push_back(focus ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable for the scope. The name is kept as a bare pointer and used
    // again in the destructor, so it must outlive the object; string literals do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old text is copied because the pointer from getenv may no longer be valid once the
        // variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty means the variable was not set, which differs from being set to an empty text; the
    // destructor removes it in the first case and restores it in the second.
    std::optional<std::string> old_;
};

// A file that cannot be read gives a marker text, so a comparison fails with a readable message.
std::string ReadAll(const fs::path& p) { return Assets::ReadFile(p).value_or("<missing>"); }
}  // namespace

TEST(Application, EventsReachComponentsAndAreRemembered) {
    TestWorld world;
    auto* rec = GameObject::Create("App")->AddComponent<AppEventRecorder>();
    EXPECT_TRUE(Application::isFocused());
    Application::RaiseFocus(false);
    Application::RaisePause(true);
    EXPECT_FALSE(Application::isFocused());
    EXPECT_TRUE(Application::isPaused());
    Application::RaisePause(false);
    Application::RaiseFocus(true);
    Application::RaiseQuit();
    EXPECT_EQ(rec->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus", "quit"}));
}

TEST(Application, EventsWithoutAWorldOnlyChangeState) {
    // Clears whatever earlier tests left, so that the assertion below can count on there being no
    // current world.
    ResetAllStatics();
    ASSERT_FALSE(World::HasCurrent());
    Application::RaiseFocus(false);
    Application::RaiseQuit();
    EXPECT_FALSE(Application::isFocused());
    // Puts the lost focus and the quit back to their defaults for the tests that follow.
    ResetAllStatics();
}

TEST(Application, SettingsAndTheirDefaults) {
    TestWorld world;
    // The same checks run at the start and after the restart, which proves that Restart undoes
    // each setter called between them.
    auto check = [] {
        EXPECT_EQ(Application::targetFrameRate(), 60);
        EXPECT_FALSE(Application::runInBackground());
        EXPECT_EQ(Application::version(), "1.0.0");
        EXPECT_EQ(Application::systemLanguage(), "English");
        EXPECT_FALSE(Application::isEditor());
        EXPECT_FALSE(Application::isDevelopBuild());
        EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
        EXPECT_FALSE(Application::quitRequested());
        EXPECT_EQ(Application::lastOpenedURL(), "");
    };
    check();
    Application::SetTargetFrameRate(30);
    Application::SetRunInBackground(true);
    Application::SetVersion("2.3.1");
    Application::SetSystemLanguage("Japanese");
    Application::SetIsEditor(true);
    Application::SetIsDevelopBuild(true);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    Application::Quit();
    EXPECT_EQ(Application::targetFrameRate(), 30);
    EXPECT_TRUE(Application::runInBackground());
    EXPECT_EQ(Application::version(), "2.3.1");
    EXPECT_EQ(Application::systemLanguage(), "Japanese");
    EXPECT_TRUE(Application::isEditor());
    EXPECT_TRUE(Application::isDevelopBuild());
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_TRUE(Application::quitRequested());
    world.Restart();
    check();
}

TEST(Application, OpenUrlIsLoggedHeadlessOrHandedToTheOpener) {
    TestWorld world;
    Application::OpenURL("https://example.invalid/rate");
    EXPECT_EQ(Application::lastOpenedURL(), "https://example.invalid/rate");
    EXPECT_TRUE(LogSink::Contains(LogLevel::Info, "https://example.invalid/rate"));
    std::vector<std::string> opened;
    // The opener refers to a local vector, so it must not be called once this test has returned.
    Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    Application::OpenURL("mailto:someone@example.invalid");
    EXPECT_EQ(opened, (std::vector<std::string>{"mailto:someone@example.invalid"}));
    EXPECT_EQ(Application::lastOpenedURL(), "mailto:someone@example.invalid");
}

TEST(Application, DataFolder) {
    TestWorld world;
    EXPECT_EQ(fs::path(Application::persistentDataPath()), world.dataDir());
    // Neither folder exists yet, so the call has to create the parent as well.
    fs::path nested = world.dataDir() / "a" / "b";
    ASSERT_TRUE(Application::SetPersistentDataPath(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(fs::path(Application::persistentDataPath()), nested);

    // A folder that cannot be made leaves the current one in place and says why.
    std::ofstream(world.dataDir() / "plain-file") << "x";
    EXPECT_FALSE(Application::SetPersistentDataPath(world.dataDir() / "plain-file" / "sub"));
    world.ExpectLogged(LogLevel::Error, "cannot create the data folder");
    EXPECT_EQ(fs::path(Application::persistentDataPath()), nested);
    EXPECT_FALSE(Application::SetPersistentDataPath(""));
    world.ExpectLogged(LogLevel::Error, "an empty data folder path");
}

TEST(Application, DefaultDataFolderFollowsTheUserDataHome) {
    // HOME is replaced for the whole test, so the fallback path does not depend on who runs it.
    ScopedEnv home("HOME", "/home/tester");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(Application::DefaultPersistentDataPath(), fs::path("/xdg/data/panterra"));
    }
    {
        // A relative path is ignored, so the result falls back to the folder under HOME, the same
        // as when the variable is not set.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(Application::DefaultPersistentDataPath(), fs::path("/home/tester/.local/share/panterra"));
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(Application::DefaultPersistentDataPath(), fs::path("/home/tester/.local/share/panterra"));
}

TEST(Application, DeviceIdIsStablePerInstall) {
    TestWorld world;
    std::string id = Application::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The file holds the id and a newline, but the returned id does not include that newline.
    EXPECT_EQ(ReadAll(world.dataDir() / "device_id"), id + "\n");
    EXPECT_EQ(Application::deviceUniqueIdentifier(), id);

    world.Restart();  // same folder, fresh process state
    EXPECT_EQ(Application::deviceUniqueIdentifier(), id);

    // Another install (another data folder) is another device.
    ASSERT_TRUE(Application::SetPersistentDataPath(world.dataDir() / "other"));
    std::string other = Application::deviceUniqueIdentifier();
    EXPECT_NE(other, id);

    Application::SetDeviceUniqueIdentifier("test-device");
    EXPECT_EQ(Application::deviceUniqueIdentifier(), "test-device");
    // This folder still holds the first id in its file, yet the id set by hand wins over it.
    ASSERT_TRUE(Application::SetPersistentDataPath(world.dataDir()));
    EXPECT_EQ(Application::deviceUniqueIdentifier(), "test-device");  // a test's id holds until reset
}

TEST(Application, BrokenDeviceIdFileIsReportedAndSetAside) {
    TestWorld world;
    const fs::path file = world.dataDir() / "device_id";
    // Three ways to be broken: characters that do not belong in an id, no content, and line ends
    // only.
    for (const char* broken : {"has ~ tilde\n", "", "\n\n"}) {
        SCOPED_TRACE(testing::Message() << '"' << broken << '"');
        // The restart comes before the write so that the id from the last round is forgotten and
        // the broken file is really read.
        world.Restart();
        // With the records cleared, the error expected below has to come from this round.
        LogSink::ClearRecords();
        ASSERT_TRUE(Assets::WriteFileAtomic(file, broken));
        std::string id = Application::deviceUniqueIdentifier();
        EXPECT_EQ(id.size(), 32u);
        world.ExpectLogged(LogLevel::Error, "device id");
        // The damaged text has been replaced by the new id, so the next start finds a file it can
        // read.
        EXPECT_EQ(ReadAll(file), id + "\n");
    }
    // Each damaged file gets the next number, so the first stays intact after two more rounds, and
    // the third ends in 3.
    EXPECT_EQ(ReadAll(world.dataDir() / "device_id.damaged-1"), "has ~ tilde\n");
    EXPECT_TRUE(fs::exists(world.dataDir() / "device_id.damaged-3"));
}
