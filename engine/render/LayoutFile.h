#pragma once
// Keeps "layout.json" in the data folder while the game runs: the screen rectangle of every active object
// that draws, in draw order, so that a scripted player (or a person) can find where to point. With a window
// the rectangles are window pixels, origin top left; without one, Engine::Screen pixels, origin lower
// left; the file names its unit. It is rewritten atomically, and only when it changes.
//
//   { "unit": "window", "origin": "top-left", "width": 540, "height": 960,
//     "objects": [ { "path": "Kitchen/Dispensers/Buns", "rect": [x, y, w, h] }, ... ] }
#include <filesystem>
#include <string>

namespace Engine {

class DrawList;

namespace LayoutFile {
inline constexpr const char* kFileName = "layout.json";

// Starts keeping the file (off by default: tests that want it turn it on).
void Enable(bool on = true);
bool Enabled();
std::filesystem::path File();
// The text the file would hold for this draw list.
std::string Describe(const DrawList& list);
// Writes the file when its text changed; the draw phase calls it.
void Update(const DrawList& list);
}  // namespace LayoutFile

}  // namespace Engine
