/*
 * Paints a draw list with SDL's software renderer, into a resizable window or an offscreen
 * surface, and turns window events into simulated input. Open builds an Impl that owns the SDL
 * objects and the caches; when a step fails, the Impl's destructor releases what was made so far.
 * Each frame PumpEvents maps pointer positions through the letterbox, then Draw refits it, paints
 * the items back to front and serves a waiting screenshot before presenting. Pictures and fonts
 * are looked up at first use and the answer is kept, failures included, so a missing file is not
 * searched for again every frame.
 */
#include "engine/render/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/ui/Texture2D.h"

namespace Engine {
namespace {

constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";
constexpr std::size_t kTextCacheLimit = 256;  // rendered strings kept before unused ones are dropped
constexpr int kLabelMaxPixels = 14;

SDL_Color ToSdl(Color c) {
    // Clamped before the conversion, because a byte wraps: 1.2 would be 306 and come out as 50
    // instead of 255.
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// The 32-bit FNV-1a hash. It depends on the bytes alone, so a name gives the same value in every
// run and on every platform, which std::hash does not promise.
std::uint32_t Fnv1a(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

Color Gray(Color c) {
    // The usual luma weights, which add up to 1, so white stays white; pure red becomes 0.299.
    // Desaturate uses the same weights on pixels, so tints and pictures turn gray alike.
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}

// Takes 0xRRGGBB: 0xFF8000 gives 1, 0.502 and 0.
Color FromRgb(std::uint32_t rgb, float alpha = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Only a plain file name: font names come from assets and never leave their folder.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

}  // namespace

// All SDL state behind the backend. The textures belong to the renderer, so they must go before it
// and cannot move to another one.
struct SdlBackend::Impl {
    WindowSettings settings;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen target
    SDL_Renderer* renderer = nullptr;
    bool videoStarted = false;
    Letterbox box;
    // Whether the window has ever had the focus; PumpEvents reports a loss only after a gain.
    bool focusGained = false;
    std::optional<std::filesystem::path> pendingScreenshot;

    struct Picture {
        SDL_Texture* texture = nullptr;  // nullptr: no file, draw the placeholder
        int w = 0, h = 0;
    };
    // Entries stay until the backend closes. A null texture is a remembered miss. Drawing code
    // holds references into this map while further pictures are added, which std::unordered_map
    // allows: a rehash moves no elements.
    std::unordered_map<std::string, Picture> pictures;  // by sprite name (and "#gray")
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        // The version of the pixels last uploaded; a difference from the Texture2D's own version
        // means they changed.
        std::uint64_t version = 0;
    };
    std::unordered_map<std::string, Uploaded> made;  // textures made in code, by name

    struct Rendered {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        // The frame that last drew this string, which Evict goes by.
        int lastUsed = 0;
    };
    // Keyed by everything that changes the rendered pixels: text, font file, size, colour and wrap
    // width.
    std::unordered_map<std::string, Rendered> texts;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;  // by file and pixel size
    std::map<std::string, std::filesystem::path> fontFiles;  // by font name; empty: not found
    std::set<std::string> missingFontReported;

    // The order matters: textures go before the renderer that made them, fonts before TTF_Quit,
    // and the offscreen surface after the renderer that draws into it. Each handle is tested
    // because Open may give up with only part of them made.
    ~Impl() {
        for (auto& [k, p] : pictures)
            if (p.texture) SDL_DestroyTexture(p.texture);
        for (auto& [k, t] : texts)
            if (t.texture) SDL_DestroyTexture(t.texture);
        for (auto& [k, m] : made)
            if (m.texture) SDL_DestroyTexture(m.texture);
        for (auto& [k, f] : fonts)
            if (f) TTF_CloseFont(f);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_FreeSurface(surface);
        if (TTF_WasInit()) TTF_Quit();
        IMG_Quit();
        // SDL counts the starts of a subsystem, so this quit must match a start that succeeded.
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void Refit() {
        int w = settings.width, h = settings.height;
        // A resizable window may differ from the settings by now; offscreen, the settings' size is
        // the surface's size.
        if (window) SDL_GetWindowSize(window, &w, &h);
        box = Letterbox::Fit(static_cast<float>(Screen::width), static_cast<float>(Screen::height),
                             static_cast<float>(w), static_cast<float>(h));
    }

    // The folders in search order. The environment's folder comes first, whatever the settings
    // say; folders in the settings replace the two default ones instead of adding to them.
    std::vector<std::filesystem::path> FontFolders() const {
        std::vector<std::filesystem::path> out;
        if (const char* env = std::getenv("PANTERRA_FONT_DIR"); env && env[0]) out.emplace_back(env);
        if (!settings.fontFolders.empty()) {
            out.insert(out.end(), settings.fontFolders.begin(), settings.fontFolders.end());
        } else {
            out.push_back(Assets::Root() / "fonts");
            out.emplace_back(kSystemFontFolder);
        }
        return out;
    }

    // Finds a font's file by name and remembers the answer under that name, an empty path for a
    // miss. A font file added while the game runs is therefore not noticed once its name has been
    // looked up.
    std::filesystem::path FindFont(const std::string& requested) {
        std::string name = requested.empty() ? kDefaultFont : requested;
        if (auto it = fontFiles.find(name); it != fontFiles.end()) return it->second;
        std::string file = name;
        // A name without an extension means a TrueType file; "Title.otf" stays as it is, "Title"
        // becomes "Title.ttf".
        if (std::filesystem::path(file).extension().empty()) file += ".ttf";
        std::filesystem::path found;
        if (IsPlainFileName(file)) {
            for (const auto& folder : FontFolders()) {
                std::error_code ec;
                // The error_code overload does not throw, so a folder that is missing or
                // unreadable counts as "not here" and the search goes on.
                if (std::filesystem::is_regular_file(folder / file, ec)) {
                    found = folder / file;
                    break;
                }
            }
        }
        if (found.empty() && missingFontReported.insert(name).second) {
            std::string where;
            for (const auto& folder : FontFolders()) where += (where.empty() ? "" : ", ") + folder.string();
            LogError("Text: the font '" + name + "' (" + file + ") is not in " + where + "; texts in it are not drawn");
        }
        fontFiles[name] = found;
        return found;
    }

    TTF_Font* Font(const std::filesystem::path& file, int px) {
        // An SDL_ttf font is opened at one size, so each pixel size of a file has its own entry.
        auto key = std::make_pair(file.string(), px);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(file.c_str(), px);
        if (!f) LogError("Text: cannot open the font '" + file.string() + "': " + TTF_GetError());
        // A failure is stored too, as null, so the error is logged once for each file and size.
        fonts[key] = f;
        return f;
    }

    // A picture file's texture, nullptr when the file is missing or unreadable (logged).
    SDL_Texture* Load(const std::filesystem::path& file, bool gray, Picture& p) {
        std::error_code ec;
        // A missing file is no error here: PictureOf tries two folders and reports only when both
        // fail.
        if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) {
            LogError("Image: cannot read '" + file.string() + "': " + IMG_GetError());
            return nullptr;
        }
        // One known layout for any file format: four bytes a pixel in the order R, G, B, A, which
        // Desaturate relies on.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return nullptr;
        if (gray) Desaturate(rgba);
        p.texture = SDL_CreateTextureFromSurface(renderer, rgba);
        p.w = rgba->w;
        p.h = rgba->h;
        SDL_FreeSurface(rgba);
        if (p.texture) {
            SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
        }
        return p.texture;
    }

    // A picture by name: a real one under the sprite folder wins, then the generated placeholder. A
    // skeleton's "<skeleton>:<animation>" is stored as "<skeleton>.<animation>.png".
    const Picture& PictureOf(const std::string& sprite, bool gray) {
        // The gray version is a texture of its own, because a colour modulation can only scale the
        // channels and cannot take the colour out of a picture.
        const std::string key = gray ? sprite + "#gray" : sprite;
        if (auto it = pictures.find(key); it != pictures.end()) return it->second;
        Picture p;
        std::string file = sprite;
        std::replace(file.begin(), file.end(), ':', '.');
        // A name that does not pass reaches no folder and ends as a miss. The ':' was replaced
        // first, so the check sees the name the file has on disk.
        if (!file.empty() && Assets::IsSafeKey(file)) {
            const std::filesystem::path folder =
                settings.spriteFolder.empty() ? Assets::Root() / "sprites" : settings.spriteFolder;
            const std::filesystem::path generated =
                settings.generatedFolder.empty() ? Assets::Root() / "generated" : settings.generatedFolder;
            if (!Load(folder / (file + ".png"), gray, p)) Load(generated / (file + ".png"), gray, p);
        }
        // This point is reached once for each key, since the result is stored below even without a
        // texture; the warning does not repeat every frame. The neutral tile itself is exempt, as
        // Neutral has a plain colour for it.
        if (!p.texture && !sprite.empty() && sprite != kNeutralTileName)
            LogWarning("Image: no picture for '" + sprite + "'; a neutral tile stands in");
        return pictures[key] = p;
    }

    static constexpr const char* kNeutralTileName = "neutral_tile";

    // A texture made in code, uploaded again whenever its pixels changed; null when none has that name.
    SDL_Texture* MadeTexture(const std::string& name) {
        auto texture = Texture2D::Find(name);
        auto it = made.find(name);
        // The Texture2D is gone, so its upload goes as well. Null sends DrawItem on to the picture
        // files.
        if (!texture) {
            if (it != made.end()) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                made.erase(it);
            }
            return nullptr;
        }
        Uploaded& u = made[name];
        // Unchanged pixels keep their texture. After a failed upload the texture is null, so the
        // next call tries again even at the same version.
        if (u.texture && u.version == texture->version()) return u.texture;
        if (u.texture) SDL_DestroyTexture(u.texture);
        u = {};
        // The surface borrows the pixels without copying them and is freed before the function
        // returns, so it cannot outlive them. The const_cast is needed for SDL's signature; the
        // surface is only read from. The pitch of width * 4 means rows without padding.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(texture->pixels().data()), texture->width(),
                                               texture->height(), 32, texture->width() * 4, SDL_PIXELFORMAT_RGBA32);
        if (surface) {
            u.texture = SDL_CreateTextureFromSurface(renderer, surface);
            SDL_FreeSurface(surface);
            if (u.texture) SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
        }
        u.version = texture->version();
        return u.texture;
    }

