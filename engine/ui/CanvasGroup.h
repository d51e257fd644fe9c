#pragma once
#include "engine/core/GameObject.h"

namespace Engine {

// Alpha, interactability and raycast blocking for a whole subtree of UI.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    ENGINE_FIELDS(CanvasGroup, alpha, interactable, blocksRaycasts, ignoreParentGroups)

    // The groups above an object (itself included) allow interaction / raycasts.
    static bool AllowsInteraction(const GameObject& g);
    static bool AllowsRaycasts(const GameObject& g);
};

}  // namespace Engine
