#pragma once
// The engine log: stderr and a log file in the data folder. Tests can capture what was logged.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace Engine {

enum class LogLevel { Info, Warning, Error, Exception };

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogException(const std::exception& e);
void LogException(std::string_view message);
void LogAt(LogLevel level, std::string_view message);

struct LogRecord {
    LogLevel level;
    std::string message;
};

namespace LogSink {
inline constexpr std::uintmax_t kRotateBytes = 5u * 1024 * 1024;
// Also write to this file (the data folder's log); empty closes it. A file that cannot be opened is said
// once on stderr and the log goes on there. At kRotateBytes the file becomes "<path>.1" (replacing the one
// before) and a new file starts.
void SetFile(const std::string& path);
// For tests: rotate at another size (0: the default).
void SetRotateBytes(std::uintmax_t bytes);
// Echo to stderr (on by default; tests turn info off).
void SetEcho(bool info, bool warnings);
// Every record since the last clear, for tests.
std::vector<LogRecord> Records();
void ClearRecords();
bool Contains(LogLevel level, std::string_view fragment);
}  // namespace LogSink

}  // namespace Engine
