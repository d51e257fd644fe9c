/*
 * Adds the oven's look to the one-clock station. Start picks the sprites by machine level,
 * SpawnFood swaps the open oven for the baking picture, and SpawnComplete swaps them back and
 * announces the burning. Baking itself, from the clock to the placed cakes, stays with the base
 * class.
 */
#include "kitchen/machine/CheeseCakeOvenMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"
#include "kitchen/LevelTable.h"

namespace Brasswick::Panterra::Core::Machine {

namespace {
void Show(Engine::Image* image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}
void Picture(Engine::Image* image, const std::vector<std::string>& table, int level, const std::string& owner,
             const char* tableName) {
    if (!image) return;
    if (const std::string* sprite = AtLevel(table, level, owner, tableName)) image->sprite = *sprite;
}
}  // namespace

void CheeseCakeOvenMachine::Start() {
    ClickSpawnMachineOneClock::Start();
    if (level <= 0) return;
    Picture(top.Get(), topOven, level, name(), "topOven");
    Picture(close.Get(), closeOven, level, name(), "closeOven");
    Picture(open.Get(), openOven, level, name(), "openOven");
}

void CheeseCakeOvenMachine::SpawnFood() {
    // The base makes the same check, but its return would not stop the lines after it here: a tap
    // during baking would start the smoke again.
    if (IsCanNotSpawn()) return;
    Show(open.Get(), false);
    // While baking, the oven is shown by image; top and close get their sprites in Start and are
    // not switched here.
    Show(image.Get(), true);
    ClickSpawnMachineOneClock::SpawnFood();
    if (SmokeEffectController* s = smoke.Get()) s->Play(SmokeEffect::NameAnimation::start, true);
}

void CheeseCakeOvenMachine::SpawnComplete() {
    SetMachineImage();
    ClickSpawnMachineOneClock::SpawnComplete();
    Show(open.Get(), true);
    Show(image.Get(), false);
    // Raised after the base has spawned the batch and the open oven shows, so listeners run with
    // both in place.
    onStartBurning.Invoke();
    if (SmokeEffectController* s = smoke.Get()) s->gameObject().SetActive(false);
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::CheeseCakeOvenMachine)
