#pragma once
// The jelly cooler: tapped to cool; its lids show closed while it works and open at completion, both by
// machine level, and the jelly on it fades in and out meanwhile. Every tap (also one while the clock runs,
// which starts no clock) shows the jelly and starts a further fade; a fade ends after its fifth cycle or
// when the clock that ran at its tap finishes (a clock cut short by the instant-cook booster never
// finishes, so its fades run all their cycles).
#include <string>
#include <utility>
#include <vector>

#include "data/gamedata/EFood.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"
#include "kitchen/machine/ClickSpawnMachineOneClock.h"

namespace Brasswick::Panterra::Core::Machine {

class JellyCoolerMachine : public ClickSpawnMachineOneClock {
public:
    std::vector<std::string> closeLidSprites, openLidSprites;  // by machine level
    Engine::Ref<Engine::Image> closeLid, openLid;              // optional
    std::vector<std::string> sprFoodOnMachine;                 // optional; by the player's level of foodTypee
    Engine::Ref<Engine::Image> foodOnMachine;                  // optional
    ::Panterra::GameData::EFood foodTypee = ::Panterra::GameData::EFood::None;
    Engine::Ref<Engine::Image> isChild;  // optional: becomes the machine's image
    ENGINE_FIELDS_BASE(JellyCoolerMachine, ClickSpawnMachineOneClock, closeLidSprites, openLidSprites, closeLid,
                       openLid, sprFoodOnMachine, foodOnMachine, foodTypee, isChild)

    void Init() override;
    void SpawnFood() override;
    void SpawnComplete() override;
    // Shows or hides the lid, when it is set.
    void OpenLid(bool shown);
    void CloseLid(bool shown);
    // The fade of foodOnMachine, one step a frame on the frame's delta time: up to alpha 1 in about 1 s,
    // down to 0 in about 1 s, five times.
    Engine::Task<> PingPong();
    // Fades still running.
    std::size_t RunningFades();

protected:
    void OnClockFinished() override;

private:
    // Each fade with the clock that ran at its tap.
    std::vector<std::pair<int, Engine::TaskHandle>> fades_;
};

}  // namespace Brasswick::Panterra::Core::Machine
