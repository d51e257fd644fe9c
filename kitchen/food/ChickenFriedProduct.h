#pragma once
// Marks the fried chicken in a scene; it holds nothing and does nothing.
#include "engine/core/GameObject.h"

namespace Brasswick::Panterra::Core::Food {

class ChickenFriedProduct : public Engine::Component {};

}  // namespace Brasswick::Panterra::Core::Food
