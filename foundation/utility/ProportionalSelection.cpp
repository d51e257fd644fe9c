/*
 * Sums the weights, draws a number below the sum and walks the list until the running sum passes
 * the draw. The generator is built lazily, and the StaticReset hook empties its slot so that the
 * next draw builds another.
 */
#include "foundation/utility/ProportionalSelection.h"

#include <climits>
#include <cstdint>
#include <optional>

#include "engine/base/StaticReset.h"

namespace VeloraModule::Utility {
namespace {
std::optional<Engine::Random::Generator>& Shared() {
    static std::optional<Engine::Random::Generator> g;
    return g;
}
Engine::StaticReset reset{[] { Shared().reset(); }};
}  // namespace

Engine::Random::Generator& ProportionalSelection::Rnd() {
    auto& g = Shared();
    if (!g) g = Engine::Random::NewGenerator();
    return *g;
}

int ProportionalSelection::SelectItem(const std::vector<Panterra::GameData::Int2Serialize>& collections) {
    std::int64_t total = 0;
    for (auto& p : collections) total += p.value;
    // Weights beyond what one draw can reach are capped, so the draw stays in range.
    const int top = total > INT_MAX ? INT_MAX : static_cast<int>(total);
    const int r = top > 0 ? Rnd().Range(0, top) : 0;
    std::int64_t running = 0;
    for (auto& p : collections) {
        // With weights 2, 0, 3, draws 0-1 take the first key and 2-4 the third; a zero weight
        // never moves the sum past r.
        running += p.value;
        if (running > r) return p.key;
    }
    return 1;
}

}  // namespace VeloraModule::Utility
