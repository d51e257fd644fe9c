#pragma once
// Sums of local positions up a UI object's ancestors, to place an effect at an element inside nested panels.
#include "engine/base/Math.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace VeloraModule::Utility {

class TraverseExtension {
public:
    // The local positions of origin and its ancestors, at most `level` objects (zero for level 0 or less).
    static Engine::Vector3 TotalPositionAncestorSelf(const Engine::Transform* origin, int level);
    static Engine::Vector3 TotalPositionAncestorSelf(const Engine::GameObject* origin, int level);
    // The local positions of origin and its ancestors, leaving out the outer ancestors that only stretch
    // over their parent (anchors (0,0)-(1,1)) or sit at its corner (anchors (0,0)-(0,0)).
    static Engine::Vector3 TotalPositioEndNoChangeSelf(const Engine::Transform* origin);
    static Engine::Vector3 TotalPositioEndNoChangeSelf(const Engine::GameObject* origin);
};

}  // namespace VeloraModule::Utility
