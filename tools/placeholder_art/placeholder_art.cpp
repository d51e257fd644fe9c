// Draws the placeholder art: one PNG per picture name the assets use, from the rules of
// assets/art/placeholders.json, out of colour emoji and plain shapes; plus sizes.json (each picture's size
// in screen pixels, which the engine reads as its sprite sizes) and a contact sheet.
//
//   placeholder_art <assets folder> <output folder> [emoji font]
//
// Picture names are gathered from the assets by the table's picture fields and data tables, from every
// skeleton's animations ("<skeleton>:<animation>"), and from the table's own exact entries. A name no rule
// covers is listed and the run fails, so the art never silently falls behind the assets.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Turns the picture names found in the assets into PNG files. Table resolves a name to a Recipe,
// Painter draws the recipe on a fresh surface with the shape helpers, and Emoji supplies glyph
// pictures that Place scales into position. The surfaces are plain memory owned by whoever
// received them; main keeps the finished ones until the contact sheet is drawn, then frees them.
// Names without a recipe are gathered along the way and fail the run only after everything else is
// written.
constexpr const char* kDefaultEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr int kEmojiStrike = 109;  // the colour font's one bitmap strike (136 x 128 pixels)

struct Rgba {
    Uint8 r = 0, g = 0, b = 0, a = 255;
};

// Accepts "#RRGGBB" and "#RRGGBBAA"; a value that is no string, has another length or lacks the
// "#" gives the fallback. The casts keep the low byte of each shift: "#FF8000" is read as 0xFF8000
// and gives 255, 128, 0 with alpha 255.
Rgba ParseColor(const json& v, Rgba fallback) {
    if (!v.is_string()) return fallback;
    std::string s = v.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return fallback;
    if (s[0] != '#') return fallback;
    unsigned long x = std::stoul(s.substr(1), nullptr, 16);
    if (s.size() == 7) return {Uint8(x >> 16), Uint8(x >> 8), Uint8(x), 255};
    return {Uint8(x >> 24), Uint8(x >> 16), Uint8(x >> 8), Uint8(x)};
}

// ---- surfaces ---------------------------------------------------------------------------------------

SDL_Surface* NewSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    return s;
}

// Rows are pitch bytes apart, which may be more than w * 4. The four bytes are red, green, blue,
// alpha in that order on any machine, as RGBA32 defines it. There is no bounds check, so callers
// must stay inside the surface.
Uint8* Px(SDL_Surface* s, int x, int y) { return static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4; }

// Source-over of one colour onto a pixel, with coverage 0..1.
void Blend(SDL_Surface* s, int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h || coverage <= 0) return;
    Uint8* p = Px(s, x, y);
    float a = c.a / 255.0f * std::min(1.0f, coverage);
    float da = p[3] / 255.0f;
    float oa = a + da * (1 - a);
    // Nothing visible on either side; going on would divide by zero below.
    if (oa <= 0) return;
    // Colours are stored unmultiplied, so the weighted sum is divided by the resulting alpha.
    // Opaque white at coverage 0.5 over opaque black gives 127.5, rounded to 128; over an empty
    // pixel it stays 255 and only the alpha becomes 128.
    auto mix = [&](Uint8 sc, Uint8 dc) { return Uint8(std::lround((sc * a + dc * da * (1 - a)) / oa)); };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = Uint8(std::lround(oa * 255));
}

// A filled rounded rectangle, anti-aliased at its edge.
void RoundRect(SDL_Surface* s, float x0, float y0, float x1, float y1, float radius, Rgba c) {
    // A radius above half the shorter side would cross the clamp limits below, which std::clamp
    // does not allow. A 100 x 40 box asked for 30 gets 20.
    radius = std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2});
    for (int y = std::max(0, int(y0)); y < std::min(s->h, int(std::ceil(y1))); ++y)
        for (int x = std::max(0, int(x0)); x < std::min(s->w, int(std::ceil(x1))); ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // The nearest point of the box shrunk by the radius. Near a corner it is the centre of
            // the corner's arc, so the distance to it tells how far the pixel lies from the curve.
            float cx = std::clamp(px, x0 + radius, x1 - radius), cy = std::clamp(py, y0 + radius, y1 - radius);
            float d = std::hypot(px - cx, py - cy) - radius;
            float edge = std::min({px - x0, x1 - px, py - y0, y1 - py});
            float cover = std::clamp(std::min(0.5f - d, edge + 0.5f), 0.0f, 1.0f);
            Blend(s, x, y, c, cover);
        }
}

