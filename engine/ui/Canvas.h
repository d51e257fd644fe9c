#pragma once
#include <string>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace Engine {

// The engine's sorting layers, in draw order: "Default", "UI", "Popup", "Overlay", then any layer named later,
// appended.
namespace SortingLayer {
int GetLayerValueFromName(const std::string& name);  // appends an unknown name
const std::vector<std::string>& Layers();
}  // namespace SortingLayer

ENGINE_ENUM(RenderMode, int, (ScreenSpaceOverlay, 0), (ScreenSpaceCamera, 1), (WorldSpace, 2))

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool overrideSorting = false;
    Ref<Camera> worldCamera;
    ENGINE_FIELDS(Canvas, renderMode, sortingLayerName, sortingOrder, overrideSorting, worldCamera)

    // The canvas whose sorting applies: this one when it is a root or overrides, else the parent canvas's.
    const Canvas& SortingCanvas() const;
    int sortingLayerValue() const { return SortingLayer::GetLayerValueFromName(SortingCanvas().sortingLayerName); }
};

// One draw-order key for canvases and world renderers alike: layer, then order, then hierarchy order. An
// object under a canvas takes its sorting canvas's layer and order; a scene skeleton on no canvas its own.
struct DrawKey {
    int layer = 0;
    int order = 0;
    std::vector<int> hierarchy;  // sibling indices from the root
    bool operator<(const DrawKey& o) const;
};
DrawKey DrawKeyOf(const GameObject& g);

}  // namespace Engine
