#include "kitchen/LevelTable.h"

#include <fmt/format.h>

#include "engine/base/Log.h"

namespace Brasswick::Panterra::Core {

void ReportLevelOutOfRange(std::string_view owner, std::string_view table, int level, std::size_t size) {
    Engine::LogError(fmt::format("'{}': level {} is outside '{}' ({} entries)", owner, level, table, size));
}

}  // namespace Brasswick::Panterra::Core