void Ellipse(SDL_Surface* s, float cx, float cy, float rx, float ry, Rgba c) {
    for (int y = std::max(0, int(cy - ry)); y < std::min(s->h, int(cy + ry) + 1); ++y)
        for (int x = std::max(0, int(cx - rx)); x < std::min(s->w, int(cx + rx) + 1); ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            // The distance from the outline in unit-circle terms, scaled back to pixels by the
            // shorter radius: exact for a circle, approximate otherwise. With radii 40 and 20, a
            // point 1.01 radii out gives 0.2 and so a coverage of 0.3.
            float d = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
            Blend(s, x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

// Tests each pixel centre against the three edges by the sign of a cross product. All signs alike
// means inside, whichever way round the corners are given. Coverage is all or nothing, so the
// edges are not smoothed.
void Triangle(SDL_Surface* s, float ax, float ay, float bx, float by, float cx, float cy, Rgba c) {
    auto edge = [](float x0, float y0, float x1, float y1, float x, float y) {
        return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
    };
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float e0 = edge(ax, ay, bx, by, px, py), e1 = edge(bx, by, cx, cy, px, py),
                  e2 = edge(cx, cy, ax, ay, px, py);
            if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) Blend(s, x, y, c, 1);
        }
}

// ---- emoji ------------------------------------------------------------------------------------------

class Emoji {
public:
    // The font is borrowed: it must stay open as long as this object renders, and main closes it.
    explicit Emoji(TTF_Font* font) : font_(font) {}

    // The glyph (or joined sequence) as a picture at the font's strike, trimmed to its ink; nullptr when the
    // font has nothing for it.
    SDL_Surface* Render(const std::string& text) {
        // A surface returned from here belongs to the caller, who must free it.
        if (text.empty()) return nullptr;
        SDL_Surface* raw = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!raw) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!rgba) return nullptr;
        // The box starts inside out, so x1 still being -1 after the scan means no pixel had ink.
        // Alpha of 8 or less does not count as ink.
        int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
        for (int y = 0; y < rgba->h; ++y)
            for (int x = 0; x < rgba->w; ++x)
                if (Px(rgba, x, y)[3] > 8) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        if (x1 < 0) {
            SDL_FreeSurface(rgba);
            return nullptr;
        }
        // Both ends of the box are inclusive, hence the + 1: ink in columns 10 to 19 is 10 wide.
        SDL_Surface* trimmed = NewSurface(x1 - x0 + 1, y1 - y0 + 1);
        SDL_Rect src{x0, y0, trimmed->w, trimmed->h};
        // Copies the pixels with their alpha. Blending them onto the transparent target would
        // darken every half-transparent edge.
        SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(rgba, &src, trimmed, nullptr);
        SDL_FreeSurface(rgba);
        return trimmed;
    }

private:
    TTF_Font* font_;
};

// Recolours a picture in place: toward a colour by `amount`, keeping alpha.
void Tint(SDL_Surface* s, Rgba c, float amount) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint8* p = Px(s, x, y);
            // The difference is taken as int, so a channel can go down as well as up. Amount 0
            // changes nothing and 1 gives the colour itself; 100 toward 255 at 0.45 becomes 169.
            p[0] = Uint8(p[0] + (c.r - p[0]) * amount);
            p[1] = Uint8(p[1] + (c.g - p[1]) * amount);
            p[2] = Uint8(p[2] + (c.b - p[2]) * amount);
        }
}

