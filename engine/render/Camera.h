#pragma once
// An orthographic 2D camera: world units map to screen pixels by the ortho size.
#include "engine/core/GameObject.h"

namespace Engine {

class Camera : public Component {
public:
    static constexpr ComponentKind kComponentKind = ComponentKind::Camera;
    float orthographicSize = 960;  // half the visible height in world units
    int depth = 0;
    ENGINE_FIELDS(Camera, orthographicSize, depth)

    // The first enabled camera tagged "MainCamera" in the loaded scenes.
    static Camera* main();
    float PixelsPerUnit() const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
};

}  // namespace Engine
