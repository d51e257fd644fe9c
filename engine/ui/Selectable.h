#pragma once
#include "engine/core/GameObject.h"

namespace Engine {

// The interactable part every widget shares.
class Selectable : public Component {
public:
    bool interactable = true;

    // Interactable itself, active and enabled, and allowed by every canvas group above it.
    bool IsInteractable() const;
};

}  // namespace Engine