// Draws a picture scaled to fit a box (centred, aspect kept), linear filtered.
void Place(SDL_Surface* dst, SDL_Surface* pic, float cx, float cy, float boxW, float boxH) {
    // A null picture is allowed and draws nothing, so callers can pass on what Render returned
    // without testing it.
    if (!pic || boxW < 1 || boxH < 1) return;
    // The tighter side decides the scale: a 136 x 128 picture in a 68 x 32 box gets 0.25 and
    // becomes 34 x 32. The lower limit of one pixel keeps a very thin picture from rounding to an
    // empty surface.
    float k = std::min(boxW / pic->w, boxH / pic->h);
    int w = std::max(1, int(std::lround(pic->w * k))), h = std::max(1, int(std::lround(pic->h * k)));
    SDL_Surface* scaled = NewSurface(w, h);
    SDL_SoftStretchLinear(pic, nullptr, scaled, nullptr);
    SDL_SetSurfaceBlendMode(scaled, SDL_BLENDMODE_BLEND);
    SDL_Rect at{int(std::lround(cx - w / 2.0f)), int(std::lround(cy - h / 2.0f)), w, h};
    SDL_BlitSurface(scaled, nullptr, dst, &at);
    SDL_FreeSurface(scaled);
}

// ---- the table --------------------------------------------------------------------------------------

struct Recipe {
    std::string kind;  // what to draw; see Draw
    // A copy rather than a reference, because Make adds a "lookIndex" entry to it for the painter.
    json spec;         // the rule's fields
    std::string emoji;
    std::string state;  // foods: raw, cooked, burning, burned, empty, poured
    int level = 0;      // 1..3, marked by dots; 0: unmarked
    // The size used when the rule gives none.
    int w = 100, h = 100;
};

// Maps a picture name to its recipe. An exact entry wins over the rules, and the rules are tried
// in the order of the file with the first match taken, so a narrow pattern has to stand before a
// broad one that also covers it.
class Table {
public:
    explicit Table(const json& t) : t_(t) {
        // The patterns are compiled once here, since Resolve may try all of them for each name.
        for (auto& r : t_.at("rules")) rules_.push_back({std::regex(r.at("match").get<std::string>()), r});
    }

    std::vector<std::string> PictureFields() const { return t_.at("pictureFields").get<std::vector<std::string>>(); }
    std::vector<std::string> DataTables() const { return t_.at("dataTables").get<std::vector<std::string>>(); }
    const json& Exact() const { return t_.at("pictures"); }

    std::optional<Recipe> Resolve(const std::string& name) const {
        // An exact entry has no capture groups. It passes an empty match, and Make then skips the
        // food, mood, look and level fields, which are read from groups.
        if (auto it = t_.at("pictures").find(name); it != t_.at("pictures").end()) return Make(*it, {}, name);
        for (auto& [re, rule] : rules_) {
            std::smatch m;
            // The pattern must match the whole name, not a part of it. The first match ends the
            // search even if Make then refuses the name. The match points into the name's text, so
            // it is used up before this call returns.
            if (std::regex_match(name, m, re)) return Make(rule, m, name);
        }
        return std::nullopt;
    }

private:
    std::optional<Recipe> Make(const json& rule, const std::smatch& m, const std::string& name) const {
        Recipe r;
        r.spec = rule;
        r.kind = rule.value("recipe", "tile");
        r.state = rule.value("state", "");
        r.emoji = rule.value("emoji", "");
        if (rule.contains("size")) {
            r.w = rule["size"][0].get<int>();
            r.h = rule["size"][1].get<int>();
        }
        // The rule's "food" is the number of a capture group, not a food. With the pattern
        // "(.*)_raw" and group 1, "Tomato_raw" looks up "tomato"; keys in the foods table must
        // therefore be lower case.
        if (rule.contains("food") && !m.empty()) {
            std::string key = m[rule["food"].get<int>()].str();
            std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
            const json& foods = t_.at("foods");
            auto it = foods.find(key);
            if (it == foods.end()) {
                std::cerr << "placeholder_art: '" << name << "' names the food '" << key << "', not in the table\n";
                // No recipe at all, so main counts the name as uncovered and the run fails,
                // instead of drawing a picture without its food.
                return std::nullopt;
            }
            r.emoji = it->get<std::string>();
        }
        if (rule.contains("mood") && !m.empty()) {
            std::string anim = m[rule["mood"].get<int>()].str();
            const json& faces = t_.at("moods");
            // Falls back in two steps: the animation's own face, then the table's "default", then
            // the built-in smile. An unknown animation is therefore no error, unlike an unknown
            // food.
            r.emoji = faces.value(anim, faces.value("default", "🙂"));
        }
        // Kept as text; Customer turns it into a number, taking an empty group as 0.
        if (rule.contains("look") && !m.empty()) r.spec["lookIndex"] = m[rule["look"].get<int>()].str();
        if (rule.contains("level") && !m.empty()) r.level = std::stoi(m[rule["level"].get<int>()].str());
        return r;
    }

