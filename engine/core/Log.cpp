/*
 * Sends each message to three places under one mutex: a list of records in memory, stderr if the
 * level's echo flag is on, and the log file while one is open. The Log functions differ only in
 * the level they pass to LogAt, which does all the writing. The helpers ending in Locked expect
 * the caller to hold the mutex already; it is not recursive, so they must not take it again or log
 * through LogAt.
 */
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/StaticReset.h"

namespace Engine {
namespace {
struct LogState {
    std::mutex mutex;
    std::ofstream file;
    std::string path;
    // Starts from the size found when the file is opened, so text appended by earlier runs counts
    // towards rotation.
    std::uintmax_t fileBytes = 0;
    std::uintmax_t rotateBytes = LogSink::kRotateBytes;
    std::vector<LogRecord> records;
    bool echoInfo = true;
    bool echoWarnings = true;
};
// Built on first use, so code that logs during static initialization finds a ready state.
LogState& State() {
    static LogState s;
    return s;
}
// The open file, its path and the echo flags survive this reset.
StaticReset reset{[] {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.records.clear();
    s.rotateBytes = LogSink::kRotateBytes;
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
// Says once, on stderr, that the file cannot be written; the log goes on there.
void OpenLocked(LogState& s) {
    // Append keeps what is already there; binary keeps '\n' one byte on every platform, as the
    // byte count in LogAt assumes.
    s.file.open(s.path, std::ios::app | std::ios::binary);
    if (!s.file.is_open()) {
        std::fprintf(stderr, "error: the log file '%s' cannot be opened (%s); logging to stderr only\n", s.path.c_str(),
                     std::strerror(errno));
        return;
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(s.path, ec);
    s.fileBytes = ec ? 0 : size;
}

// One previous file is kept: "<log>.1".
void RotateLocked(LogState& s) {
    // Closed first because Windows refuses to rename a file that is held open this way.
    s.file.close();
    std::error_code ec;
    std::filesystem::rename(s.path, s.path + ".1", ec);
    if (ec) {
        std::fprintf(stderr, "error: the log file '%s' cannot be rotated (%s); logging to stderr only\n",
                     s.path.c_str(), ec.message().c_str());
        // The file stays closed, so LogAt skips it until SetFile opens one again.
        return;
    }
    s.fileBytes = 0;
    OpenLocked(s);
}
}  // namespace

void LogAt(LogLevel level, std::string_view message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Bounds the memory used: at 10001 records the oldest 5000 go, leaving 5002 once the new one
    // is added. Dropping them in bulk keeps the costly erase at the front rare.
    if (s.records.size() > 10000) s.records.erase(s.records.begin(), s.records.begin() + 5000);
    s.records.push_back({level, std::string(message)});
    // Errors and exceptions follow the warnings flag too.
    bool echo = level == LogLevel::Info ? s.echoInfo : s.echoWarnings;
    if (echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    if (s.file.is_open()) {
        s.file << Prefix(level) << message << '\n';
        s.file.flush();
        // A five-letter warning adds 9 + 5 + 1 = 15 bytes. The limit is tested after the write, so
        // a file can end up larger than it by part of one message.
        s.fileBytes += std::strlen(Prefix(level)) + message.size() + 1;
        if (s.fileBytes >= s.rotateBytes) RotateLocked(s);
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
    s.path = path;
    s.fileBytes = 0;
    if (!path.empty()) OpenLocked(s);
}
void SetRotateBytes(std::uintmax_t bytes) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.rotateBytes = bytes == 0 ? kRotateBytes : bytes;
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
    // The copy is made while the lock is held, so the caller can walk it while others log.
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
