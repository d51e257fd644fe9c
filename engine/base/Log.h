#pragma once
// The engine log: stderr and a log file in the data folder. Tests can capture what was logged.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error, Exception };

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogException(const std::exception& e);
void LogException(std::string_view message);
void LogAt(LogLevel level, std::string_view message);

// Outside text (a file's bytes, a remote value) as a log line quotes it: in double quotes, at most
// `maxChars` bytes of it, quotes, backslashes, control and non-ASCII bytes escaped, and its full size
// said when it was cut.
std::string Quote(std::string_view outside, std::size_t maxChars = 200);

struct LogRecord {
    LogLevel level;
    std::string message;
    bool consumed = false;  // a test said it expected this record
};

namespace LogSink {
inline constexpr std::uintmax_t kRotateBytes = 5u * 1024 * 1024;
// A longer message is cut to this many bytes (and says how many were left out).
inline constexpr std::size_t kMaxMessageBytes = 8192;
// Also write to this file (the data folder's log); empty closes it. A file that cannot be opened is said
// once on stderr and the log goes on there. At kRotateBytes the file becomes "<path>.1" (replacing the one
// before) and a new file starts.
void SetFile(const std::string& path);
// For tests: rotate at another size (0: the default).
void SetRotateBytes(std::uintmax_t bytes);
// Echo to stderr (all on by default; tests keep errors and exceptions on and turn the rest off).
void SetEcho(bool info, bool warnings, bool errors = true);
// Every record since the last clear, for tests. Errors and exceptions are never trimmed away, so a test
// that logs much still sees each of them.
std::vector<LogRecord> Records();
// Empties Records(); errors and exceptions not yet consumed are kept aside for Consume and
// UnconsumedErrors, so clearing never hides a failure from a test world's check.
void ClearRecords();
// Forgets everything, kept-aside errors too (a new test world).
void Reset();
bool Contains(LogLevel level, std::string_view fragment);
// Marks the oldest unconsumed record of this level holding `fragment` as consumed; false when none.
bool Consume(LogLevel level, std::string_view fragment);
// Marks every unconsumed record of this level whose text matches as consumed; how many there were.
std::size_t ConsumeAll(LogLevel level, const std::function<bool(std::string_view)>& match);
// Errors and exceptions nobody consumed, oldest first.
std::vector<LogRecord> UnconsumedErrors();
}  // namespace LogSink

}  // namespace Engine
