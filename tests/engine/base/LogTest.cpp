/*
 * Checks that Quote escapes and shortens outside text and that the log bounds each message, in its
 * records and in its file. The same 50 MB value is logged once quoted and once raw, so both bounds
 * are exercised.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

TEST(Log, OutsideTextIsQuotedShortAndEscapedAndNoMessageOutgrowsItsBound) {
    struct Case {
        std::string outside;
        std::string quoted;
    };
    // The explicit length 8 keeps the embedded zero byte from ending the third string early.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
        {std::string("a\nb\0c\x7f\xc3\xa9", 8), "\"a\\x0ab\\x00c\\x7f\\xc3\\xa9\""},
        {std::string(250, 'x'), "\"" + std::string(200, 'x') + "\"... (250 bytes)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Quote(c.outside), c.quoted);

    TestWorld world;
    const auto file = world.dataDir() / "panterra.log";
    LogSink::SetFile(file.string());
    const std::string value(50u << 20, 'v');  // a 50 MB remote value
    LogWarning("remote value " + Quote(value) + " ignored");
    // Quoting leaves 243 bytes here: 200 of the value plus the quotes, the byte count and the
    // surrounding words.
    EXPECT_LT(LogSink::Records().back().message.size(), 300u);
    LogWarning("raw " + value);
    const std::string cut = LogSink::Records().back().message;
    // The suffix counts only by its length, so any eight-digit remainder gives the same sum.
    EXPECT_EQ(cut.size(), LogSink::kMaxMessageBytes + std::string("... (52428796 more bytes not shown)").size());
    EXPECT_NE(cut.find("more bytes not shown"), std::string::npos);
    LogSink::SetFile("");
    EXPECT_LT(std::filesystem::file_size(file), 10000u) << "the file keeps its bound too";
    LogSink::ConsumeAll(LogLevel::Warning, [](std::string_view) { return true; });
}