    // Turns an RGBA32 surface gray in place and leaves the alpha byte alone. Rows are found by
    // pitch, since SDL may pad them beyond width * 4.
    static void Desaturate(SDL_Surface* s) {
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) {
                Uint8* px = row + x * 4;
                auto l = static_cast<Uint8>(std::lround(0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2]));
                px[0] = px[1] = px[2] = l;
            }
        }
        SDL_UnlockSurface(s);
    }

    // The texture of one rendered string, from the cache or made now; null when it cannot be
    // rendered. The pointer leads into the cache, so use it before the next call, which may evict
    // the entry.
    const Rendered* TextTexture(const std::string& text, const std::filesystem::path& font, int px, SDL_Color c,
                                int wrap) {
        // The separator is a control character, so that neighbouring fields do not run together:
        // size 12 with the next field 3 differs from size 1 with 23.
        std::string key = text + '\x1f' + font.string() + '\x1f' + std::to_string(px) + '\x1f' +
                          std::to_string((c.r << 24) | (c.g << 16) | (c.b << 8) | c.a) + '\x1f' + std::to_string(wrap);
        if (auto it = texts.find(key); it != texts.end()) {
            it->second.lastUsed = Time::frameCount;
            // A failed rendering is kept as a null texture and not tried again while its entry
            // lives.
            return it->second.texture ? &it->second : nullptr;
        }
        // Makes room before the new entry goes in, so that the entry cannot be evicted itself.
        if (texts.size() >= kTextCacheLimit) Evict();
        Rendered r;
        r.lastUsed = Time::frameCount;
        if (TTF_Font* f = Font(font, px)) {
            // A wrap width of 0 breaks lines only at newlines.
            SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), c, static_cast<Uint32>(std::max(0, wrap)));
            if (s) {
                r.texture = SDL_CreateTextureFromSurface(renderer, s);
                r.w = s->w;
                r.h = s->h;
                SDL_FreeSurface(s);
            }
        }
        auto& slot = texts[key] = r;
        return slot.texture ? &slot : nullptr;
    }

    // Drops the strings not drawn in the current frame. When all of them were, none goes and the
    // cache grows past its limit, which keeps a frame full of texts from rendering the same
    // strings over and over.
    void Evict() {
        for (auto it = texts.begin(); it != texts.end();) {
            if (it->second.lastUsed < Time::frameCount) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }

    // A quad from screen corners (lower-left, upper-left, upper-right, lower-right), with a picture or a
    // plain colour, filled by `fill` of its method. An unrotated, unfilled quad is a plain copy (much
    // cheaper than geometry); the rest goes through geometry.
    void Quad(const Vector2 screen[4], Color color, SDL_Texture* texture, float fill = 1,
              FillMethod method = FillMethod::Horizontal, int origin = 0) {
        // A copy in window pixels, where y grows downwards; the fill below trims these corners,
        // not the caller's.
        Vector2 c[4];
        for (int i = 0; i < 4; ++i) c[i] = box.ScreenToWindow(screen[i]);
        const SDL_Color sc = ToSdl(color);
        if (fill <= 0 || sc.a == 0) return;
        // Tests the left and the top edge, with a hundredth of a pixel of slack for rounding. The
        // trimming below moves corners along their own edges, so the answer still holds after it.
        const bool upright = std::fabs(c[0].x - c[1].x) < 0.01f && std::fabs(c[1].y - c[2].y) < 0.01f;
        // A full radial fill has no wedge to cut out and is drawn as an ordinary quad.
        if (method == FillMethod::Radial360 && fill < 1) {
            RadialFill(c, sc, texture, fill);
            return;
        }
        float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // texture coordinates; v runs top to bottom
        // Corners and texture coordinates are cut by the same share, so the picture is cropped and
        // not squashed.
        if (fill < 1) {
            if (method == FillMethod::Vertical) {
                // With fill 0.25, a lower edge at y 100 and an upper one at 0, the upper edge
                // moves to 100 + (0 - 100) * 0.25 = 75, and v0 = 0.75 shows the lowest quarter of
                // the picture there.
                if (origin == 0) {  // from the bottom: the top part goes
                    c[1] = c[0] + (c[1] - c[0]) * fill;
                    c[2] = c[3] + (c[2] - c[3]) * fill;
                    v0 = 1 - fill;
                } else {
                    c[0] = c[1] + (c[0] - c[1]) * fill;
                    c[3] = c[2] + (c[3] - c[2]) * fill;
                    v1 = fill;
                }
            } else if (origin == 0) {  // from the left
                c[3] = c[0] + (c[3] - c[0]) * fill;
                c[2] = c[1] + (c[2] - c[1]) * fill;
                u1 = fill;
            } else {
                c[0] = c[3] + (c[0] - c[3]) * fill;
                c[1] = c[2] + (c[1] - c[2]) * fill;
                u0 = 1 - fill;
            }
        }
        // An upright quad may still be mirrored or turned by half, and its rectangle would then
        // have a negative size; the two comparisons send it to the geometry path.
        if (upright && c[1].y <= c[0].y && c[0].x <= c[3].x) {
            SDL_FRect dst{c[1].x, c[1].y, c[2].x - c[1].x, c[0].y - c[1].y};
            if (!texture) {
                SDL_SetRenderDrawColor(renderer, sc.r, sc.g, sc.b, sc.a);
                SDL_RenderFillRectF(renderer, &dst);
                return;
            }
            int tw = 0, th = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
            // The cropped part in texels: a 200 wide texture with u0 = 0.75 and u1 = 1 gives x 150
            // and width 50. At least one texel is taken, so a thin sliver does not round to an
            // empty source.
            SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                         std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                         std::max(1, static_cast<int>(std::lround((v1 - v0) * th)))};
            SDL_SetTextureColorMod(texture, sc.r, sc.g, sc.b);
            SDL_SetTextureAlphaMod(texture, sc.a);
            SDL_RenderCopyF(renderer, texture, &src, &dst);
            return;
        }
        // In corner order: lower-left, upper-left, upper-right, lower-right. The lower corners
        // take v1, as v grows downwards.
        const float u[4] = {u0, u0, u1, u1};
        const float v[4] = {v1, v0, v0, v1};
        // On this path the vertices carry the tint. The texture may still hold the modulation of
        // an earlier copy, so it is set back to neutral.
        if (texture) {
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
        SDL_Vertex vert[4];
        for (int i = 0; i < 4; ++i) vert[i] = {{c[i].x, c[i].y}, sc, {u[i], v[i]}};
        // Two triangles that share the diagonal from lower-left to upper-right.
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, texture, vert, 4, idx, 6);
    }

    // A pie of `fill` of a full turn, clockwise from the top, over the quad's window corners.
    void RadialFill(const Vector2 c[4], SDL_Color sc, SDL_Texture* texture, float fill) {
        constexpr int kSteps = 48;
        const Vector2 centre = (c[0] + c[2]) * 0.5f;
        // Half the quad's own edges, so the pie turns and stretches with a rotated quad.
        const Vector2 right = (c[3] - c[0]) * 0.5f, up = (c[1] - c[0]) * 0.5f;
        auto at = [&](float a) {
            // Points on the quad's edge along direction a (0 = up, clockwise), by the square's support.
            float sx = std::sin(a), sy = std::cos(a);
            // Stretches the unit direction until it meets the square's edge. At 0 degrees k is 1
            // and the point is the middle of the top edge, uv (0.5, 0); at 45 degrees k is about
            // 1.414 and the point is the upper-right corner, uv (1, 0). Sine and cosine are not
            // zero together, so the division holds.
            float k = 1 / std::max(std::fabs(sx), std::fabs(sy));
            return std::make_pair(centre + right * (sx * k) + up * (sy * k),
                                  Vector2{0.5f + sx * k * 0.5f, 0.5f - sy * k * 0.5f});
        };
        if (texture) {
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
        // 48 steps make a full turn, so one step spans at most 7.5 degrees: fill 0.5 takes 24. A
        // tiny fill still gets one triangle.
        const int steps = std::max(1, static_cast<int>(std::ceil(kSteps * fill)));
        std::vector<SDL_Vertex> vert;
        std::vector<int> idx;
        vert.push_back({{centre.x, centre.y}, sc, {0.5f, 0.5f}});
        for (int i = 0; i <= steps; ++i) {
            // The angle is a share of the filled arc, so the last point lies exactly at the fill's
            // end, whatever the rounding of steps.
            auto [p, uv] = at(2 * 3.14159265f * fill * i / steps);
            vert.push_back({{p.x, p.y}, sc, {uv.x, uv.y}});
            // Vertex 0 is the centre and the edge point of step i is vertex i + 1, so each
            // triangle joins the centre, the previous point and this one.
            if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
        }
        SDL_RenderGeometry(renderer, texture, vert.data(), static_cast<int>(vert.size()), idx.data(),
                           static_cast<int>(idx.size()));
    }

    // A text laid into a window rectangle by its alignment.
    void TextIn(const std::string& text, const std::string& fontName, float px, Color color, TextAlignment align,
                bool wrap, SDL_FRect rect) {
        if (text.empty() || color.a <= 0) return;
        // SDL_ttf opens whole pixel sizes, and a small window could round a text down to 0.
        int size = std::max(1, static_cast<int>(std::lround(px)));
        std::filesystem::path file = FindFont(fontName);
        if (file.empty()) return;
        // Rendered opaque, with the alpha applied at the copy: a fading text then reuses one
        // cached texture instead of rendering a new one for each alpha step.
        Color opaque = color;
        opaque.a = 1;
        const Rendered* r = TextTexture(text, file, size, ToSdl(opaque), wrap ? static_cast<int>(rect.w) : 0);
        if (!r) return;
        // The arithmetic takes the alignments as numbered row by row from the top left, three to a
        // row: 5 gives column 2 and row 1, right and middle. Reordering the enum would break it.
        const int a = static_cast<int>(align);
        const int col = a % 3, row = a / 3;
        float x = rect.x + (col == 0 ? 0 : col == 1 ? (rect.w - r->w) / 2 : rect.w - r->w);
        float y = rect.y + (row == 0 ? 0 : row == 1 ? (rect.h - r->h) / 2 : rect.h - r->h);
        SDL_SetTextureAlphaMod(r->texture, ToSdl(color).a);
        // Whole pixels and the texture's own size, so the glyphs are copied without scaling and
        // stay sharp. A text larger than its rectangle hangs over it.
        SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(r->w), static_cast<float>(r->h)};
        SDL_RenderCopyF(renderer, r->texture, nullptr, &dst);
    }

    SDL_FRect WindowRect(const Rect& bounds) const {
        Rect w = box.ScreenToWindow(bounds);
        return {w.x, w.y, w.width, w.height};
    }

    // The placeholder's name, small, inside its rectangle.
    void Label(const std::string& name, const Rect& bounds, Color under) {
        SDL_FRect r = WindowRect(bounds);
        // Below 8 pixels a side a name could not be read.
        if (name.empty() || r.h < 8 || r.w < 8) return;
        // Half the rectangle's height, up to the limit: a 20 pixel high tile gets 10 pixel
        // letters.
        float px = std::min<float>(kLabelMaxPixels, r.h * 0.5f);
        float lum = 0.299f * under.r + 0.587f * under.g + 0.114f * under.b;
        // Black on a light ground and white on a dark one, by the ground's luma.
        Color ink = lum > 0.55f ? Color{0, 0, 0, under.a} : Color{1, 1, 1, under.a};
        TextIn(name, "", px, ink, TextAlignment::Center, false, r);
    }

    // A picture that has no file: the neutral tile (generated when the art is there, else plain).
    void Neutral(const Engine::DrawItem& item, Color tint) {
        // The tile's texture has its own colour and takes just the tint; without one, the plain
        // tile colour is multiplied by the tint, which gives the same kind of shading.
        const Picture& tile = PictureOf(kNeutralTileName, false);
        Quad(item.corners, tile.texture ? tint : Multiply(FromRgb(kNeutralTile), tint), tile.texture);
    }

    void DrawItem(const Engine::DrawItem& item) {
        if (item.clipped) {
            SDL_FRect clip = WindowRect(item.clip);
            // Masks that leave nothing in common hide the whole item. Returning here is fine for
            // the next item, as no clip has been set yet.
            if (clip.w <= 0 || clip.h <= 0) return;
            // Rounded outwards, so that a pixel partly inside the mask is kept: x 10.4 and width
            // 5.3 become x 10 and width 6.
            SDL_Rect r{static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
                       static_cast<int>(std::ceil(clip.x + clip.w) - std::floor(clip.x)),
                       static_cast<int>(std::ceil(clip.y + clip.h) - std::floor(clip.y))};
            SDL_RenderSetClipRect(renderer, &r);
        }
        switch (item.kind) {
            case DrawKind::Image: {
                // The tint turns gray along with the picture; a coloured tint would bring colour
                // back into the gray pixels.
                Color tint = item.grayScale ? Gray(item.color) : item.color;
                if (item.name.empty()) {
                    Quad(item.corners, tint, nullptr, item.fillAmount, item.fillMethod, item.fillOrigin);
                    break;
                }
                // Asked before the files, so a texture made in code wins over a picture file with
                // the same name.
                if (SDL_Texture* madeInCode = MadeTexture(item.name)) {
                    Quad(item.corners, item.color, madeInCode, item.fillAmount, item.fillMethod, item.fillOrigin);
                    break;
                }
                const Picture& pic = PictureOf(item.name, item.grayScale);
                if (pic.texture)
                    Quad(item.corners, tint, pic.texture, item.fillAmount, item.fillMethod, item.fillOrigin);
                else Neutral(item, tint);
                if (settings.showPictureNames) Label(item.name, item.bounds, Color{0.2f, 0.2f, 0.2f, 1});
                break;
            }
            case DrawKind::Text:
                // The font size is in screen pixels; the scale makes it window pixels, so 40 at
                // scale 0.5 is rendered at 20.
                TextIn(item.name, item.font, item.fontSize * box.scale, item.color, item.alignment, item.wordWrap,
                       WindowRect(item.bounds));
                break;
            case DrawKind::Skeleton: {
                const std::string picture = item.skeleton + ":" + item.name;
                const Picture& pic = PictureOf(picture, false);
                // A skeleton is shown as one still picture of its animation and takes only the
                // alpha of its colour.
                Color tint{1, 1, 1, item.color.a};
                if (pic.texture) Quad(item.corners, tint, pic.texture);
                else Neutral(item, tint);
                if (settings.showPictureNames) Label(picture, item.bounds, Color{0.2f, 0.2f, 0.2f, 1});
                break;
            }
            case DrawKind::Particles: {
                // A diamond through the marker's edge midpoints.
                const Vector2* k = item.corners;
                // In order: bottom, left, top and right. These corners are not upright, so Quad
                // draws them as geometry.
                Vector2 d[4] = {(k[0] + k[3]) * 0.5f, (k[0] + k[1]) * 0.5f, (k[1] + k[2]) * 0.5f, (k[2] + k[3]) * 0.5f};
                Quad(d, Color{1, 0.85f, 0.2f, 1}, nullptr);
                break;
            }
        }
        // The clip belongs to the renderer and would cut the following items too if it stayed.
        if (item.clipped) SDL_RenderSetClipRect(renderer, nullptr);
    }
};

