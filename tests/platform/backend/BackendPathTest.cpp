/*
 * Fixes which texts count as database paths and how they are normalised: one slash at either end
 * is dropped, the empty path is the root, and everything else must split into usable segments. A
 * refusal gives an empty result and an error text.
 */
#include <gtest/gtest.h>

#include "platform/backend/BackendPath.h"

using Platform::Backend::BackendPath;

TEST(BackendPath, AcceptsGameShapedPaths) {
    struct Case {
        const char* text;
        const char* canonical;
        std::size_t depth;
    };
    for (auto c : {Case{"NEW/DATA/vx_0f3a", "NEW/DATA/vx_0f3a", 3}, Case{"ask/1234567/", "ask/1234567", 2},
                   Case{"/leaderboard/99", "leaderboard/99", 2}, Case{"", "", 0}, Case{"/", "", 0},
                   Case{"users/ü-名前 with space", "users/ü-名前 with space", 2}}) {
        std::string err;
        auto p = BackendPath::Parse(c.text, &err);
        ASSERT_TRUE(p) << c.text << ": " << err;
        EXPECT_EQ(p->Text(), c.canonical);
        EXPECT_EQ(p->Segments().size(), c.depth);
    }
}

// Covers empty segments, dots, the characters # $ [ ] and control bytes. A single trailing slash
// is fine, but the two in "ask//" leave an empty segment.
TEST(BackendPath, RefusesSegmentsThatCouldAddressAnotherNode) {
    // Ids built into paths come from outside (friends' ids, cloud data): none of these may pass.
    for (const char* bad : {"a//b", "ask//", "//", "leaderboard/../NEW/DATA/x", "leaderboard/.", "a/./b", "a.b", "a/#x",
                            "a/$x", "a/[0]", "a/x]", "a/\x01", "a/tab\there", "a/\x7f"}) {
        std::string err;
        EXPECT_FALSE(BackendPath::Parse(bad, &err)) << bad;
        EXPECT_NE(err.find("bad path"), std::string::npos) << bad;
    }
    // The limit is inclusive: kMaxKeyBytes passes and one byte more fails.
    EXPECT_FALSE(BackendPath::Parse(std::string(BackendPath::kMaxKeyBytes + 1, 'k')));
    EXPECT_TRUE(BackendPath::Parse(std::string(BackendPath::kMaxKeyBytes, 'k')));
    std::string deep;
    // The <= makes kMaxDepth + 1 segments, one too many.
    for (std::size_t i = 0; i <= BackendPath::kMaxDepth; ++i) deep += "d/";
    EXPECT_FALSE(BackendPath::Parse(deep));
}

// Nearest the root first, without the root or the path itself, so a single segment has none.
TEST(BackendPath, Ancestors) {
    auto p = BackendPath::Parse("a/b/c");
    EXPECT_EQ(p->AncestorTexts(), (std::vector<std::string>{"a", "a/b"}));
    EXPECT_TRUE(BackendPath::Parse("a")->AncestorTexts().empty());
}
