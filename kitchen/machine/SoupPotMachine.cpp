/*
 * Switches the pot between its waiting and cooking looks around the base station's steps. Init
 * chooses the pictures, SpawnFood brings up the chowder, smoke and pot top in place of the water,
 * and SpawnComplete reverses that. In both, the base step runs before the look changes.
 */
#include "kitchen/machine/SoupPotMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"
#include "kitchen/KitchenPlayerData.h"
#include "kitchen/LevelTable.h"

namespace Brasswick::Panterra::Core::Machine {

namespace {
void Show(Engine::Image* image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}
}  // namespace

void SoupPotMachine::Init() {
    ClickSpawnMachineOneClock::Init();
    SetManhattanChowderSprite();
}

void SoupPotMachine::SetManhattanChowderSprite() {
    // The pictures follow the player's level of the food, not the machine's level. Without an
    // entry the level is 0, and wherever AtLevel finds no picture the current sprite stays.
    auto entry = PlayerData::FoodEntry(Engine::EnumName(foodType));
    const int foodLevel = entry ? entry->value : 0;
    if (Engine::Image* chowder = manhattanChowder.Get())
        if (const std::string* s =
                AtLevel(manhattanChowderSpritesLevel, foodLevel, name(), "manhattanChowderSpritesLevel"))
            chowder->sprite = *s;
    if (Engine::Image* water = waterSoup.Get())
        if (const std::string* s = AtLevel(waterSoupSpriteLevel, foodLevel, name(), "waterSoupSpriteLevel"))
            water->sprite = *s;
}

void SoupPotMachine::SpawnFood() {
    // Checked before anything is shown; otherwise a tap that cannot spawn would still give the pot
    // its cooking look.
    if (IsCanNotSpawn()) return;
    ClickSpawnMachineOneClock::SpawnFood();
    Show(manhattanChowder.Get(), true);
    Show(waterSoup.Get(), false);
    // Only the start is requested, because the smoke moves on to its looping "cooking" by itself.
    if (SmokeEffectController* s = smoke.Get()) s->Play(SmokeEffect::NameAnimation::start, true);
    Show(PotTop.Get(), true);
}

void SoupPotMachine::SpawnComplete() {
    ClickSpawnMachineOneClock::SpawnComplete();
    Show(manhattanChowder.Get(), false);
    Show(waterSoup.Get(), true);
    Show(PotTop.Get(), false);
    // The smoke is switched off directly, without playing "cooked" first.
    if (SmokeEffectController* s = smoke.Get()) s->gameObject().SetActive(false);
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::SoupPotMachine)