    json t_;
    std::vector<std::pair<std::regex, json>> rules_;
};

// ---- drawing ----------------------------------------------------------------------------------------

class Painter {
public:
    // The emoji renderer is held by reference and must outlive the painter; the looks are copied.
    Painter(Emoji& emoji, const json& looks) : emoji_(emoji), looks_(looks) {}

    // Returns a new surface of the recipe's size, which the caller frees. Most measures are
    // fractions of the width and height, so one recipe kind serves many sizes. Later shapes cover
    // earlier ones, so the order of the calls matters. A kind not named here is drawn as a tile.
    SDL_Surface* Draw(const Recipe& r) {
        SDL_Surface* s = NewSurface(r.w, r.h);
        const float w = float(r.w), h = float(r.h);
        const Rgba fill = ParseColor(r.spec.value("color", json()), {200, 200, 200, 255});
        const std::string kind = r.kind;
        if (kind == "food" || kind == "emoji") {
            Food(s, r, w / 2, h / 2, w * 0.92f, h * 0.92f);
        } else if (kind == "crate") {
            // A wooden crate, its food heaped on top.
            RoundRect(s, w * 0.04f, h * 0.42f, w * 0.96f, h * 0.98f, 6, {150, 98, 52, 255});
            for (int i = 1; i < 3; ++i)
                RoundRect(s, w * 0.04f, h * (0.42f + 0.185f * i) - 1, w * 0.96f, h * (0.42f + 0.185f * i) + 2, 0,
                          {110, 70, 36, 255});
            // The copy forces the raw look on the heaped food, whatever state the rule gave the
            // crate.
            Recipe f = r;
            f.state = "raw";
            Food(s, f, w / 2, h * 0.38f, w * 0.8f, h * 0.66f);
        } else if (kind == "plate") {
            Ellipse(s, w / 2, h * 0.55f, w * 0.48f, h * 0.40f, {170, 178, 188, 255});
            Ellipse(s, w / 2, h * 0.53f, w * 0.44f, h * 0.36f, {245, 247, 250, 255});
            Ellipse(s, w / 2, h * 0.53f, w * 0.30f, h * 0.24f, {228, 232, 238, 255});
        } else if (kind == "pan") {
            // The handle comes first: it starts at 0.78 of the width while the pan reaches to
            // 0.82, so the pan covers the joint.
            RoundRect(s, w * 0.78f, h * 0.46f, w * 1.0f, h * 0.56f, 3, {60, 60, 66, 255});
            Ellipse(s, w * 0.42f, h * 0.52f, w * 0.40f, h * 0.40f, {50, 52, 58, 255});
            Ellipse(s, w * 0.42f, h * 0.52f, w * 0.33f, h * 0.33f, {90, 94, 102, 255});
        } else if (kind == "slot") {
            RoundRect(s, w * 0.06f, h * 0.2f, w * 0.94f, h * 0.9f, 8, {120, 84, 50, 255});
            RoundRect(s, w * 0.12f, h * 0.28f, w * 0.88f, h * 0.82f, 6, {236, 214, 176, 255});
        } else if (kind == "machine") {
            // A steel body with its kind's emoji as a badge; the level shown by dots.
            RoundRect(s, 0, h * 0.08f, w, h, 12, {86, 92, 104, 255});
            RoundRect(s, w * 0.03f, h * 0.12f, w * 0.97f, h * 0.96f, 10, fill);
            if (!r.emoji.empty()) {
                SDL_Surface* e = emoji_.Render(r.emoji);
                // On a 200 x 100 machine the badge is 34 pixels wide and centred near (180, 27),
                // which keeps it inside the right edge.
                float badge = std::min(w, h) * 0.34f;
                Place(s, e, w - badge * 0.6f, h * 0.08f + badge * 0.55f, badge, badge);
                SDL_FreeSurface(e);
            }
        } else if (kind == "bubble") {
            RoundRect(s, 2, 2, w - 2, h * 0.84f, 18, {120, 120, 130, 255});
            RoundRect(s, 5, 5, w - 5, h * 0.84f - 3, 15, {255, 255, 255, 255});
            // The tail starts 4 pixels above the bubble's lower edge, so it paints over the
            // 3-pixel grey border there and joins the white inside.
            Triangle(s, w * 0.40f, h * 0.84f - 4, w * 0.58f, h * 0.84f - 4, w * 0.46f, h * 0.99f, {255, 255, 255, 255});
        } else if (kind == "panel") {
            Rgba edge = ParseColor(r.spec.value("edge", json()), {60, 40, 30, 255});
            float radius = r.spec.value("radius", 20.0f);
            RoundRect(s, 0, 0, w, h, radius, edge);
            // Inset by 4 pixels with a radius 4 smaller, so the two corners share a centre and the
            // border keeps its width round the bend.
            RoundRect(s, 4, 4, w - 4, h - 4, std::max(0.0f, radius - 4), fill);
            if (!r.emoji.empty()) Icon(s, r, w / 2, h / 2, std::min(w, h) * 0.7f);
        } else if (kind == "button") {
            // The shadow reaches the full height and the face ends at 0.94 of it, which leaves a
            // dark strip below. The icon is centred at 0.47, the middle of the face and not of the
            // picture.
            RoundRect(s, 0, h * 0.06f, w, h, std::min(w, h) * 0.3f, {40, 40, 40, 150});
            RoundRect(s, 0, 0, w, h * 0.94f, std::min(w, h) * 0.3f, fill);
            if (!r.emoji.empty()) Icon(s, r, w / 2, h * 0.47f, std::min(w, h) * 0.66f);
        } else if (kind == "round") {
            Ellipse(s, w / 2, h / 2, w / 2 - 1, h / 2 - 1, fill);
            if (!r.emoji.empty()) Icon(s, r, w / 2, h / 2, std::min(w, h) * 0.62f);
        } else if (kind == "rect") {
            RoundRect(s, 0, 0, w, h, r.spec.value("radius", 0.0f), fill);
        } else if (kind == "customer") {
            Customer(s, r);
        } else if (kind == "backdrop") {
            Backdrop(s, r);
        } else {  // tile: a rounded tile of its colour with its emoji
            RoundRect(s, 0, 0, w, h, std::min(w, h) * 0.18f, fill);
            if (!r.emoji.empty()) Icon(s, r, w / 2, h / 2, std::min(w, h) * 0.72f);
        }
        // Drawn last so that the dots lie on top, whatever the kind.
        if (r.level > 0) Level(s, r.level);
        return s;
    }

private:
    // With no glyph for the emoji both calls do nothing, as freeing a null surface is allowed, and
    // the shape beneath stays plain.
    void Icon(SDL_Surface* s, const Recipe& r, float cx, float cy, float size) {
        SDL_Surface* e = emoji_.Render(r.emoji);
        Place(s, e, cx, cy, size, size);
        SDL_FreeSurface(e);
    }

