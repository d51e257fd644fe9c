/*
 * Sizes a raw image from its texture and uv window, and converts rectangles to and from JSON.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void RawImage::SetNativeSize() {
    if (texture.empty()) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Vector2 s = Sprites::SizeOf(texture);
    // A texture 200 pixels wide with a uv width of 0.5 gives an element 100 wide.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s.x * uvRect.width);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s.y * uvRect.height);
}

// Accepts an array of four numbers or an object. In an object, a missing key leaves that field's
// present value and an unknown key is passed over.
void JsonCodec<Rect>::Read(const Json& j, Rect& v, ReadContext& c) {
    auto num = [&c](const Json& n) {
        if (!n.is_number()) c.Fail(std::string("expected a number, got ") + JsonKindName(n));
        return n.get<float>();
    };
    if (j.is_array()) {
        if (j.size() != 4) c.Fail("a rect is [x, y, width, height]");
        v = {num(j[0]), num(j[1]), num(j[2]), num(j[3])};
        return;
    }
    if (!j.is_object()) c.Fail(std::string("expected a rect, got ") + JsonKindName(j));
    for (auto [key, field] : {std::pair{"x", &v.x}, {"y", &v.y}, {"width", &v.width}, {"height", &v.height}})
        if (auto it = j.find(key); it != j.end()) *field = num(*it);
}

// Writes the object form with all four keys, so reading it back sets every field.
Json JsonCodec<Rect>::Write(const Rect& v, WriteContext&) {
    return Json{{"x", FloatToJson(v.x)},
                {"y", FloatToJson(v.y)},
                {"width", FloatToJson(v.width)},
                {"height", FloatToJson(v.height)}};
}

}  // namespace Engine

ENGINE_COMPONENT(Engine::RawImage)
