/*
 * Draws the rice and its topping slots by the player's machine level, and works out where the next
 * topping goes. SetImage fills the pictures; ToppingSlotPosition asks GetTransformOfSushi for the
 * slot and turns it into a position seen from the rice. Both slot methods depend on the current
 * length of ListFoodAdded, so ask before the new topping is added to it.
 */
#include "kitchen/food/SushiRice.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "kitchen/KitchenPlayerData.h"

namespace Brasswick::Panterra::Core::Food {

void SushiRice::SetImage() {
    FoodBase::SetImage();
    auto machine = PlayerData::MachineEntry(Engine::EnumName(machineType));
    const std::string* sprite = LevelSprite(levelImage, machine ? machine->value : 0, "levelImage");
    if (!sprite) return;
    for (const auto& slot : listImgOfSushi)
        if (Engine::Image* image = slot.Get()) image->sprite = *sprite;
}

Engine::Transform* SushiRice::GetTransformOfSushi() const {
    // The rice itself is the first entry of ListFoodAdded: the rice alone gives slot 0, the rice
    // with two toppings gives 3 - 1 = 2. An empty list also gives slot 0.
    const std::size_t index = ListFoodAdded.empty() ? 0 : ListFoodAdded.size() - 1;
    Engine::Image* image = index < listImgOfSushi.size() ? listImgOfSushi[index].Get() : nullptr;
    if (!image) {
        Engine::LogError(fmt::format("sushi '{}' has no topping slot {} ({} slots)", gameObject().name, index,
                                     listImgOfSushi.size()));
        return nullptr;
    }
    return &image->transform();
}

std::optional<Engine::Vector3> SushiRice::ToppingSlotPosition(int) const {
    Engine::Transform* slot = GetTransformOfSushi();
    if (!slot) return std::nullopt;
    // The slot may sit deeper than the rice's own children: its place as seen from the rice.
    Engine::Vector3 at = slot->localPosition;
    // Sums x and y up to the rice; z stays the slot's own. A slot at (1, 2) under a holder at (10,
    // 0) gives (11, 2).
    for (Engine::Transform* up = slot->parent(); up && up != &transform(); up = up->parent()) {
        at.x += up->localPosition.x;
        at.y += up->localPosition.y;
    }
    return at;
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::SushiRice)
