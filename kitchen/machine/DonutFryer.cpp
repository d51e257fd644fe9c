/*
 * Shows the pots and sets their pictures by machine level once the base Init has run. Both lists
 * must hold two entries, because entries 0 and 1 are indexed directly.
 */
#include "kitchen/machine/DonutFryer.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"

namespace Brasswick::Panterra::Core::Machine {

void DonutFryer::Init() {
    Machine::Init();
    if (levelFryer.size() < 2 || imageFryer.size() < 2) {
        Engine::LogError(fmt::format("donut fryer '{}' needs two pots and two pot pictures ({} and {})", name(),
                                     levelFryer.size(), imageFryer.size()));
        return;
    }
    // An empty pot reference is skipped; a null `sprite` changes visibility alone.
    auto pot = [this](std::size_t i, bool shown, const std::string* sprite) {
        Engine::GameObject* g = levelFryer[i].Get();
        if (!g) return;
        g->SetActive(shown);
        if (sprite)
            if (auto* image = g->GetComponent<Engine::Image>()) image->sprite = *sprite;
    };
    pot(0, true, nullptr);
    // Level 1 is the sole one-pot case: any other value, 0 included, shows both pots with picture
    // 1.
    if (level == 1) {
        pot(1, false, nullptr);
        pot(0, true, &imageFryer[0]);
    } else {
        pot(1, true, &imageFryer[1]);
        pot(0, true, &imageFryer[1]);
    }
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::DonutFryer)
