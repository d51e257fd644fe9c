/*
 * Turns a marked-up string into characters with boxes, lines and links, and answers questions
 * about the result. The public getters and the link hit test go through Laid, which returns the
 * cached layout while its inputs are unchanged and otherwise parses the markup, breaks lines and
 * places the characters. References from linkInfo and characterInfo point into that cache, so a
 * later call after a change of text, size or rectangle can leave them dangling.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/base/StringUtil.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

// One layout with the inputs it was made from, which Laid compares to decide on reuse. glyphs,
// glyphLink and chars run in parallel: index g means the same character in all three.
struct Text::Layout {
    // What it was laid out from.
    std::string text;
    float fontSize = 0;
    bool richText = true, wrap = true;
    TextAlignment alignment = TextAlignment::TopLeft;
    Rect rect;

    std::string parsed;
    std::vector<std::string> glyphs;  // code points of the parsed text
    std::vector<int> glyphLink;
    std::vector<TextLinkInfo> links;
    std::vector<TextCharacterInfo> chars;
    int lines = 0;
    float widestUnwrapped = 0;
};

namespace {

// Names that Parse strips as markup, in lower case because it lowers the tag's name before
// comparing. An unknown name in angle brackets stays visible as text.
constexpr std::array<std::string_view, 33> kTags = {
    "b",         "i",         "u",         "s",     "color",  "size",    "link",   "sup",         "sub",
    "mark",      "font",      "material",  "alpha", "align",  "br",      "sprite", "noparse",     "nobr",
    "lowercase", "uppercase", "smallcaps", "style", "cspace", "mspace",  "indent", "line-height", "voffset",
    "width",     "margin",    "pos",       "space", "rotate", "gradient"};

// The high bits of a UTF-8 lead byte give the sequence length: 0xC3 shifted right by 5 is 6, so
// two bytes.
std::size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray byte counts as one character
}

// Text after the first equals sign, trimmed and without a matching pair of quotes; no equals sign
// gives an empty id. The length check keeps a lone quote from counting as both ends.
std::string LinkIdOf(std::string_view inside) {
    auto eq = inside.find('=');
    if (eq == std::string_view::npos) return {};
    std::string_view v = TextUtil::Trim(inside.substr(eq + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// Appends to glyphs, glyphLink and parsed together so they stay in step. A sequence cut off by the
// end of the string becomes a shorter glyph.
void AddGlyphs(Text::Layout& L, std::string_view s, int link) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = std::min(CodePointLength(static_cast<unsigned char>(s[i])), s.size() - i);
        L.glyphs.emplace_back(s.substr(i, n));
        L.glyphLink.push_back(link);
        L.parsed.append(s.substr(i, n));
        i += n;
    }
}

void Parse(Text::Layout& L, bool rich) {
    std::string_view t = L.text;
    int openLink = -1;
    bool noparse = false;
    std::size_t i = 0;
    while (i < t.size()) {
        if (rich && t[i] == '<') {
            auto close = t.find('>', i + 1);
            // Without a closing bracket the opening one falls through and is shown as a character.
            if (close != std::string_view::npos) {
                std::string_view inside = t.substr(i + 1, close - i - 1);
                bool closing = !inside.empty() && inside.front() == '/';
                std::string_view body = closing ? inside.substr(1) : inside;
                auto end = body.find_first_of("= ");
                std::string name = TextUtil::ToLower(body.substr(0, end));
                bool known = std::find(kTags.begin(), kTags.end(), name) != kTags.end();
                // Inside noparse, other tags count as plain text until its closing tag.
                if (noparse && !(closing && name == "noparse")) known = false;
                if (known) {
                    if (name == "noparse") {
                        noparse = !closing;
                    } else if (name == "link") {
                        if (closing) {
                            openLink = -1;
                        } else {
                            // The link starts at the next glyph to be added: two characters before
                            // it give index 2. Opening a link while another is open ends the
                            // earlier one, as openLink holds a single index.
                            L.links.push_back({LinkIdOf(body), "", static_cast<int>(L.glyphs.size()), 0});
                            openLink = static_cast<int>(L.links.size()) - 1;
                        }
                    } else if (name == "br" && !closing) {
                        AddGlyphs(L, "\n", openLink);
                    } else if (name == "sprite" && !closing) {
                        AddGlyphs(L, "\xEF\xBF\xBC", openLink);  // one picture takes one character's place
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        std::size_t n = std::min(CodePointLength(static_cast<unsigned char>(t[i])), t.size() - i);
        AddGlyphs(L, t.substr(i, n), openLink);
        i += n;
    }
    // Link texts are gathered once the glyphs are complete; lengths count code points, including
    // line breaks and sprite placeholders.
    for (std::size_t g = 0; g < L.glyphs.size(); ++g) {
        int link = L.glyphLink[g];
        if (link < 0) continue;
        auto& info = L.links[link];
        info.linkText += L.glyphs[g];
        ++info.linkTextLength;
    }
}

// Lines as [first, last) glyph ranges; a newline ends its line and belongs to it.
std::vector<std::pair<int, int>> BreakLines(const Text::Layout& L, float advance, float width) {
    std::vector<std::pair<int, int>> lines;
    const int n = static_cast<int>(L.glyphs.size());
    int start = 0, col = 0;
    int i = 0;
    auto isSpace = [&](int k) { return L.glyphs[k] == " " || L.glyphs[k] == "\t"; };
    while (i < n) {
        if (L.glyphs[i] == "\n") {
            lines.emplace_back(start, i + 1);
            start = i + 1;
            col = 0;
            ++i;
            continue;
        }
        // A width of zero or less turns wrapping off. A space never starts a new line by itself,
        // so it may run past the right edge.
        if (width <= 0 || isSpace(i)) {
            ++col;
            ++i;
            continue;
        }
        // A word: it moves to the next line when it does not fit and the line holds something already.
        int w = i;
        while (w < n && L.glyphs[w] != "\n" && !isSpace(w)) ++w;
        int len = w - i;
        // With advance 5 and width 50, "hello world" reaches column 6, and (6 + 5) * 5 = 55 is too
        // wide, so "world" starts line two. i stays put, and the word is tried again at column 0.
        if ((col + len) * advance > width + 1e-3f && col > 0) {
            lines.emplace_back(start, i);
            start = i;
            col = 0;
            continue;
        }
        // A word longer than the line breaks inside itself.
        for (int k = i; k < w; ++k) {
            // Testing col > 0 puts at least one character on a line, however narrow the rectangle.
            if (col > 0 && (col + 1) * advance > width + 1e-3f) {
                lines.emplace_back(start, k);
                start = k;
                col = 0;
            }
            ++col;
        }
        i = w;
    }
    // Empty text still gives one line, while a final newline adds no empty line after it.
    if (start < n || lines.empty()) lines.emplace_back(start, n);
    return lines;
}

}  // namespace

const Text::Layout& Text::Laid() const {
    Rect r;
    if (auto* rt = GetComponent<RectTransform>()) r = rt->rect();
    auto& L = layout_;
    if (L && L->text == text && L->fontSize == fontSize && L->richText == richText && L->wrap == enableWordWrapping &&
        L->alignment == alignment && L->rect == r)
        return *L;
    auto fresh = std::make_shared<Layout>();
    fresh->text = text;
    fresh->fontSize = fontSize;
    fresh->richText = richText;
    fresh->wrap = enableWordWrapping;
    fresh->alignment = alignment;
    fresh->rect = r;
    Parse(*fresh, richText);

    const float adv = fontSize * kAdvance, lineH = fontSize * kLineHeight;
    for (auto& [a, b] : BreakLines(*fresh, adv, 0)) {
        int visible = b - a - ((b > a && fresh->glyphs[b - 1] == "\n") ? 1 : 0);
        fresh->widestUnwrapped = std::max(fresh->widestUnwrapped, visible * adv);
    }
    auto lines = BreakLines(*fresh, adv, enableWordWrapping ? r.width : 0);
    fresh->lines = static_cast<int>(lines.size());
    // The alignment values form rows of three: Right is 5, so h = 2 (right) and v = 1 (middle).
    int h = static_cast<int>(alignment) % 3, v = static_cast<int>(alignment) / 3;
    float blockH = fresh->lines * lineH;
    float top = v == 0 ? r.yMax() : v == 1 ? r.center().y + blockH / 2 : r.yMin() + blockH;
    for (int li = 0; li < fresh->lines; ++li) {
        auto [a, b] = lines[li];
        int visible = b - a - ((b > a && fresh->glyphs[b - 1] == "\n") ? 1 : 0);
        float w = visible * adv;
        float x = h == 0 ? r.xMin() : h == 1 ? r.center().x - w / 2 : r.xMax() - w;
        // The bottom edge of the box, because y grows upwards and lines are stacked down from top.
        float y = top - (li + 1) * lineH;
        for (int g = a; g < b; ++g) {
            bool nl = fresh->glyphs[g] == "\n";
            // A newline keeps its entry so the indices match glyphs, but its zero width excludes
            // it from link hits.
            fresh->chars.push_back({fresh->glyphs[g], Rect{x, y, nl ? 0.0f : adv, lineH}, li, fresh->glyphLink[g]});
            if (!nl) x += adv;
        }
    }
    L = std::move(fresh);
    return *L;
}

std::string Text::GetParsedText() const { return Laid().parsed; }
const std::vector<TextLinkInfo>& Text::linkInfo() const { return Laid().links; }
const std::vector<TextCharacterInfo>& Text::characterInfo() const { return Laid().chars; }
int Text::lineCount() const { return Laid().lines; }
float Text::preferredWidth() const { return Laid().widestUnwrapped; }
float Text::preferredHeight() const { return Laid().lines * fontSize * kLineHeight; }

int Text::FindIntersectingLink(Vector2 screenPosition, const Camera* camera) const {
    const Layout& L = Laid();
    if (L.links.empty()) return -1;
    Vector2 local;
    if (auto* rt = GetComponent<RectTransform>()) {
        if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPosition, camera, local)) return -1;
    } else {
        Vector3 world;
        if (!RectTransformUtility::ScreenPointToWorldPoint(gameObject(), screenPosition, camera, world)) return -1;
        Vector3 l = transform().InverseTransformPoint(world);
        local = {l.x, l.y};
    }
    for (auto& c : L.chars)
        if (c.link >= 0 && c.box.width > 0 && c.box.Contains(local)) return c.link;
    return -1;
}

}  // namespace Engine

ENGINE_COMPONENT(Engine::Text)
