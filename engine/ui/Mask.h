#pragma once
#include "engine/core/GameObject.h"

namespace Engine {

// Clips its children to its rectangle: what lies outside is neither drawn nor hit by the pointer.
class Mask : public Component {
public:
    bool showMaskGraphic = true;
    ENGINE_FIELDS(Mask, showMaskGraphic)

    // Every enabled mask above the object (itself excluded) contains the world point.
    static bool PassesMasks(const GameObject& g, Vector3 world);
};

// The same clip by rectangle, without a mask graphic.
class RectMask2D : public Component {};

}  // namespace Engine
