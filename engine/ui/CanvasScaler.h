/*
 * Holds a reference resolution, 1080 by 1920 unless set, and a width-or-height match as component
 * fields.
 */
#pragma once
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace Engine {

class CanvasScaler : public Component {
public:
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    ENGINE_FIELDS(CanvasScaler, referenceResolution, matchWidthOrHeight)
};

}  // namespace Engine
