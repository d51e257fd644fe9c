/*
 * Forwards giving, its check and the double tap to TrayGive, which gets this plate's counting rule
 * from MatchRule.
 */
#include "kitchen/tray/TraySushiRice.h"

#include "engine/core/ComponentRegistrar.h"

// Two of one name against one of it is no match.
bool TraySushiRice::CheckCanGive(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return GiveRules::SameNamesCounted(a, b);
}

void TraySushiRice::GiveProduct() { TrayGive::GiveProduct(); }

bool TraySushiRice::CheckCanGiveProduct() { return TrayGive::CheckCanGiveProduct(); }

void TraySushiRice::TaskDoubleClick() { TrayGive::TaskDoubleClick(); }

ENGINE_COMPONENT(TraySushiRice)
