#pragma once
// Keeps a layout file while the game runs, when asked for (panterra --layout-file PATH, a test): the screen
// rectangle of every active object that draws, in draw order, so that a scripted player (or a person) can
// find where to point. With a window the rectangles are window pixels, origin top left; without one,
// Engine::Screen pixels, origin lower left; the file names its unit. It is rewritten atomically, and only
// when it changes, but never flushed to the disk: it is a view for tools, not player data, and a frame must
// not wait for the disk.
//
//   { "unit": "window", "origin": "top-left", "width": 540, "height": 960,
//     "objects": [ { "path": "Kitchen/Dispensers/Buns", "rect": [x, y, w, h],
//                    "parts": [ { "kind": "picture", "rect": [...], "picture": "dough_box_1" } ] }, ... ] }
//
// A part's kind: "picture" (an image with its picture's name), "box" (a picture-less image, plain colour,
// with its "alpha"), "text" (its "text" as shown and its "ink", where the glyphs land with the headless
// metrics), "skeleton" ("picture": "<skeleton>:<animation>") or "particles".
#include <filesystem>
#include <string>

namespace Engine {

class DrawList;

namespace LayoutFile {
inline constexpr const char* kFileName = "layout.json";

// Starts keeping the file at `file` (empty: kFileName in the data folder). Off by default: a run that keeps
// no file builds no draw list for it.
void Enable(std::filesystem::path file = {});
void Disable();
bool Enabled();
std::filesystem::path File();
// The text the file would hold for this draw list.
std::string Describe(const DrawList& list);
// Writes the file when its text changed; the draw phase calls it.
void Update(const DrawList& list);
}  // namespace LayoutFile

}  // namespace Engine
