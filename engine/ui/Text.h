#pragma once
// A text label with rich-text markup. Headless, glyphs have fixed metrics: every character advances half
// the font size and a line is 1.2 font sizes high, so layout and link hit tests are exact and repeatable.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace Engine {

ENGINE_ENUM(TextAlignment, int, (TopLeft, 0), (Top, 1), (TopRight, 2), (Left, 3), (Center, 4), (Right, 5),
            (BottomLeft, 6), (Bottom, 7), (BottomRight, 8))

struct TextLinkInfo {
    std::string linkId;
    std::string linkText;
    int linkTextfirstCharacterIndex = 0;
    int linkTextLength = 0;
};

struct TextCharacterInfo {
    std::string character;  // one UTF-8 code point
    Rect box;               // in the element's local space
    int line = 0;
    int link = -1;  // index into linkInfo, or -1
};

class Text : public Component {
public:
    static constexpr ComponentKind kComponentKind = ComponentKind::Text;
    std::string text;
    std::string font;                // font asset name; "" is the default font
    std::string fontSharedMaterial;  // "" is the font's own material
    float fontSize = 36;
    Color color;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool richText = true;
    bool enableWordWrapping = true;
    bool raycastTarget = true;
    ENGINE_FIELDS(Text, text, font, fontSharedMaterial, fontSize, color, alignment, richText, enableWordWrapping,
                  raycastTarget)

    static constexpr float kAdvance = 0.5f;     // of the font size, per character
    static constexpr float kLineHeight = 1.2f;  // of the font size

    void SetText(std::string value) { text = std::move(value); }
    // The text as shown: markup removed.
    std::string GetParsedText() const;
    const std::vector<TextLinkInfo>& linkInfo() const;
    const std::vector<TextCharacterInfo>& characterInfo() const;
    int characterCount() const { return static_cast<int>(characterInfo().size()); }
    int lineCount() const;
    // The size the text needs unwrapped (width) and wrapped to its rectangle (height).
    float preferredWidth() const;
    float preferredHeight() const;

    // The link whose characters lie under a screen point, or -1. The camera is the one the element is seen
    // through (ignored for overlay canvases).
    int FindIntersectingLink(Vector2 screenPosition, const Camera* camera) const;

    struct Layout;  // the laid-out text, cached until what it depends on changes

private:
    const Layout& Laid() const;
    mutable std::shared_ptr<Layout> layout_;
};

}  // namespace Engine
