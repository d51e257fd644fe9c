/*
 * Writes the error lines for the header's table look-ups, kept out of the templates so that the
 * header needs no logging or formatting includes.
 */
#include "kitchen/LevelTable.h"

#include <fmt/format.h>

#include "engine/base/Log.h"

namespace Brasswick::Panterra::Core {

void ReportLevelOutOfRange(std::string_view owner, std::string_view table, int level, std::size_t size) {
    Engine::LogError(fmt::format("'{}': level {} is outside '{}' ({} entries)", owner, level, table, size));
}

// Also reached with both levels in range when the grid is short, as with row 2 and column 3
// against 6 entries.
void ReportGridOutOfRange(std::string_view owner, std::string_view table, int row, int column, std::size_t size) {
    Engine::LogError(fmt::format("'{}': levels {} and {} are outside the 3 x 3 grid '{}' ({} entries)", owner, row,
                                 column, table, size));
}

}  // namespace Brasswick::Panterra::Core
