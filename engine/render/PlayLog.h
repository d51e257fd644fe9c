#pragma once
// The game's event log: one JSON line per game event in the data folder's "play-log.jsonl", with the frame
// it happened in: {"frame":12,"event":"tap","object":"Kitchen/Dispensers/Buns"}. Made anew at the first
// event of a run (a test world's reset starts a new one). Lines are written in batches, whole lines only:
// at the end of a frame once 15 frames have passed since the last write, when the app quits or pauses, at
// Flush, at File, at a world's reset and at exit. A run that is killed keeps what was written until then.
// Scripted players and the screenshot option read it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

struct PlayLogField {
    std::string name;
    std::variant<std::string, std::int64_t, double, bool> value;

    PlayLogField(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    PlayLogField(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    PlayLogField(std::string n, int v) : name(std::move(n)), value(static_cast<std::int64_t>(v)) {}
    PlayLogField(std::string n, std::int64_t v) : name(std::move(n)), value(v) {}
    PlayLogField(std::string n, float v) : name(std::move(n)), value(static_cast<double>(v)) {}
    PlayLogField(std::string n, double v) : name(std::move(n)), value(v) {}
    PlayLogField(std::string n, bool v) : name(std::move(n)), value(v) {}
};

namespace PlayLog {
inline constexpr const char* kFileName = "play-log.jsonl";

// Appends one event (a failure to write is logged once and the game goes on).
void Write(std::string_view event, std::initializer_list<PlayLogField> fields = {});
// Writes the lines still held (the level's end calls it, so that its events are on disk at once).
void Flush();
// The file of this run (in the data folder), with every event written so far in it.
std::filesystem::path File();
// Called after each event is written (the screenshot option waits for one); one listener.
void SetListener(std::function<void(std::string_view event)> listener);
}  // namespace PlayLog

}  // namespace Engine
