#pragma once
// Weighted random choice: each key is picked in proportion to its weight.
#include <vector>

#include "data/gamedata/Int2Serialize.h"
#include "engine/base/Random.h"

namespace VeloraModule::Utility {

class ProportionalSelection {
public:
    // The one generator of every weighted choice, made (from the engine's seedable generator) at first use.
    static Engine::Random::Generator& Rnd();

    // The key of a pair chosen by weight (`value`); weights of 0 are never chosen. 1 when nothing can be.
    static int SelectItem(const std::vector<Panterra::GameData::Int2Serialize>& collections);
};

}  // namespace VeloraModule::Utility
