/*
 * Checks the packing of text as Base64 over gzip, one layer at a time and then end to end. Known
 * vectors and round trips cover good input, while damaged cases are fed in at the layer they are
 * meant to upset. Failures are judged by the error's message, which ErrorOf catches and hands back
 * as text, so the wording is part of what is tested. Noise supplies repeatable text long enough to
 * cross buffer edges.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "data/CompressData.h"
#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"

namespace {

// Text that compresses poorly, so the inflated stream spans many 4096-byte buffers.
std::string Noise(std::size_t n) {
    std::string s;
    // A fixed seed gives the same text on every run. The unsigned product wraps at 32 bits, and
    // the letter comes from the upper half, since the low bits of such a generator repeat quickly.
    // The first step gives x = 3554416254; shifted by 16 that is 54236, which 26 divides evenly,
    // so the text starts with 'a'.
    std::uint32_t x = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        s += static_cast<char>('a' + (x >> 16) % 26);
    }
    return s;
}

// Gives the message of a CompressData::Error, or "" when nothing is thrown. The callers search the
// message for a phrase, so a missing error fails them too. An exception of another type passes
// through and fails the test.
std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const CompressData::Error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(CompressData, Base64MatchesTheStandardVectors) {
    // The last row passes its length explicitly because it holds a zero byte. Its first three
    // bytes, ff fe 00, split into the six-bit values 63, 63, 56 and 0, written "//4A", which also
    // covers the slash of the standard alphabet.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00?", 4), "//4APw=="},
    };
    for (const auto& [bytes, encoded] : vectors) {
        EXPECT_EQ(CompressData::ToBase64(bytes), encoded);
        EXPECT_EQ(CompressData::FromBase64(encoded), bytes) << encoded;
    }
    // Text assets end in a newline and may be wrapped.
    EXPECT_EQ(CompressData::FromBase64("Zm9v\r\nYmFy\n"), "foobar");
}

TEST(CompressData, RoundTripsTextOfEverySize) {
    // The sizes sit just under, on and just over one 4096-byte buffer; 50000 needs thirteen
    // buffers, the last one partly filled.
    for (std::size_t n : {0u, 1u, 100u, 4095u, 4096u, 4097u, 50000u}) {
        std::string text = Noise(n);
        EXPECT_EQ(CompressData::UnCompress(CompressData::Compress(text)), text) << n;
    }
    std::string unicode = R"({"name":"Crêpe ☕ 寿司"})";
    EXPECT_EQ(CompressData::UnCompress(CompressData::Compress(unicode)), unicode);
}

TEST(CompressData, CompressedTextIsBase64OfAGzipStream) {
    std::string packed = CompressData::Compress("{}");
    std::string bytes = CompressData::FromBase64(packed);
    // A gzip stream has at least a 10-byte header and an 8-byte trailer. Asserting this first
    // keeps the two signature bytes below within range.
    ASSERT_GE(bytes.size(), 18u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x8b);
    EXPECT_EQ(CompressData::Gunzip(bytes), "{}");
}

TEST(CompressData, DamagedBase64IsRefused) {
    std::string good = CompressData::Compress("{\"a\":1}");
    struct Case {
        std::string text;
        const char* expect;
    };
    // "Zg===" has five characters, so its length is wrong as well, yet the message must speak of
    // padding: the padding fault takes precedence over the length.
    const Case cases[] = {
        {good.substr(0, good.size() - 1), "multiple of 4"},
        {"Zm9v*mFy", "not in the alphabet"},
        {"Zm9v-mFy", "not in the alphabet"},  // the URL-safe alphabet is not ours
        {"Zm9v_mFy", "not in the alphabet"},
        {"Zg==Zm8=", "after padding"},
        {"Zg===", "too much padding"},
        {"Z===", "too much padding"},
        {"Zm8", "multiple of 4"},
    };
    for (const auto& c : cases) {
        std::string msg = ErrorOf([&] { CompressData::UnCompress(c.text); });
        EXPECT_NE(msg.find("damaged Base64"), std::string::npos) << c.text << ": " << msg;
        EXPECT_NE(msg.find(c.expect), std::string::npos) << c.text << ": " << msg;
    }
}

TEST(CompressData, DamagedGzipIsRefused) {
    std::string bytes = CompressData::Gzip(Noise(3000));
    std::string flipped = bytes;
    flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x5a);
    std::string badCrc = bytes;
    // The trailer is a four-byte checksum followed by a four-byte length, so the sixth byte from
    // the end belongs to the checksum. The compressed data stays intact, and only the final
    // comparison can notice.
    badCrc[bytes.size() - 6] = static_cast<char>(badCrc[bytes.size() - 6] ^ 1);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"no data", ""},
        {"plain text", "{\"restaurantsData\":[]}"},
        {"zlib, not gzip", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)},
        {"a byte changed inside", flipped},
        {"wrong checksum", badCrc},
        {"cut short", bytes.substr(0, bytes.size() / 2)},
        {"cut before the trailer", bytes.substr(0, bytes.size() - 4)},
        {"trailing bytes", bytes + "garbage!"},
    };
    for (const auto& c : cases) {
        // Encoding the damaged bytes afresh gives valid Base64, so the refusal has to come from
        // the gzip layer.
        std::string msg = ErrorOf([&] { CompressData::UnCompress(CompressData::ToBase64(c.bytes)); });
        EXPECT_NE(msg.find("damaged gzip stream"), std::string::npos) << c.what << ": " << msg;
    }
}

TEST(CompressData, TextAboveTheCapIsRefused) {
    std::string big(100000, ' ');
    std::string packed = CompressData::Compress(big);  // a few hundred bytes
    EXPECT_LT(packed.size(), 1000u);
    std::string msg = ErrorOf([&] { CompressData::UnCompress(packed, 65536); });
    EXPECT_NE(msg.find("larger than 65536 bytes"), std::string::npos) << msg;
    // The cap is inclusive: a limit of exactly 100000 bytes lets the 100000-byte text through.
    EXPECT_EQ(CompressData::UnCompress(packed, big.size()), big);
}

TEST(CompressData, InflatedTextMustBeUtf8) {
    // C3 opens a two-byte UTF-8 sequence, but 28 is a plain "(" and can't continue it.
    std::string msg = ErrorOf([] { CompressData::UnCompress(CompressData::Compress("{\"a\":\"\xC3\x28\"}")); });
    EXPECT_NE(msg.find("not UTF-8"), std::string::npos) << msg;
    // A byte-order mark before the JSON is dropped.
    EXPECT_EQ(CompressData::UnCompress(CompressData::Compress("\xEF\xBB\xBF{}")), "{}");
}

TEST(CompressData, TryUnCompressLogsTheFailureAndGivesNone) {
    // The world is needed to collect the log, which must carry the caller's label in front of the
    // reason.
    Engine::TestWorld world;
    EXPECT_FALSE(CompressData::TryUnCompress("not base64!", "NewYork_Res2").has_value());
    world.ExpectLogged(Engine::LogLevel::Error, "NewYork_Res2: damaged Base64");
    EXPECT_EQ(CompressData::TryUnCompress(CompressData::Compress("[1]"), "x"), "[1]");
}

TEST(CompressData, CopyToCopiesEveryByte) {
    // Three full buffers and a remainder of 17 bytes, so a copy that drops the short last read
    // would show. The zero byte put in below catches a copy that stops at a string's end.
    std::string text = Noise(3 * CompressData::BufferSize + 17);
    text[5] = '\0';
    std::istringstream in(text);
    std::ostringstream out;
    CompressData::CopyTo(in, out);
    EXPECT_EQ(out.str(), text);

    std::istringstream empty("");
    std::ostringstream none;
    CompressData::CopyTo(empty, none);
    EXPECT_EQ(none.str(), "");
}
