/*
 * Turns a frame's draw list into a JSON text of what is drawn where, and keeps a file in step with
 * it while enabled. Update calls Describe, compares the result with the last text written and
 * replaces the file only on a difference. Describe folds the list's items into one entry per
 * object, while PartJson and TextInk work out the single parts. When the backend has a window,
 * rectangles go through its letterbox; otherwise they stay in screen pixels.
 */
#include "engine/render/LayoutFile.h"

#include <cmath>
#include <map>
#include <optional>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Application.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycast.h"

namespace Engine::LayoutFile {
namespace {

struct State {
    bool enabled = false;
    std::filesystem::path file;  // empty: the data folder's
    std::string written;
    // Set at the first failed write, so that the retries of later frames stay silent.
    bool failed = false;
};
State& S() {
    static State s;
    return s;
}
StaticReset reset{[] { S() = State{}; }};

Json RectJson(Rect r) {
    // Whole pixels, so a movement that rounds to the same numbers does not rewrite the file.
    return Json::array({std::lround(r.x), std::lround(r.y), std::lround(r.width), std::lround(r.height)});
}

// The smallest rectangle around both: {0, 0, 10, 10} and {5, -5, 10, 10} give {0, -5, 15, 15}.
Rect Union(Rect a, Rect b) {
    float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
    float x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

const char* KindName(const DrawItem& item) {
    switch (item.kind) {
        case DrawKind::Image: return item.name.empty() ? "box" : "picture";
        case DrawKind::Text: return "text";
        case DrawKind::Skeleton: return "skeleton";
        case DrawKind::Particles: return "particles";
    }
    return "picture";
}

// Where a text's glyphs land (headless metrics: the widest a font draws them), in screen pixels; empty
// when it has none.
std::optional<Rect> TextInk(const DrawItem& item) {
    const auto* text = item.object->GetComponent<Text>();
    if (!text) return std::nullopt;
    const Rect local = UiRaycast::GraphicRect(*text);
    // The division below needs both sides above zero.
    if (local.width <= 0 || local.height <= 0) return std::nullopt;
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& c : text->characterInfo()) {
        if (c.box.width <= 0 || c.character == " ") continue;
        x0 = any ? std::min(x0, c.box.xMin()) : c.box.xMin();
        y0 = any ? std::min(y0, c.box.yMin()) : c.box.yMin();
        x1 = any ? std::max(x1, c.box.xMax()) : c.box.xMax();
        y1 = any ? std::max(y1, c.box.yMax()) : c.box.yMax();
        any = true;
    }
    if (!any) return std::nullopt;
    // Character boxes are in the text's local space, whose origin need not be the rectangle's
    // corner, so local.x comes off first. With a local width of 200 drawn 100 wide, sx is 0.5 and
    // a glyph 20 units in starts 10 pixels from the left edge.
    const float sx = item.bounds.width / local.width, sy = item.bounds.height / local.height;
    return Rect{item.bounds.x + (x0 - local.x) * sx, item.bounds.y + (y0 - local.y) * sy, (x1 - x0) * sx,
                (y1 - y0) * sy};
}

// One drawing part of an object: what kind, its rectangle, and the picture or the text it shows.
Json PartJson(const DrawItem& item, const std::optional<Letterbox>& window) {
    auto place = [&](Rect r) { return RectJson(window ? window->ScreenToWindow(r) : r); };
    Json part = {{"kind", KindName(item)}, {"rect", place(item.bounds)}};
    switch (item.kind) {
        case DrawKind::Image:
            // A box gives its alpha to two decimals (0.333 becomes 0.33), so a finer step of a
            // fade leaves the text as it was.
            if (!item.name.empty()) part["picture"] = item.name;
            else part["alpha"] = std::lround(item.color.a * 100) / 100.0;
            break;
        case DrawKind::Skeleton: part["picture"] = item.skeleton + ":" + item.name; break;
        case DrawKind::Text:
            part["text"] = item.name;
            if (auto ink = TextInk(item)) part["ink"] = place(*ink);
            break;
        case DrawKind::Particles: break;
    }
    return part;
}

}  // namespace

void Enable(std::filesystem::path file) {
    S().enabled = true;
    S().file = std::move(file);
    // Forgetting the last text makes the next Update write, even when nothing moved.
    S().written.clear();
    S().failed = false;
}
void Disable() { S() = State{}; }
bool Enabled() { return S().enabled; }
std::filesystem::path File() {
    if (!S().file.empty()) return S().file;
    return std::filesystem::path(Application::persistentDataPath()) / kFileName;
}

std::string Describe(const DrawList& list) {
    const std::optional<Letterbox> window = RenderBackend::Current().WindowPlacement();
    Json doc = Json::object();
    if (window) {
        doc["unit"] = "window";
        doc["origin"] = "top-left";
        // The bars on both sides are equal, so the window's size comes back from the letterbox:
        // 1080 x 1920 in 600 x 960 has scale 0.5 and offsetX 30, and 30 * 2 + 540 is 600.
        doc["width"] = std::lround(window->offsetX * 2 + window->screenWidth * window->scale);
        doc["height"] = std::lround(window->offsetY * 2 + window->screenHeight * window->scale);
    } else {
        doc["unit"] = "screen";
        doc["origin"] = "bottom-left";
        doc["width"] = Screen::width;
        doc["height"] = Screen::height;
    }
    // One entry per object, in the order it first draws; several drawing parts join their rectangles, and
    // each part is listed with its kind and what it shows.
    struct Entry {
        std::string path;
        Rect rect;
        Json parts = Json::array();
    };
    std::vector<Entry> objects;
    std::map<const GameObject*, std::size_t> index;
    for (const DrawItem& item : list.items()) {
        Rect r = window ? window->ScreenToWindow(item.bounds) : item.bounds;
        // The map holds each object's place in the vector, and the vector keeps the draw order, so
        // pointer order does not reach the file.
        auto [it, fresh] = index.try_emplace(item.object, objects.size());
        if (fresh) objects.push_back({item.object->Path(), r});
        else objects[it->second].rect = Union(objects[it->second].rect, r);
        objects[it->second].parts.push_back(PartJson(item, window));
    }
    // One object a line, so that the file reads (and diffs) well.
    std::string text = JsonText(doc);
    // Takes off the closing brace, so that the objects can be appended by hand inside the same
    // JSON object.
    text.pop_back();
    text += ",\n \"objects\": [";
    for (std::size_t i = 0; i < objects.size(); ++i)
        text +=
            (i ? ",\n  " : "\n  ") +
            JsonText(Json{{"path", objects[i].path}, {"rect", RectJson(objects[i].rect)}, {"parts", objects[i].parts}});
    text += objects.empty() ? "]}" : "\n ]}";
    return text;
}

void Update(const DrawList& list) {
    auto& s = S();
    if (!s.enabled) return;
    std::string text = Describe(list);
    if (text == s.written) return;
    std::string why;
    if (!Files::WriteAtomic(File(), text + "\n", Files::kShared, Files::Durability::ProcessCrash, &why)) {
        if (!s.failed) LogError("LayoutFile: cannot write '" + File().string() + "': " + why);
        s.failed = true;
        // The kept text stays as it was, so the next frame tries the write again.
        return;
    }
    s.written = std::move(text);
}

}  // namespace Engine::LayoutFile
