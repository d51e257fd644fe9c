/*
 * Checks the lookup that picks one entry from a nine-entry table by two levels, each counted from
 * 1. A valid pair returns a pointer to the entry, and a pair outside the grid returns null and
 * logs an error naming the owner and both levels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"
#include "kitchen/LevelTable.h"

namespace {

using Brasswick::Panterra::Core::AtGrid;

// The table is stored row by row: levels 3 and 2 give index (3 - 1) * 3 + (2 - 1) = 7, which is
// "c2". Zero and four are tried as well, since they lie just outside the range.
TEST(LevelTable, AGridLookUpReadsRowsByOneLevelAndColumnsByTheOtherAndRefusesWhatLiesOutside) {
    Engine::TestWorld world;
    const std::vector<std::string> grid = {"a1", "a2", "a3", "b1", "b2", "b3", "c1", "c2", "c3"};
    struct Case {
        int row, column;
        const char* expected;  // null: refused
    };
    for (const Case& c : {Case{1, 1, "a1"}, Case{3, 2, "c2"}, Case{2, 1, "b1"}, Case{3, 3, "c3"}, Case{0, 1, nullptr},
                          Case{4, 1, nullptr}, Case{1, 0, nullptr}, Case{2, 4, nullptr}}) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        const std::string* got = AtGrid(grid, c.row, c.column, "Owner", "grid");
        if (c.expected) {
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(*got, c.expected);
        } else {
            EXPECT_EQ(got, nullptr);
            world.ExpectLogged(Engine::LogLevel::Error, "'Owner': levels " + std::to_string(c.row) + " and " +
                                                            std::to_string(c.column) + " are outside the 3 x 3 grid");
        }
    }
    const std::vector<std::string> shortGrid = {"a1", "a2", "a3"};
    EXPECT_EQ(AtGrid(shortGrid, 1, 1, "Owner", "short"), nullptr) << "fewer than nine entries is no grid";
    world.ExpectLogged(Engine::LogLevel::Error, "'short' (3 entries)");
    // An empty table is treated as not provided: the result is null, but no error is expected,
    // unlike with the short table above.
    EXPECT_EQ(AtGrid(std::vector<std::string>{}, 1, 1, "Owner", "none"), nullptr) << "an empty grid says nothing";
}

}  // namespace