    // A food by its state: raw paler, cooked as it is, burning reddened with a flame, burned dark with
    // smoke; drinks empty (a faint outline) and poured.
    void Food(SDL_Surface* s, const Recipe& r, float cx, float cy, float bw, float bh) {
        SDL_Surface* e = emoji_.Render(r.emoji);
        if (!e) return;
        const std::string& st = r.state;
        // The picture was rendered afresh for this call, so the tint does not reach other
        // pictures. States not tested here, such as cooked, poured or none, keep their own
        // colours.
        if (st == "raw") Tint(e, {255, 246, 228, 255}, 0.45f);
        if (st == "burning") Tint(e, {230, 40, 20, 255}, 0.35f);
        if (st == "burned") Tint(e, {45, 30, 22, 255}, 0.72f);
        if (st == "empty") Tint(e, {225, 232, 240, 255}, 0.7f);
        Place(s, e, cx, cy, bw, bh);
        SDL_FreeSurface(e);
        if (st == "burning") {
            SDL_Surface* f = emoji_.Render("🔥");
            // Added after the tint so the flame keeps its own colours. It sits low on the right,
            // the smoke high on the right, since y grows downward.
            Place(s, f, cx + bw * 0.28f, cy + bh * 0.22f, bw * 0.46f, bh * 0.46f);
            SDL_FreeSurface(f);
        } else if (st == "burned") {
            SDL_Surface* f = emoji_.Render("💨");
            Place(s, f, cx + bw * 0.22f, cy - bh * 0.28f, bw * 0.44f, bh * 0.4f);
            SDL_FreeSurface(f);
        }
    }

