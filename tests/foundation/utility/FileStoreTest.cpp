/*
 * Pins down the byte format of FileStore and what it does with files that are missing, damaged or
 * impossible to write. Encode and Decode are checked on strings in memory first; the later tests
 * go through WriteText, ReadText, Exists and Delete in the data folder of a TestWorld. Failures
 * come back as false or an empty optional, and the log tells a damaged file from an absent one.
 * Log records accumulate, so they are cleared before a check that counts them or expects none.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"
#include "foundation/utility/FileStore.h"

namespace Store = VeloraModule::Utility::FileStore;
using Engine::LogLevel;
using Engine::LogSink::Contains;

namespace {

// Builds the string one byte at a time, so zero bytes stay in it; a conversion from a C string
// would stop at the first one.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

// The fallback text makes an absent file fail a comparison visibly instead of looking like an
// empty file.
std::string ReadAll(const std::filesystem::path& p) { return Engine::Assets::ReadFile(p).value_or("<missing>"); }

// Goes around the store to plant arbitrary content. Binary mode keeps the bytes unchanged, and the
// temporary stream closes at the end of its statement, so the file is complete on return.
void WriteRaw(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace

TEST(FileStore, EmptyBracesMakeTheTwentySixByteFile) {
    // Adds up to 17 header bytes, then 1 type byte, 4 id bytes, 1 length byte and 2 text bytes,
    // then 1 end byte: 26.
    const std::string expected = Bytes({0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0,  // header
                                        0x06, 1, 0, 0, 0, 2,    '{',  '}',                                 // string
                                        0x0B});
    EXPECT_EQ(Store::Encode("{}"), expected);
    ASSERT_EQ(expected.size(), 26u);

    Engine::TestWorld world;
    const std::string folder = (world.dataDir() / "new" / "folder").string();
    // Makes sure that WriteText itself has to create both missing folder levels.
    ASSERT_FALSE(std::filesystem::exists(folder));
    ASSERT_TRUE(Store::WriteText(folder, "sound", "{}"));
    EXPECT_EQ(Store::PathOf(folder, "sound"), folder + "/sound.zq");
    EXPECT_EQ(ReadAll(folder + "/sound.zq"), expected);
    EXPECT_TRUE(Store::Exists(folder, "sound"));
    EXPECT_EQ(Store::ReadText(folder, "sound"), std::optional<std::string>("{}"));
    // Nothing but the item is left in the folder (the temporary file was renamed).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

// Each prefix byte carries seven bits, lowest group first, with the high bit set when more follow.
// For 300 = 2 * 128 + 44 the first byte is 44 + 0x80 = 0xAC and the second is 2. The cases sit on
// both sides of 128 and 16384, where the prefix gains a byte.
TEST(FileStore, LengthPrefixGrowsBySevenBitGroups) {
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    const Case cases[] = {{0, Bytes({0x00})},
                          // clang-format off
                          {127, Bytes({0x7F})},
                          {128, Bytes({0x80, 0x01})},
                          {300, Bytes({0xAC, 0x02})},
                          {16383, Bytes({0xFF, 0x7F})},
                          // clang-format on
                          {16384, Bytes({0x80, 0x80, 0x01})}};
    for (const auto& c : cases) {
        std::string text(c.length, 'x');
        std::string enc = Store::Encode(text);
        // The prefix starts at 22, after the 17 header bytes, the type byte and the 4 id bytes.
        EXPECT_EQ(enc.substr(22, c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(enc.size(), 17 + 1 + 4 + c.prefix.size() + c.length + 1) << c.length;
        EXPECT_EQ(Store::Decode(enc), std::optional<std::string>(text)) << c.length;
    }
    // Characters of two and four bytes must survive the round trip unchanged.
    const std::string utf8 = "{\"name\":\"Crème brûlée 🍮\"}";
    EXPECT_EQ(Store::Decode(Store::Encode(utf8)), std::optional<std::string>(utf8));
}

TEST(FileStore, ForeignOrDamagedBytesAreRefused) {
    // The text is 7 bytes long, so the prefix is the single byte 0x07 at offset 22 and the whole
    // string has 31 bytes.
    const std::string good = Store::Encode("{\"a\":1}");
    // Changes one byte in a copy, so such a row differs from the accepted bytes in a single place.
    auto with = [&](std::size_t at, int byte) {
        std::string b = good;
        b[at] = static_cast<char>(byte);
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // A length of 0x7E runs past the data, while 0x06 leaves the closing brace where the end
    // record belongs. The last row's prefix decodes to 4 * 7 + 4 = 32 set bits, more than a signed
    // 32-bit length can hold.
    const Case cases[] = {
        // clang-format off
        {"empty", ""},
        {"text file", "{\"a\":1}"},
        {"header record type", with(0, 0x01)},
        {"root id", with(1, 2)},
        {"header id", with(5, 0)},
        {"major version", with(9, 2)},
        {"minor version", with(13, 1)},
        {"not a string record", with(17, 0x05)},
        {"object id", with(18, 7)},
        {"length beyond the end", with(22, 0x7E)},
        {"length short of the end", with(22, 0x06)},
        {"no message end", with(good.size() - 1, 0x0A)},
        {"cut in the text", good.substr(0, good.size() - 3)},
        {"cut before the end record", good.substr(0, good.size() - 1)},
        {"trailing bytes", good + "x"},
        {"six-byte length prefix", good.substr(0, 22) + Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}) + "\x0B"},
        {"length over 31 bits", good.substr(0, 22) + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}) + "\x0B"},
        // clang-format on
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so a reason left by an earlier row cannot satisfy this one.
        std::string why;
        EXPECT_FALSE(Store::Decode(c.bytes, &why).has_value()) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // The control: the unchanged bytes decode, so the refusals above come from the changes.
    EXPECT_TRUE(Store::Decode(good).has_value());
}

TEST(FileStore, ADamagedFileIsReportedAndSetAsideUntouched) {
    Engine::TestWorld world;
    const std::string folder = world.dataDir().string();
    const std::string good = Store::Encode("{\"volumeSe\":0.25}");
    const std::string cut = good.substr(0, good.size() - 4);
    WriteRaw(folder + "/cut.zq", cut);
    // Reading has a side effect here: the refused file is renamed, which is why Exists is false
    // afterwards.
    EXPECT_FALSE(Store::ReadText(folder, "cut").has_value());
    world.ExpectLogged(LogLevel::Error, "cut.zq");
    // Out of the way of the next save, as it was.
    EXPECT_FALSE(Store::Exists(folder, "cut"));
    EXPECT_EQ(ReadAll(folder + "/cut.zq.damaged-1"), cut);
    ASSERT_TRUE(Store::WriteText(folder, "cut", "{}"));
    // The new save under the same name must leave the set-aside copy alone.
    EXPECT_EQ(ReadAll(folder + "/cut.zq.damaged-1"), cut);

    // Too big to be ours: refused without being read in.
    {
        // Begins with valid bytes and then seeks far ahead, so one more byte makes the file 16 MiB
        // + 2 bytes long. The enclosing block closes the stream before the file is read.
        std::ofstream big(folder + "/big.zq", std::ios::binary);
        big << good;
        big.seekp(16 * 1024 * 1024 + 1);
        big << 'x';
    }
    Engine::LogSink::ClearRecords();
    EXPECT_FALSE(Store::ReadText(folder, "big").has_value());
    world.ExpectLogged(LogLevel::Error, "too big");

    // A missing file is no error.
    Engine::LogSink::ClearRecords();
    EXPECT_FALSE(Store::ReadText(folder, "absent").has_value());
    EXPECT_TRUE(Engine::LogSink::Records().empty());
}

TEST(FileStore, ReplacingKeepsOneFileAndDeleteLogsOnlyWhenThereWasOne) {
    Engine::TestWorld world;
    const std::string folder = world.dataDir().string() + "/store";
    ASSERT_TRUE(Store::WriteText(folder, "Item", "{\"v\":1}"));
    // The second text is longer, and reading back exactly it shows that the old content was
    // replaced, not appended to.
    ASSERT_TRUE(Store::WriteText(folder, "Item", "{\"v\":22}"));
    EXPECT_EQ(Store::ReadText(folder, "Item"), std::optional<std::string>("{\"v\":22}"));

    Engine::LogSink::ClearRecords();
    Store::Delete(folder, "Item");
    EXPECT_FALSE(Store::Exists(folder, "Item"));
    auto records = Engine::LogSink::Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, LogLevel::Warning);
    // Compared in full, so the wording and the double space are fixed by this test.
    EXPECT_EQ(records[0].message, "File  " + folder + "/Item.zq Deleted Successful!");

    Engine::LogSink::ClearRecords();
    // Deleting what is already gone is allowed and leaves no record.
    Store::Delete(folder, "Item");
    EXPECT_TRUE(Engine::LogSink::Records().empty());
}

TEST(FileStore, AWriteThatCannotHappenIsReportedAndLosesNothing) {
    Engine::TestWorld world;
    const std::string folder = world.dataDir().string();
    ASSERT_TRUE(Store::WriteText(folder, "keep", "{\"v\":1}"));
    // A folder where the file should go: the rename fails, the old content stays.
    std::filesystem::create_directories(folder + "/blocked.zq");
    EXPECT_FALSE(Store::WriteText(folder, "blocked", "{}"));
    world.ExpectLogged(LogLevel::Error, "blocked.zq");
    // A file where the folder should be.
    EXPECT_FALSE(Store::WriteText(folder + "/keep.zq", "x", "{}"));
    world.ExpectLogged(LogLevel::Error, "cannot create the folder");
    // keep.zq was used as a folder name above and still holds its first content.
    EXPECT_EQ(Store::ReadText(folder, "keep"), std::optional<std::string>("{\"v\":1}"));
}
