#include "engine/base/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>

#include "engine/base/StaticReset.h"

namespace Engine {
namespace {
struct LogState {
    std::mutex mutex;
    std::ofstream file;
    std::vector<LogRecord> records;
    bool echoInfo = true;
    bool echoWarnings = true;
};
LogState& State() {
    static LogState s;
    return s;
}
StaticReset reset{[] {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.records.clear();
}};
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Exception: return "exception: ";
    }
    return "";
}
}  // namespace

void LogAt(LogLevel level, std::string_view message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.records.size() > 10000) s.records.erase(s.records.begin(), s.records.begin() + 5000);
    s.records.push_back({level, std::string(message)});
    bool echo = level == LogLevel::Info ? s.echoInfo : s.echoWarnings;
    if (echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    if (s.file.is_open()) {
        s.file << Prefix(level) << message << '\n';
        s.file.flush();
    }
}

void Log(std::string_view message) { LogAt(LogLevel::Info, message); }
void LogWarning(std::string_view message) { LogAt(LogLevel::Warning, message); }
void LogError(std::string_view message) { LogAt(LogLevel::Error, message); }
void LogException(const std::exception& e) { LogAt(LogLevel::Exception, e.what()); }
void LogException(std::string_view message) { LogAt(LogLevel::Exception, message); }

namespace LogSink {
void SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}
void SetEcho(bool info, bool warnings) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echoInfo = info;
    s.echoWarnings = warnings;
}
std::vector<LogRecord> Records() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.records;
}
void ClearRecords() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.records.clear();
}
bool Contains(LogLevel level, std::string_view fragment) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto& r : s.records)
        if (r.level == level && r.message.find(fragment) != std::string::npos) return true;
    return false;
}
}  // namespace LogSink

}  // namespace Engine
