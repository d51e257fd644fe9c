#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace Engine {

// A picture shown whole or by a window of it (uvRect in 0..1 texture coordinates).
class RawImage : public Component {
public:
    static constexpr ComponentKind kComponentKind = ComponentKind::RawImage;
    std::string texture;
    Color color;
    Rect uvRect{0, 0, 1, 1};
    bool raycastTarget = true;
    ENGINE_FIELDS(RawImage, texture, color, uvRect, raycastTarget)

    // Sizes the element's rectangle to the texture's pixel size times the uv window.
    void SetNativeSize();
};

template <>
struct JsonCodec<Rect> {
    static void Read(const Json& j, Rect& v, ReadContext& c);
    static Json Write(const Rect& v, WriteContext& c);
};

}  // namespace Engine