    // A body in its look's colour, the face of its mood.
    void Customer(SDL_Surface* s, const Recipe& r) {
        const float w = float(r.w), h = float(r.h);
        std::size_t look = 0;
        if (r.spec.contains("lookIndex")) {
            const std::string v = r.spec["lookIndex"].get<std::string>();
            look = v.empty() ? 0 : std::size_t(std::stoi(v));
        }
        // The look number wraps round the list: with five colours, look 7 takes the colour at
        // index 2. An empty list gives one fixed blue.
        Rgba body =
            looks_.size() ? ParseColor(looks_[look % looks_.size()], {80, 120, 200, 255}) : Rgba{80, 120, 200, 255};
        RoundRect(s, w * 0.16f, h * 0.52f, w * 0.84f, h, w * 0.22f, body);
        // Both radii come from the width, so the head stays round at any height. It is drawn after
        // the body and covers its upper edge where they meet.
        Ellipse(s, w / 2, h * 0.3f, w * 0.29f, w * 0.29f, {255, 255, 255, 255});
        Icon(s, r, w / 2, h * 0.3f, w * 0.54f);
    }

    void Backdrop(SDL_Surface* s, const Recipe& r) {
        const float w = float(r.w), h = float(r.h);
        Rgba top = ParseColor(r.spec.value("top", json()), {120, 170, 220, 255});
        Rgba bottom = ParseColor(r.spec.value("color", json()), {90, 90, 100, 255});
        for (int y = 0; y < s->h; ++y) {
            // Runs from 0 in the first row to 1 in the last, so both end colours appear exactly;
            // the limit avoids dividing by zero at height 1. At height 101, row 50 is halfway, and
            // red from 120 to 90 gives 105.
            float t = y / std::max(1.0f, h - 1);
            Rgba c{Uint8(top.r + (bottom.r - top.r) * t), Uint8(top.g + (bottom.g - top.g) * t),
                   Uint8(top.b + (bottom.b - top.b) * t), 255};
            for (int x = 0; x < s->w; ++x) Blend(s, x, y, c, 1);
        }
        (void)w;
    }

    // Level 1..3 as dots in the lower right corner.
    void Level(SDL_Surface* s, int level) {
        float d = std::max(5.0f, std::min(s->w, s->h) * 0.09f);
        for (int i = 0; i < level; ++i) {
            // The dots run leftward from the corner, 1.3 d apart. On a 100 x 100 picture d is 9
            // and the centres lie at x 91, 79.3 and 67.6, all at y 91.
            float cx = s->w - d * (1.0f + 1.3f * i), cy = s->h - d;
            Ellipse(s, cx, cy, d * 0.62f, d * 0.62f, {40, 40, 40, 230});
            Ellipse(s, cx, cy, d * 0.45f, d * 0.45f, {255, 214, 60, 255});
        }
    }

    Emoji& emoji_;
    json looks_;
};

