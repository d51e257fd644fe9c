/*
 * Adds lid and jelly visuals to the base class's clock cycle. A tap runs the base SpawnFood, then
 * sets the jelly picture, starts a PingPong routine and shows the closed lid; SpawnComplete swaps
 * the lids back and hides the jelly. fades_ pairs each routine with the clock serial read at the
 * tap, so OnClockFinished stops just that clock's routines.
 */
#include "kitchen/machine/JellyCoolerMachine.h"

#include <algorithm>

#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Time.h"
#include "engine/task/Routines.h"
#include "foundation/button/BaseButton.h"
#include "kitchen/KitchenPlayerData.h"
#include "kitchen/LevelTable.h"

namespace Brasswick::Panterra::Core::Machine {

namespace {
void Show(Engine::Image* image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}
}  // namespace

void JellyCoolerMachine::Init() {
    // Has to precede the base Init: Machine::Init falls back to the object's own image only while
    // _machineImage is unset.
    if (isChild) _machineImage = isChild;
    ClickSpawnMachineOneClock::Init();
    if (closeLid && openLid) {
        if (const std::string* s = AtLevel(closeLidSprites, level, name(), "closeLidSprites")) closeLid->sprite = *s;
        if (const std::string* s = AtLevel(openLidSprites, level, name(), "openLidSprites")) openLid->sprite = *s;
    }
    Show(foodOnMachine.Get(), false);
}

void JellyCoolerMachine::SpawnFood() {
    ClickSpawnMachineOneClock::SpawnFood();
    if (Engine::Image* jelly = foodOnMachine.Get(); jelly && !sprFoodOnMachine.empty()) {
        auto entry = PlayerData::FoodEntry(Engine::EnumName(foodTypee));
        if (const std::string* s = AtLevel(sprFoodOnMachine, entry ? entry->value : 0, name(), "sprFoodOnMachine"))
            jelly->sprite = *s;
        Show(jelly, true);
        std::erase_if(fades_, [](const auto& fade) { return !fade.second.IsRunning(); });
        fades_.emplace_back(ClockSerial(), Engine::Routines::Run(PingPong(), this));
    }
    OpenLid(false);
    CloseLid(true);
}

Engine::Task<> JellyCoolerMachine::PingPong() {
    float speed = 0;
    bool rising = true;
    int cycles = 0;
    while (cycles <= 4) {
        speed += rising ? Engine::Time::deltaTime : -Engine::Time::deltaTime;
        const float alpha = std::clamp(speed, 0.0f, 1.0f);
        if (Engine::Image* jelly = foodOnMachine.Get()) jelly->SetAlpha(alpha);
        if (rising && alpha >= 1) {
            rising = false;
        } else if (!rising && alpha <= 0) {
            speed = 0;
            rising = true;
            ++cycles;
        }
        co_await Engine::NextFrame();
    }
}

std::size_t JellyCoolerMachine::RunningFades() {
    std::erase_if(fades_, [](const auto& fade) { return !fade.second.IsRunning(); });
    return fades_.size();
}

void JellyCoolerMachine::OnClockFinished() {
    const int finished = ClockSerial();
    // Goes on after a match, because several taps during one clock share its serial.
    for (auto& [serial, fade] : fades_)
        if (serial == finished) Engine::Routines::Stop(fade);
    std::erase_if(fades_, [](const auto& fade) { return !fade.second.IsRunning(); });
}

void JellyCoolerMachine::SpawnComplete() {
    ClickSpawnMachineOneClock::SpawnComplete();
    OpenLid(true);
    CloseLid(false);
    Show(foodOnMachine.Get(), false);
}

void JellyCoolerMachine::OpenLid(bool shown) { Show(openLid.Get(), shown); }

void JellyCoolerMachine::CloseLid(bool shown) { Show(closeLid.Get(), shown); }

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::JellyCoolerMachine)
