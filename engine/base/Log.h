#pragma once
// The engine log: stderr and a log file in the data folder. Tests can capture what was logged.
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

struct LogRecord {
    LogLevel level;
    std::string message;
    bool consumed = false;  // a test said it expected this record
};

namespace LogSink {
// Also write to this file (the data folder's log); empty closes it.
void SetFile(const std::string& path);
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
