#pragma once
// The window backend on SDL2: a window (or, for benchmarks and pixel tests, an offscreen surface) drawn by
// SDL's software renderer, so no GL driver is needed and pixels repeat from run to run. The engine's
// screen is fitted into it with letterboxing. Images draw "<sprite folder>/<sprite>.png" when it exists,
// else the placeholder art drawn at build time ("<asset folder>/generated/<sprite>.png"), else a neutral
// tile (one warning per name); an image without a sprite is a plain rectangle of its colour. Skeleton
// stand-ins draw "<skeleton>:<animation>" the same way. Masks clip what lies under them. Picture names are
// written over the pictures only when asked (art reviews). Texts draw with SDL_ttf; the mouse is the one
// touch, Escape the back key, closing the window asks the app to quit.
//
// SDL types stay out of this header: everything SDL lives in the source file.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace Engine {

struct WindowSettings {
    int width = 540;
    int height = 960;
    std::string title = "Panterra";
    // Draws into a surface of that size instead of a window (no display needed, no events).
    bool offscreen = false;
    // Where sprite pictures are looked for; empty: the asset folder's "sprites".
    std::filesystem::path spriteFolder;
    // Where the placeholder art is; empty: the asset folder's "generated".
    std::filesystem::path generatedFolder;
    // Writes each picture's name over it.
    bool showPictureNames = false;
    // Folders searched for font files, in order; empty: the asset folder's "fonts", then the system's
    // DejaVu folder. The environment variable PANTERRA_FONT_DIR, when set, is searched first.
    std::vector<std::filesystem::path> fontFolders;
};

class SdlBackend : public RenderBackend {
public:
    static constexpr const char* kDefaultFont = "DejaVuSans.ttf";

    // Opens the window or surface; nullptr, with the reason logged, when SDL cannot.
    static std::unique_ptr<SdlBackend> Open(const WindowSettings& settings = {});
    ~SdlBackend() override;

    const char* name() const override { return "sdl2"; }
    void PumpEvents() override;
    bool Draws() const override { return true; }
    void Draw(const DrawList& list) override;
    std::optional<Letterbox> WindowPlacement() const override;
    bool RequestScreenshot(const std::filesystem::path& file) override;

    // Writes what was last drawn as a PNG; false (logged) on failure.
    bool SaveScreenshot(const std::filesystem::path& file);
    // The pixel at window coordinates of what was last drawn, as 0xRRGGBBAA (tests).
    std::uint32_t PixelAt(int x, int y);
    const Letterbox& letterbox() const;
    // The background colour, 0xRRGGBB.
    static constexpr std::uint32_t kBackground = 0x202830;
    // The colour of the neutral tile a picture without any file takes, 0xRRGGBB.
    static constexpr std::uint32_t kNeutralTile = 0x8A8F98;
    // A stable colour for a name, 0xRRGGBB (kept for callers that colour by name).
    static std::uint32_t PlaceholderColor(const std::string& spriteName);
    // How many pictures and rendered texts are cached (tests).
    std::size_t cachedTextures() const;
    // The font file a font name resolves to; empty when none is found.
    std::filesystem::path FindFont(const std::string& font) const;

    struct Impl;

private:
    explicit SdlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
