#pragma once
// What one frame shows, independent of any backend: every active object's enabled drawing component
// (images, texts, skeletons, playing particle effects), placed in screen pixels (origin lower left) and
// sorted by the engine's one draw-order key. The window backend paints it; the layout file lists it.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {

class Component;
class GameObject;

enum class DrawKind { Image, Text, Skeleton, Particles };

struct DrawItem {
    DrawKind kind = DrawKind::Image;
    const GameObject* object = nullptr;  // valid for the frame the list was built in
    DrawKey key;
    Vector2 corners[4];  // screen pixels: lower-left, upper-left, upper-right, lower-right
    Rect bounds;         // the corners' bounding box, screen pixels

    Color color;
    std::string name;      // image: the sprite; skeleton: its current animation; text: the text as shown
    std::string skeleton;  // skeleton: its data asset's name ("customer_01" for "anim/customer_01")
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool grayScale = false;
    // The masks above the item (their screen rectangles intersected): nothing outside is drawn.
    bool clipped = false;
    Rect clip;
    // Texts.
    std::string font;
    float fontSize = 0;  // screen pixels
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wordWrap = true;
};

class DrawList {
public:
    // Everything the current world shows now, in draw order (back to front).
    static DrawList Build();

    const std::vector<DrawItem>& items() const { return items_; }
    bool empty() const { return items_.empty(); }

private:
    std::vector<DrawItem> items_;
};

}  // namespace Engine
