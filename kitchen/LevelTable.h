#pragma once
// Per-level tables are indexed by level - 1. A level outside a table that has entries is a data fault: it
// is logged with the object and the table named, and the caller keeps what it had. An empty table means
// the scene gives no such picture, and answers nothing without a word.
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

}  // namespace Brasswick::Panterra::Core
