#pragma once
// A raw ingredient that only ever goes onto a dish, drawn at its own layer there.
#include "kitchen/food/FoodBase.h"

namespace Brasswick::Panterra::Core::Food {

class FoodMix : public FoodBase {
public:
    int mixOrder = 0;                                         // the drawing layer on a dish
    std::vector<std::string> listSpriteMix;                   // per dish level
    std::vector<Engine::Ref<Engine::GameObject>> partObject;  // shown by level
    std::vector<std::string> salmonGreensSprite;
    std::vector<std::string> grillVegetSprite;
    ENGINE_FIELDS_BASE(FoodMix, FoodBase, mixOrder, listSpriteMix, partObject, salmonGreensSprite, grillVegetSprite)

    void Move(Engine::Component* target, Core::Machine::Machine* machineDestination,
              std::function<void()> doSomeThing) override;
    virtual int MixOrder() const { return mixOrder; }
    virtual void MixOrder(int value) { mixOrder = value; }
    virtual void Mix(FoodProduct* product, std::function<void()> doSomething);
    // Shows the parts of its level.
    void SetComponent();
};

}  // namespace Brasswick::Panterra::Core::Food
