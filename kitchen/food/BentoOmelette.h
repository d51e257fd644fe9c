#pragma once
// The bento's omelette: fried in its pan, then a fresh one goes into the waiting bento at its own layer.
#include <string>
#include <vector>

#include "kitchen/food/FoodProductCook.h"

namespace Brasswick::Panterra::Core::Food {

class BentoOmelette : public FoodProductCook {
public:
    std::vector<std::string> listRamenInBowl;  // by food level: its picture in the bento
    int MixOrder = 0;                          // its layer in the bento
    ENGINE_FIELDS_BASE(BentoOmelette, FoodProductCook, listRamenInBowl, MixOrder)

    // Into a tray (placed there when a machine is given) or onto a dish by Mix; then doSomeThing.
    void Move(Engine::Component* target, Core::Machine::Machine* machineDestination,
              std::function<void()> doSomeThing) override;
    virtual void Mix(FoodProduct* product, std::function<void()> doSomething);
    void UpdateRamenImage();
};

}  // namespace Brasswick::Panterra::Core::Food
