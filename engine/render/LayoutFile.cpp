#include "engine/render/LayoutFile.h"

#include <cmath>
#include <map>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Application.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"

namespace Engine::LayoutFile {
namespace {

struct State {
    bool enabled = false;
    std::filesystem::path file;  // empty: the data folder's
    std::string written;
    bool failed = false;
};
State& S() {
    static State s;
    return s;
}
StaticReset reset{[] { S() = State{}; }};

Json RectJson(Rect r) {
    return Json::array({std::lround(r.x), std::lround(r.y), std::lround(r.width), std::lround(r.height)});
}

Rect Union(Rect a, Rect b) {
    float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
    float x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void Enable(std::filesystem::path file) {
    S().enabled = true;
    S().file = std::move(file);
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
        doc["width"] = std::lround(window->offsetX * 2 + window->screenWidth * window->scale);
        doc["height"] = std::lround(window->offsetY * 2 + window->screenHeight * window->scale);
    } else {
        doc["unit"] = "screen";
        doc["origin"] = "bottom-left";
        doc["width"] = Screen::width;
        doc["height"] = Screen::height;
    }
    // One entry per object, in the order it first draws; several drawing parts join their rectangles.
    std::vector<std::pair<std::string, Rect>> objects;
    std::map<const GameObject*, std::size_t> index;
    for (const DrawItem& item : list.items()) {
        Rect r = window ? window->ScreenToWindow(item.bounds) : item.bounds;
        auto [it, fresh] = index.try_emplace(item.object, objects.size());
        if (fresh) objects.emplace_back(item.object->Path(), r);
        else objects[it->second].second = Union(objects[it->second].second, r);
    }
    // One object a line, so that the file reads (and diffs) well.
    std::string text = JsonText(doc);
    text.pop_back();
    text += ",\n \"objects\": [";
    for (std::size_t i = 0; i < objects.size(); ++i)
        text +=
            (i ? ",\n  " : "\n  ") + JsonText(Json{{"path", objects[i].first}, {"rect", RectJson(objects[i].second)}});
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
        return;
    }
    s.written = std::move(text);
}

}  // namespace Engine::LayoutFile
