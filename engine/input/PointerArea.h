#pragma once
// Makes a scene object (one on no canvas) touchable: a rectangle in the object's local space, centred on
// `offset`. The object under a point is the topmost such area by draw order.
#include <vector>

#include "engine/input/PointerEventData.h"

namespace Engine {

class PointerArea : public Component {
public:
    static constexpr ComponentKind kComponentKind = ComponentKind::PointerArea;
    Vector2 size{100, 100};
    Vector2 offset;
    ENGINE_FIELDS(PointerArea, size, offset)

    bool ContainsWorldPoint(Vector3 world) const;
    // Scene objects under a screen point, topmost first, seen through the main camera.
    static std::vector<RaycastResult> RaycastAll(Vector2 screen);
};

}  // namespace Engine
