#pragma once
// The drawing backend behind the frame loop's draw phase. Headless (the default) draws nothing and opens
// no window; a window backend is installed once at start-up. Each frame the backend first turns the
// platform's events into raw input (before the input phase takes it in), then, in the draw phase, paints
// the frame's draw list.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Letterbox.h"

namespace Engine {

class DrawList;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;

    // Platform events to raw input, window close to the quit request, focus to the app's focus event.
    virtual void PumpEvents() {}
    // Whether Draw wants a draw list; the frame builds none for a backend that does not.
    virtual bool Draws() const { return false; }
    virtual void Draw(const DrawList& list) {}

    // Where the screen lands in the window; nullopt without a window (headless, offscreen).
    virtual std::optional<Letterbox> WindowPlacement() const { return std::nullopt; }
    // The next drawn frame is read back and written as a PNG there; false when this backend cannot.
    virtual bool RequestScreenshot(const std::filesystem::path& file) { return false; }

    // The installed backend (headless until one is installed; a test world's reset goes back to it).
    static RenderBackend& Current();
    // Installs a backend; nullptr goes back to headless. The one replaced is destroyed.
    static void Install(std::unique_ptr<RenderBackend> backend);
    static bool IsHeadless();
};

// Draws nothing; the default.
class HeadlessBackend : public RenderBackend {
public:
    const char* name() const override { return "headless"; }
};

}  // namespace Engine