// ---- the names the assets use -----------------------------------------------------------------------

void Collect(const json& v, const std::string& key, const std::set<std::string>& fields, bool dataTable,
             std::set<std::string>& out) {
    // Walks the document carrying the name of the enclosing field. Below a picture field that name
    // is kept instead of the inner keys, so with "icon" as a field, {"icon": {"data": ["a", "b"]}}
    // yields both names. In a data table, strings under "data" count as well.
    if (v.is_object()) {
        // A picture field may hold its names in a table of its own ({"data": [...]}).
        const bool pictures = fields.count(key) > 0;
        for (auto it = v.begin(); it != v.end(); ++it)
            Collect(it.value(), pictures ? key : it.key(), fields, dataTable, out);
    } else if (v.is_array()) {
        // Elements take the array's own key, so a list of names is treated like a single one.
        for (auto& x : v) Collect(x, key, fields, dataTable, out);
    } else if (v.is_string() && (fields.count(key) || (dataTable && key == "data"))) {
        const std::string s = v.get<std::string>();
        // Object paths ("~/Lid", "Screen/Bar") are references, not pictures.
        if (!s.empty() && s.find('/') == std::string::npos && s.find('~') == std::string::npos) out.insert(s);
    }
}

// The pattern has to cover the whole path relative to the assets folder.
bool Matches(const std::string& relative, const std::string& pattern) {
    return std::regex_match(relative, std::regex(pattern));
}

