#pragma once
// Per-level tables are indexed by level - 1. A level outside a table that has entries is a data fault: it
// is logged with the object and the table named, and the caller keeps what it had. An empty table means
// the scene gives no such picture, and answers nothing without a word.
#include <cstddef>
#include <string_view>
#include <vector>

namespace Brasswick::Panterra::Core {

void ReportLevelOutOfRange(std::string_view owner, std::string_view table, int level, std::size_t size);

template <class T>
const T* AtLevel(const std::vector<T>& table, int level, std::string_view owner, std::string_view tableName) {
    if (level >= 1 && static_cast<std::size_t>(level) <= table.size())
        return &table[static_cast<std::size_t>(level - 1)];
    if (!table.empty()) ReportLevelOutOfRange(owner, tableName, level, table.size());
    return nullptr;
}

void ReportGridOutOfRange(std::string_view owner, std::string_view table, int row, int column, std::size_t size);

// A 3 x 3 table of pictures kept flat: rows by one level, columns by another, entry (row - 1) * 3 +
// (column - 1). A grid of fewer than nine entries, or a level outside 1..3, is a data fault, logged like
// AtLevel's; an empty grid answers nothing without a word.
template <class T>
const T* AtGrid(const std::vector<T>& grid, int row, int column, std::string_view owner, std::string_view tableName) {
    constexpr int kSide = 3;
    if (grid.empty()) return nullptr;
    if (grid.size() < static_cast<std::size_t>(kSide * kSide) || row < 1 || row > kSide || column < 1 ||
        column > kSide) {
        ReportGridOutOfRange(owner, tableName, row, column, grid.size());
        return nullptr;
    }
    return &grid[static_cast<std::size_t>((row - 1) * kSide + (column - 1))];
}

}  // namespace Brasswick::Panterra::Core
