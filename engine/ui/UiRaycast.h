#pragma once
// The UI elements under a screen point: raycast targets (images, raw images, texts) of every enabled canvas,
// clipped by masks, skipped under canvas groups that do not block raycasts, topmost first by draw order.
#include <vector>

#include "engine/input/PointerEventData.h"

namespace Engine::UiRaycast {

bool IsRaycastTarget(const Component& c);
// The rectangle, in the element's local space, a graphic is drawn in and hit over: its RectTransform's, else
// one centred on its position: an image's picture size (a raw image's texture size), a text's 300 x 60.
Rect GraphicRect(const Component& graphic);
std::vector<RaycastResult> RaycastAll(Vector2 screen);

}  // namespace Engine::UiRaycast
