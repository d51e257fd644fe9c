/*
 * Drives remote config, analytics and attribution through their public calls inside a TestWorld
 * that each test builds for itself. Remote values travel from a file on disk through a fetch, a
 * world step that delivers the answer, and an activation that makes them readable. Analytics
 * events are read back from memory and from the event file, and attribution callbacks are counted
 * before and after a step. The remote config object is one shared instance, so each test sets its
 * own defaults or restarts the world.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"
#include "platform/attribution/Attribution.h"
#include "platform/backend/Analytics.h"
#include "platform/backend/RemoteConfig.h"

using namespace Platform::Backend;

namespace {
// An output stream creates no folders, so the parent is made first. The stream is a temporary that
// closes at the end of its statement, which puts the whole text on disk before the caller fetches.
void WriteValues(const std::string& text) {
    auto file = RemoteConfig::DefaultInstance().ValuesFile();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}
}  // namespace

TEST(RemoteConfig, DefaultsThenFetchedValuesOnceActivated) {
    Engine::TestWorld world;
    auto& rc = RemoteConfig::DefaultInstance();
    rc.SetDefaultsAsync(
        {{"VERSION", std::string("1.0")}, {"ENABLE_OFFER", true}, {"X2_COIN", std::int64_t(2)}, {"RATE", 0.5}});
    EXPECT_EQ(rc.GetString("VERSION"), "1.0");
    EXPECT_TRUE(rc.GetBool("ENABLE_OFFER"));
    EXPECT_EQ(rc.GetLong("X2_COIN"), 2);
    EXPECT_DOUBLE_EQ(rc.GetDouble("RATE"), 0.5);
    // A key with neither a default nor a fetched value reads as the empty value of the asked type
    // and needs no check by the caller.
    EXPECT_EQ(rc.GetString("NOPE"), "");
    EXPECT_FALSE(rc.GetBool("NOPE"));
    EXPECT_EQ(rc.GetLong("NOPE"), 0);

    // Each value tests a conversion: "3" is text that GetLong must turn into 3, and the nested
    // object must come back from GetString as compact JSON. VERSION is left out so that its
    // default has to show through.
    WriteValues(R"({"ENABLE_OFFER": false, "X2_COIN": "3", "FREE": {"a": 1}})");
    int answered = 0;
    rc.FetchAsync(0, [&](bool ok) {
        EXPECT_TRUE(ok);
        ++answered;
    });
    EXPECT_EQ(answered, 0);  // never inside the call
    world.Step();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_TRUE(rc.GetBool("ENABLE_OFFER"));  // fetched, not yet active
    // Activation takes effect within the call: the next line reads the new value with no step
    // between.
    rc.ActivateAsync();
    EXPECT_FALSE(rc.GetBool("ENABLE_OFFER"));
    EXPECT_EQ(rc.GetLong("X2_COIN"), 3);
    EXPECT_EQ(rc.GetString("FREE"), R"({"a":1})");
    EXPECT_EQ(rc.GetString("VERSION"), "1.0");  // not fetched: the default still reads
}

TEST(RemoteConfig, FailedDelayedAndSilentFetches) {
    Engine::TestWorld world;
    struct Case {
        const char* name;
        std::function<void(ResponseControls&)> set;
        // World steps made after the fetch, before the answers are counted.
        int frames;
        int expectAnswers;
        bool expectOk;
        LastFetchStatus status;
    };
    // An undelayed answer takes one step, and DelayFrames(4) adds four: nothing has come after 4
    // steps, and the fifth brings it.
    const Case cases[] = {
        {"fail", [](ResponseControls& c) { c.Fail("boom"); }, 1, 1, false, LastFetchStatus::Failure},
        {"offline", [](ResponseControls& c) { c.SetOffline(); }, 1, 1, false, LastFetchStatus::Failure},
        {"delay, early", [](ResponseControls& c) { c.DelayFrames(4); }, 4, 0, false, LastFetchStatus::Pending},
        {"delay, due", [](ResponseControls& c) { c.DelayFrames(4); }, 5, 1, true, LastFetchStatus::Success},
        {"never", [](ResponseControls& c) { c.NeverAnswer(); }, 30, 0, false, LastFetchStatus::Pending},
    };
    for (auto& c : cases) {
        // The restart comes before the controls are set, so each case begins without the script
        // and fetch status of the one before.
        world.Restart();
        auto& r = RemoteConfig::DefaultInstance();
        c.set(r.controls);
        int answers = 0;
        bool ok = false;
        r.FetchAsync(0, [&](bool v) {
            ++answers;
            ok = v;
        });
        world.Steps(c.frames);
        EXPECT_EQ(answers, c.expectAnswers) << c.name;
        if (answers) {
            EXPECT_EQ(ok, c.expectOk) << c.name;
        }
        EXPECT_EQ(r.Info().lastFetchStatus, c.status) << c.name;
    }
    // A broken values file is a failed fetch that is logged, and changes nothing.
    world.Restart();
    WriteValues("{ not json");
    // Starts as true so that only a callback that really ran with false can pass the check below.
    bool ok = true;
    RemoteConfig::DefaultInstance().FetchAsync(0, [&](bool v) { ok = v; });
    world.Step();
    EXPECT_FALSE(ok);
    world.ExpectLogged(Engine::LogLevel::Error, "remote_config.json");
}

TEST(Analytics, EventsAreJsonLinesAndCollectionSwitchDropsThem) {
    Engine::TestWorld world;
    Analytics::LogEvent("panterra_coin_earn", {{"where", std::string("daily_gift")}, {"value", std::int64_t(200)}});
    Analytics::SetUserProperty("country", "NewYork");
    Analytics::SetAnalyticsCollectionEnabled(false);
    Analytics::LogEvent("dropped");
    auto recent = Analytics::RecentEvents();
    // The user property is not among the recent events, though it does take a line in the file,
    // hence 1 here and 2 below.
    ASSERT_EQ(recent.size(), 1u);
    // std::get throws if the value is held as another type, so this checks the stored type along
    // with the number.
    EXPECT_EQ(std::get<std::int64_t>(*recent[0].Find("value")), 200);
    std::ifstream in(Analytics::EventFile());
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        auto j = Engine::Json::parse(line);  // one valid object per line
        EXPECT_TRUE(j.is_object());
        ++lines;
    }
    EXPECT_EQ(lines, 2);
}

TEST(Attribution, EventsBeforeStartWaitAndCallbacksReachTheMainLoop) {
    Engine::TestWorld world;
    using namespace Platform::Attribution;
    AdjustEvent early("abc123");
    early.setRevenue(1.99, "USD");
    // Before a successful Start the event is held back and not recorded. The refused Start below
    // must not lose it either.
    Adjust::TrackEvent(early);
    EXPECT_TRUE(RecentEvents().empty());
    AdjustConfig bad;
    bad.appToken = "NOT-A-TOKEN";
    EXPECT_FALSE(Adjust::Start(bad));
    world.ExpectLogged(Engine::LogLevel::Error, "malformed app token");
    int successes = 0, sessions = 0;
    AdjustConfig cfg;
    cfg.appToken = "ruwpxn5b7c3d";
    // Adds 1 only for the matching token, so a final count of 1 means one answer for this event.
    cfg.eventSuccessDelegate = [&](const AdjustEventSuccess& s) { successes += s.eventToken == "abc123"; };
    cfg.sessionSuccessDelegate = [&](const AdjustSessionSuccess&) { ++sessions; };
    EXPECT_TRUE(Adjust::Start(cfg));
    auto events = RecentEvents();
    ASSERT_EQ(events.size(), 2u);  // session, then the waiting event
    EXPECT_EQ(events[1]["event"], "abc123");
    EXPECT_DOUBLE_EQ(events[1]["revenue"].get<double>(), 1.99);
    // Start records its events at once, but the delegates wait for the next world step.
    EXPECT_EQ(successes, 0);
    world.Step();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(sessions, 1);
    AppsFlyer::SendEvent("level_1_win");
    EXPECT_EQ(RecentEvents().back()["service"], "appsflyer");
}

TEST(RemoteConfig, NumbersOutsideTheirRangeReadAsZeroWithOneLine) {
    Engine::TestWorld world;
    auto& rc = RemoteConfig::DefaultInstance();
    struct Case {
        const char* text;
        std::int64_t asLong;
        double asDouble;
        int lines;  // errors logged by the two reads together
    };
    // 9223372036854775808 is one above the largest 64-bit integer, so the integer read gives 0 and
    // logs one error while the double read still works. Infinite, NaN and overflowing text fails
    // both reads, hence two errors. Text that is no number at all gives 0 silently, and 12.7 loses
    // its fraction.
    const Case cases[] = {
        {"1e308", 0, 1e308, 1},
        {"-9223372036854775809", 0, -9223372036854775809.0, 1},
        {"9223372036854775808", 0, 9223372036854775808.0, 1},
        {"9223372036854775807", 9223372036854775807LL, 9223372036854775807.0, 0},
        {"-9223372036854775808", INT64_MIN, -9223372036854775808.0, 0},
        {"12.7", 12, 12.7, 0},
        {"inf", 0, 0, 2},
        {"nan", 0, 0, 2},
        {"1e999", 0, 0, 2},
        {"twelve", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        rc.SetDefaultsAsync({{"N", std::string(c.text)}});
        // Cleared after the default is set and before the reads, so the count covers these two
        // reads alone.
        Engine::LogSink::ClearRecords();
        EXPECT_EQ(rc.GetLong("N"), c.asLong);
        EXPECT_EQ(rc.GetDouble("N"), c.asDouble);
        int lines = 0;
        for (auto& r : Engine::LogSink::Records()) lines += r.level == Engine::LogLevel::Error;
        EXPECT_EQ(lines, c.lines);
        if (c.lines >= 1)
            world.ExpectLogged(Engine::LogLevel::Error, "\"" + std::string(c.text) + "\" is outside the 64-bit range");
        if (c.lines >= 2)
            world.ExpectLogged(Engine::LogLevel::Error, "\"" + std::string(c.text) + "\" is no finite number");
    }
}