std::uint32_t SdlBackend::PlaceholderColor(const std::string& spriteName) {
    if (spriteName.empty()) return 0xE6E6E6;
    // A stable hue from the name, kept clear of the background by saturation and brightness.
    std::uint32_t h = Fnv1a(spriteName);
    // Hue in sixths of the colour circle, from 0 to just under 6; its whole part picks the case
    // below. Saturation and brightness use other bits of the hash, so that names with near hues
    // can still differ.
    float hue = (h % 360) / 60.0f;
    float s = 0.55f + ((h >> 9) % 30) / 100.0f, v = 0.75f + ((h >> 17) % 20) / 100.0f;
    // The standard HSV to RGB conversion. For h = 120: hue 2, s 0.55, v 0.75, so c = 0.4125, x = 0
    // and m = 0.3375; case 2 then gives red 86, green 191 and blue 86, which is 0x56BF56.
    float c = v * s, x = c * (1 - std::fabs(std::fmod(hue, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    auto byte = [m](float f) { return static_cast<std::uint32_t>(std::lround((f + m) * 255)); };
    return (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

// Opens the backend, or logs the reason and returns null. On each early return the unique_ptr
// destroys the Impl, which undoes the steps taken until then.
std::unique_ptr<SdlBackend> SdlBackend::Open(const WindowSettings& settings) {
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    if (settings.width <= 0 || settings.height <= 0) {
        LogError("Window: a window of " + std::to_string(settings.width) + " x " + std::to_string(settings.height) +
                 " pixels cannot be opened");
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // The software renderer's frame goes to the window as it is (shared memory on X11), not through a GL
    // texture that a display without a GPU uploads and draws again on the CPU: the same pixels at half the cost.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // Offscreen draws into a plain surface and does not start SDL's video, so it needs no display.
    if (settings.offscreen) {
        impl->surface = SDL_CreateRGBSurfaceWithFormat(0, settings.width, settings.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (impl->surface) impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            LogError(std::string("Window: SDL cannot start its video (is there a display?): ") + SDL_GetError());
            return nullptr;
        }
        impl->videoStarted = true;
        impl->window = SDL_CreateWindow(settings.title.c_str(), 0, 0, settings.width, settings.height,
                                        SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
        if (impl->window) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    }
    // Also catches a window or surface that could not be made, since the renderer is then still
    // null.
    if (!impl->renderer) {
        LogError(std::string("Window: SDL cannot make its software renderer: ") + SDL_GetError());
        return nullptr;
    }
    // The renderer's own mode governs filled rectangles; textures have theirs set where they are
    // made. Without it a translucent box would cover what lies behind it.
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    // Not fatal: the game runs on, and only the drawing of texts suffers.
    if (TTF_Init() != 0) LogError(std::string("Text: SDL_ttf cannot start: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    impl->Refit();
    if (!settings.offscreen) {
        Application::SetUrlOpener([](const std::string& url) {
            Log("OpenURL: " + url);
            if (SDL_OpenURL(url.c_str()) != 0) LogWarning(std::string("OpenURL: ") + SDL_GetError());
        });
    }
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(impl)));
}

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlBackend::~SdlBackend() {
    // Mirrors Open, which sets an opener only for a window; an offscreen backend leaves the
    // application's opener alone.
    if (impl_ && impl_->window) Application::SetUrlOpener(nullptr);
}

void SdlBackend::PumpEvents() {
    if (!impl_->window) return;
    SDL_Event e;
    auto toScreen = [this](int x, int y) {
        // Aims at the pixel's centre. At scale 0.5 without bars, a click on window pixel (0, 0) of
        // a 1920 high screen becomes (1, 1919), inside the screen and not on its rim.
        return impl_->box.WindowToScreen({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) InputSimulator::MouseDown(toScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) InputSimulator::MouseUp(toScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION: InputSimulator::MouseMove(toScreen(e.motion.x, e.motion.y)); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // The system repeats a held key; dropping the repeats gives the game one KeyDown
                // for one KeyUp.
                if (e.key.repeat) break;
                KeyCode key = KeyCode::None;
                switch (e.key.keysym.sym) {
                    case SDLK_ESCAPE:
                    case SDLK_AC_BACK: key = KeyCode::Escape; break;
                    case SDLK_RETURN: key = KeyCode::Return; break;
                    case SDLK_SPACE: key = KeyCode::Space; break;
                    case SDLK_BACKSPACE: key = KeyCode::Backspace; break;
                    default: break;
                }
                if (key == KeyCode::None) break;
                if (e.type == SDL_KEYDOWN) InputSimulator::KeyDown(key);
                else InputSimulator::KeyUp(key);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: Application::Quit(); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        impl_->focusGained = true;
                        Application::RaiseFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // A window that never had the focus has none to lose.
                        if (impl_->focusGained) Application::RaiseFocus(false);
                        break;
                    // Refits at once, so that pointer events later in this same loop are mapped
                    // with the new size.
                    case SDL_WINDOWEVENT_SIZE_CHANGED: impl_->Refit(); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

void SdlBackend::Draw(const DrawList& list) {
    Impl& im = *impl_;
    // Also picks up a change of Screen's size, for which no window event arrives.
    im.Refit();
    // First the whole target in black, which leaves the bars, then the background over the
    // screen's part alone.
    SDL_SetRenderDrawColor(im.renderer, 0, 0, 0, 255);
    SDL_RenderClear(im.renderer);
    const Color bg = FromRgb(kBackground);
    SDL_SetRenderDrawColor(im.renderer, ToSdl(bg).r, ToSdl(bg).g, ToSdl(bg).b, 255);
    SDL_FRect screen = im.WindowRect({0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
    SDL_RenderFillRectF(im.renderer, &screen);
    for (const auto& item : list.items()) im.DrawItem(item);
    // Read back after the last item and before the present, because SDL does not promise the
    // frame's contents afterwards. The request is dropped whatever the outcome, so a failed one is
    // not repeated.
    if (im.pendingScreenshot) {
        SaveScreenshot(*im.pendingScreenshot);
        im.pendingScreenshot.reset();
    }
    SDL_RenderPresent(im.renderer);
}

std::optional<Letterbox> SdlBackend::WindowPlacement() const {
    // Offscreen there is no window to point at, so the layout file falls back to screen pixels.
    if (!impl_->window) return std::nullopt;
    return impl_->box;
}

const Letterbox& SdlBackend::letterbox() const { return impl_->box; }

bool SdlBackend::RequestScreenshot(const std::filesystem::path& file) {
    // Only noted here; the next Draw takes the picture. A second request before that replaces the
    // first.
    impl_->pendingScreenshot = file;
    return true;
}

bool SdlBackend::SaveScreenshot(const std::filesystem::path& file) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok =
        shot && SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (ok) {
        // Written beside, then renamed, so a reader never sees half a picture.
        std::filesystem::path tmp = file;
        // In the same folder as the target, since a rename works only within one file system.
        tmp += ".tmp";
        ok = IMG_SavePNG(shot, tmp.c_str()) == 0;
        std::error_code ec;
        if (ok) std::filesystem::rename(tmp, file, ec);
        ok = ok && !ec;
    }
    if (!ok) LogError("Screenshot: cannot write '" + file.string() + "': " + SDL_GetError());
    else Log("Screenshot: wrote '" + file.string() + "' at frame " + std::to_string(Time::frameCount));
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

// The pixel at x, y from the upper left as 0xRRGGBBAA; opaque red is 0xFF0000FF. It is built from
// bytes with shifts, so the result does not depend on the machine's byte order.
std::uint32_t SdlBackend::PixelAt(int x, int y) {
    SDL_Rect r{x, y, 1, 1};
    std::uint8_t px[4] = {0, 0, 0, 0};
    SDL_RenderReadPixels(impl_->renderer, &r, SDL_PIXELFORMAT_RGBA32, px, 4);
    return (std::uint32_t(px[0]) << 24) | (std::uint32_t(px[1]) << 16) | (std::uint32_t(px[2]) << 8) | px[3];
}

// Counts the pictures and rendered strings that have a texture. Remembered misses and textures
// made in code are left out.
std::size_t SdlBackend::cachedTextures() const {
    std::size_t n = 0;
    for (auto& [k, p] : impl_->pictures) n += p.texture != nullptr;
    for (auto& [k, t] : impl_->texts) n += t.texture != nullptr;
    return n;
}

// Const for the caller, though the search may fill the font cache: constness does not pass through
// impl_.
std::filesystem::path SdlBackend::FindFont(const std::string& font) const { return impl_->FindFont(font); }

}  // namespace Engine
