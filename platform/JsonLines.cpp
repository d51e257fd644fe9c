#include "platform/JsonLines.h"

#include <fstream>
#include <mutex>
#include <set>

#include "engine/base/Json.h"
#include "engine/base/Log.h"

namespace Platform {

void AppendJsonLine(const std::filesystem::path& file, const Engine::Json& line) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app);
    if (out) out << Engine::JsonText(line) << '\n';
    if (!out && reported.insert(file.string()).second) Engine::LogError("cannot append to " + file.string());
}

}  // namespace Platform
