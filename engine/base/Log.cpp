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
    std::vector<LogRecord> held;  // unconsumed errors a clear took out of `records`, older than them
    bool echoInfo = true;
    bool echoWarnings = true;
    bool echoErrors = true;
};
bool IsError(LogLevel l) { return l == LogLevel::Error || l == LogLevel::Exception; }
LogState& State() {
    static LogState s;
    return s;
}
StaticReset reset{[] {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.records.clear();
    s.held.clear();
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
    if (s.records.size() > 10000) {
        // Drop the older half of the chatter; errors stay, so no failure is lost to a busy log.
        std::size_t drop = 5000;
        std::erase_if(s.records, [&drop](const LogRecord& r) {
            if (drop == 0 || IsError(r.level)) return false;
            --drop;
            return true;
        });
        // A log of nothing but errors still has a bound; the test fails on the first of them anyway.
        if (s.records.size() > 10000) s.records.erase(s.records.begin(), s.records.begin() + 5000);
    }
    s.records.push_back({level, std::string(message)});
    bool echo = level == LogLevel::Info ? s.echoInfo : level == LogLevel::Warning ? s.echoWarnings : s.echoErrors;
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
void SetEcho(bool info, bool warnings, bool errors) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echoInfo = info;
    s.echoWarnings = warnings;
    s.echoErrors = errors;
}
std::vector<LogRecord> Records() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.records;
}
void ClearRecords() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // A clear must not hide a failure: unconsumed errors stay for Consume and the end-of-test check.
    for (auto& r : s.records)
        if (!r.consumed && IsError(r.level)) s.held.push_back(std::move(r));
    s.records.clear();
}
bool Contains(LogLevel level, std::string_view fragment) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto& r : s.records)
        if (r.level == level && r.message.find(fragment) != std::string::npos) return true;
    return false;
}
bool Consume(LogLevel level, std::string_view fragment) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto* list : {&s.held, &s.records})
        for (auto& r : *list)
            if (!r.consumed && r.level == level && r.message.find(fragment) != std::string::npos) {
                r.consumed = true;
                return true;
            }
    return false;
}
std::size_t ConsumeAll(LogLevel level, const std::function<bool(std::string_view)>& match) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::size_t n = 0;
    for (auto* list : {&s.held, &s.records})
        for (auto& r : *list)
            if (!r.consumed && r.level == level && match(r.message)) {
                r.consumed = true;
                ++n;
            }
    return n;
}
std::vector<LogRecord> UnconsumedErrors() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<LogRecord> out;
    for (auto* list : {&s.held, &s.records})
        for (auto& r : *list)
            if (!r.consumed && IsError(r.level)) out.push_back(r);
    return out;
}
void Reset() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.records.clear();
    s.held.clear();
}
}  // namespace LogSink

}  // namespace Engine
