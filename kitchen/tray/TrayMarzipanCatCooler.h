#pragma once
// The marzipan cooler: a lidded station whose lids follow its machine's level; closed while a cat cools,
// open once it is done. Its avoid-burn mark shows while a food cools, not after.
#include <string>
#include <vector>

#include "kitchen/tray/TrayCook.h"

class TrayMarzipanCatCooler : public TrayCook {
public:
    Panterra::GameData::EMachine machine = Panterra::GameData::EMachine::None;
    std::vector<std::string> closeLidSprites;  // by machine level
    std::vector<std::string> openLidSprites;
    Engine::Ref<Engine::Image> closeLid;
    Engine::Ref<Engine::Image> openLid;
    ENGINE_FIELDS_BASE(TrayMarzipanCatCooler, TrayCook, machine, closeLidSprites, openLidSprites, closeLid, openLid)

    void TaskOnRelease() override;
    void SetImage(const std::string& sprite) override;
    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
    void Cooked() override;
    // Only shows or hides the mark.
    void ActiveBoosterAvoidBurnEffect(bool isUsing) override;

protected:
    void OnAvoidBurnInUse() override { ActiveBoosterAvoidBurnEffect(Food() != nullptr); }
};
