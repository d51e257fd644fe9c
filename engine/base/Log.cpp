/*
 * Each message is capped in length, kept in memory as a record, echoed to stderr if its level is
 * switched on, and appended to a log file that is rotated by size. One process-wide state behind a
 * single mutex holds the records, the file and the switches, and every public call that touches it
 * locks it first. The record queries let tests look for messages and mark expected ones as
 * consumed. Errors nobody consumed outlive a clear by moving to a second list, which is searched
 * before the current records.
 */
#include "engine/base/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/base/Files.h"
#include "engine/base/StaticReset.h"

namespace Engine {
namespace {
struct LogState {
    std::mutex mutex;
    // -1 means no file is open; LogAt then skips the file part entirely.
    int fd = -1;  // the log file, opened never through a link
    std::string path;
    // Counted up with each line, so the size is asked of the file system only on opening.
    std::uintmax_t fileBytes = 0;
    std::uintmax_t rotateBytes = LogSink::kRotateBytes;
    std::vector<LogRecord> records;
    std::vector<LogRecord> held;  // unconsumed errors a clear took out of `records`, older than them
    bool echoInfo = true;
    bool echoWarnings = true;
    bool echoErrors = true;
};
// Groups the two levels for trimming and clearing only; Contains and Consume compare the exact
// level, so a search for Error does not find an Exception.
bool IsError(LogLevel l) { return l == LogLevel::Error || l == LogLevel::Exception; }
LogState& State() {
    // Built on first use, so logging works even from another file's static initialiser.
    static LogState s;
    return s;
}
// Leaves the open file, its path and the echo switches as they are.
StaticReset reset{[] {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.records.clear();
    s.held.clear();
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
// The helpers ending in Locked expect the caller to hold the mutex. They report their own trouble
// with fprintf, because LogAt would lock the same non-recursive mutex again.
void CloseLocked(LogState& s) {
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
}
// Says once, on stderr, that the file cannot be written; the log goes on there.
void OpenLocked(LogState& s) {
    std::string why;
    s.fd = Files::OpenForWriting(s.path, Files::OpenMode::Append, Files::kShared, &why);
    if (s.fd < 0) {
        std::fprintf(stderr, "error: the log file cannot be opened (%s); logging to stderr only\n", why.c_str());
        return;
    }
    // Appending continues an existing file, so its size counts towards rotation: with the 5 MiB
    // default, a 4 MiB file left by an earlier run rotates after about 1 MiB more.
    std::error_code ec;
    auto size = std::filesystem::file_size(s.path, ec);
    s.fileBytes = ec ? 0 : size;
}

void WriteLocked(LogState& s, const std::string& line) {
    const char* p = line.data();
    std::size_t left = line.size();
    // write may take only part of the line, so the loop goes on from where it stopped; a signal
    // interruption is simply retried.
    while (left > 0) {
        const ssize_t n = ::write(s.fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk: the line is lost, the game goes on
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// One previous file is kept: "<log>.1".
void RotateLocked(LogState& s) {
    CloseLocked(s);
    std::error_code ec;
    // Replaces an older ".1". If it fails, fd stays -1 after the close above, and no more goes to
    // the file until SetFile is called again.
    std::filesystem::rename(s.path, s.path + ".1", ec);
    if (ec) {
        std::fprintf(stderr, "error: the log file '%s' cannot be rotated (%s); logging to stderr only\n",
                     s.path.c_str(), ec.message().c_str());
        return;
    }
    s.fileBytes = 0;
    OpenLocked(s);
}
}  // namespace

void LogAt(LogLevel level, std::string_view message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.records.size() > 10000) {
        // Drop the older half of the chatter; errors stay, so no failure is lost to a busy log.
        std::size_t drop = 5000;
        // Walks from the oldest record on. With 10001 records of which 9000 are errors, all 1001
        // others go and 9000 remain; with 3000 errors, 5000 of the 7001 others go and 5001 remain.
        std::erase_if(s.records, [&drop](const LogRecord& r) {
            if (drop == 0 || IsError(r.level)) return false;
            --drop;
            return true;
        });
        // A log of nothing but errors still has a bound; the test fails on the first of them anyway.
        if (s.records.size() > 10000) s.records.erase(s.records.begin(), s.records.begin() + 5000);
    }
    // A message that quotes outside text whole (a huge value, raw file bytes) is cut: the log keeps its
    // size rule and the terminal its sanity.
    std::string cut;
    if (message.size() > LogSink::kMaxMessageBytes) {
        // The 48 spare bytes hold the note: 5 characters before the number, up to 20 digits and 22
        // after it.
        cut.reserve(LogSink::kMaxMessageBytes + 48);
        cut.append(message.data(), LogSink::kMaxMessageBytes);
        cut.append("... (");
        cut.append(std::to_string(message.size() - LogSink::kMaxMessageBytes));
        cut.append(" more bytes not shown)");
        // The view now points into `cut`, which is therefore declared outside this block to
        // outlive it.
        message = cut;
    }
    s.records.push_back({level, std::string(message)});
    bool echo = level == LogLevel::Info ? s.echoInfo : level == LogLevel::Warning ? s.echoWarnings : s.echoErrors;
    // A string_view need not end in a null byte, hence the explicit length; the cut above keeps it
    // well within int.
    if (echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    if (s.fd >= 0) {
        std::string line = Prefix(level);
        line.append(message);
        line += '\n';
        WriteLocked(s, line);
        s.fileBytes += line.size();
        // Checked after writing, so a line is never split between two files and the old one may
        // pass the limit by part of a line.
        if (s.fileBytes >= s.rotateBytes) RotateLocked(s);
    }
}

std::string Quote(std::string_view outside, std::size_t maxChars) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    // The limit counts input bytes; escaping can make the result up to four times as long.
    const std::size_t shown = std::min(outside.size(), maxChars);
    for (std::size_t i = 0; i < shown; ++i) {
        // Unsigned, so that bytes from 0x80 up compare as large values and give valid indexes into
        // `hex`; a newline (0x0a) becomes \x0a.
        const unsigned char c = static_cast<unsigned char>(outside[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    // Gives the full size, not the remainder as LogAt does: 300 bytes with a limit of 200 end in
    // "... (300 bytes)".
    if (shown < outside.size()) out += "... (" + std::to_string(outside.size()) + " bytes)";
    return out;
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
    CloseLocked(s);
    s.path = path;
    s.fileBytes = 0;
    if (!path.empty()) OpenLocked(s);
}
void SetRotateBytes(std::uintmax_t bytes) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Takes effect with the next line written, since only LogAt compares the sizes.
    s.rotateBytes = bytes == 0 ? kRotateBytes : bytes;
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
    // A copy, so the caller can go through it without the lock while others log.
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
    // Looks at the current records only, consumed ones included; an error set aside by
    // ClearRecords is no longer found here, though Consume still finds it.
    for (auto& r : s.records)
        if (r.level == level && r.message.find(fragment) != std::string::npos) return true;
    return false;
}
bool Consume(LogLevel level, std::string_view fragment) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Held errors are older than anything in `records`, so this order makes the first match the
    // oldest.
    for (auto* list : {&s.held, &s.records})
        for (auto& r : *list)
            if (!r.consumed && r.level == level && r.message.find(fragment) != std::string::npos) {
                r.consumed = true;
                return true;
            }
    return false;
}
// `match` runs with the mutex held, so it must not log or call back into LogSink, or it would
// deadlock.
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
    // Copies without marking anything, so asking twice gives the same answer until something is
    // consumed or logged.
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
