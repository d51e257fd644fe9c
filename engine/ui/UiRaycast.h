#pragma once
// The UI elements under a screen point: raycast targets (images, raw images, texts) of every enabled canvas,
// clipped by masks, skipped under canvas groups that do not block raycasts, topmost first by draw order.
#include <vector>

#include "engine/input/PointerEventData.h"

namespace Engine::UiRaycast {

bool IsRaycastTarget(const Component& c);
std::vector<RaycastResult> RaycastAll(Vector2 screen);

}  // namespace Engine::UiRaycast