// "cat:idle" is saved as "cat.idle.png". Only the file name changes; sizes.json keeps the name
// with its colon.
std::string FileNameOf(const std::string& picture) {
    std::string f = picture;
    std::replace(f.begin(), f.end(), ':', '.');
    return f + ".png";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: placeholder_art <assets folder> <output folder> [emoji font]\n";
        return 2;
    }
    const fs::path assets = argv[1], out = argv[2];
    const fs::path fontFile = argc > 3 ? fs::path(argv[3]) : fs::path(kDefaultEmojiFont);
    if (!fs::is_regular_file(fontFile)) {
        std::cerr << "placeholder_art: the colour emoji font " << fontFile.string()
                  << " is missing; install the Debian package fonts-noto-color-emoji\n";
        return 1;
    }
    json tableJson;
    try {
        std::ifstream in(assets / "art" / "placeholders.json");
        tableJson = json::parse(in);
    } catch (const std::exception& e) {
        std::cerr << "placeholder_art: cannot read " << (assets / "art" / "placeholders.json").string() << ": "
                  << e.what() << "\n";
        return 1;
    }
    const Table table(tableJson);
    const auto fieldList = table.PictureFields();
    const std::set<std::string> fields(fieldList.begin(), fieldList.end());
    const auto dataTables = table.DataTables();

    std::set<std::string> names;
    for (auto& entry : fs::recursive_directory_iterator(assets)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string rel = fs::relative(entry.path(), assets).generic_string();
        // The rule table lies in this folder, and its strings are rules, not uses of a picture.
        if (rel.rfind("art/", 0) == 0) continue;
        json doc;
        try {
            std::ifstream in(entry.path());
            doc = json::parse(in);
        } catch (const std::exception& e) {
            std::cerr << "placeholder_art: skipping " << rel << ": " << e.what() << "\n";
            // One unreadable file does not stop the run, but names used only there are not drawn.
            continue;
        }
        const bool isData =
            std::any_of(dataTables.begin(), dataTables.end(), [&](const std::string& p) { return Matches(rel, p); });
        Collect(doc, "", fields, isData, names);
        // Skeletons: one picture per animation.
        if (rel.rfind("anim/", 0) == 0 && doc.contains("animations")) {
            const std::string skeleton = entry.path().stem().string();
            names.insert(skeleton + ":");  // before its first animation starts
            for (auto& a : doc["animations"])
                if (a.contains("name")) names.insert(skeleton + ":" + a["name"].get<std::string>());
        }
    }
    // Exact entries are drawn even when no asset mentions them. The set drops names already found
    // and keeps the order the same from run to run.
    for (auto it = table.Exact().begin(); it != table.Exact().end(); ++it) names.insert(it.key());

    // No SDL subsystem is asked for: all drawing is done in memory, so no display is needed.
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::cerr << "placeholder_art: SDL cannot start: " << SDL_GetError() << "\n";
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), kEmojiStrike);
    if (!font) {
        std::cerr << "placeholder_art: cannot open " << fontFile.string() << ": " << TTF_GetError() << "\n";
        return 1;
    }
    Emoji emoji(font);
    Painter painter(emoji, tableJson.value("customerLooks", json::array()));

    std::error_code ec;
    fs::create_directories(out, ec);
    json sizes = json::object();
    std::vector<std::string> uncovered;
    std::vector<std::pair<std::string, SDL_Surface*>> sheet;
    for (const std::string& name : names) {
        std::optional<Recipe> recipe = table.Resolve(name);
        if (!recipe) {
            // Collected rather than stopping here, so that one run reports all the missing names.
            uncovered.push_back(name);
            continue;
        }
        SDL_Surface* pic = painter.Draw(*recipe);
        if (!pic) continue;
        const fs::path file = out / FileNameOf(name);
        if (IMG_SavePNG(pic, file.c_str()) != 0) {
            std::cerr << "placeholder_art: cannot write " << file.string() << ": " << IMG_GetError() << "\n";
            return 1;
        }
        sizes[name] = {recipe->w, recipe->h};
        // The surface now belongs to the sheet and is freed once its cell has been drawn.
        sheet.emplace_back(name, pic);
    }
    {
        std::ofstream o(out / "sizes.json");
        o << sizes.dump(1) << "\n";
    }
    // The contact sheet: every picture in a cell of 96 pixels, named beneath, for a look at the whole set.
    const int cell = 96, label = 14, cols = 24;
    // Division rounded up: 25 pictures give (25 + 23) / 24 = 2 rows. With no pictures, one empty
    // row is still made, so the surface has a height.
    const int rows = int((sheet.size() + cols - 1) / cols);
    SDL_Surface* contact = NewSurface(cols * cell, std::max(1, rows) * (cell + label));
    SDL_FillRect(contact, nullptr, SDL_MapRGBA(contact->format, 40, 44, 52, 255));
    // The label font is optional; without it the sheet is drawn with no names.
    TTF_Font* labelFont = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 9);
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        // Cells fill row by row, each row being 96 + 14 pixels high: picture 25 lands in column 1
        // of row 1, at (96, 110).
        const int cx = int(i % cols) * cell, cy = int(i / cols) * (cell + label);
        Place(contact, sheet[i].second, cx + cell / 2.0f, cy + cell / 2.0f, cell - 6.0f, cell - 6.0f);
        if (labelFont) {
            std::string n = sheet[i].first;
            if (n.size() > 18) n = n.substr(0, 17) + "…";
            if (SDL_Surface* t = TTF_RenderUTF8_Blended(labelFont, n.c_str(), {230, 230, 230, 255})) {
                SDL_Rect at{cx + 2, cy + cell, t->w, t->h};
                SDL_BlitSurface(t, nullptr, contact, &at);
                SDL_FreeSurface(t);
            }
        }
        SDL_FreeSurface(sheet[i].second);
    }
    IMG_SavePNG(contact, (out / "contact-sheet.png").c_str());
    SDL_FreeSurface(contact);
    if (labelFont) TTF_CloseFont(labelFont);
    // Fonts have to be closed before TTF_Quit; the painter and the emoji renderer, which still
    // point to this one, are not used again.
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    std::cout << "placeholder_art: " << sizes.size() << " pictures in " << out.string() << "\n";
    // Checked last, so the covered pictures, sizes.json and the contact sheet have been dealt with
    // even when the run ends in failure.
    if (!uncovered.empty()) {
        std::cerr << "placeholder_art: " << uncovered.size() << " picture names have no rule in placeholders.json:";
        for (auto& n : uncovered) std::cerr << " " << n;
        std::cerr << "\n";
        return 1;
    }
    return 0;
}
