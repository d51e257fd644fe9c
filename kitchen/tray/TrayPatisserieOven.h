#pragma once
// The patisserie oven: lids by its machine's level, closed with the baking animation while a pastry bakes
// on its grill, open once it is done. Its avoid-burn mark shows while a pastry bakes, not after.
#include <string>
#include <vector>

#include "kitchen/tray/TrayCookProduct.h"

class TrayPatisserieOven : public TrayCookProduct {
public:
    Panterra::GameData::EMachine machine = Panterra::GameData::EMachine::None;
    Engine::Ref<Engine::GameObject> grill;     // optional: the pastry bakes under it
    std::vector<std::string> closeLidSprites;  // by machine level
    std::vector<std::string> openLidSprites;
    Engine::Ref<Engine::Image> closeLid;
    Engine::Ref<Engine::Image> openLid;
    Engine::Ref<Engine::GameObject> skeletonAnimation;
    ENGINE_FIELDS_BASE(TrayPatisserieOven, TrayCookProduct, machine, grill, closeLidSprites, openLidSprites, closeLid,
                       openLid, skeletonAnimation)

    void SetImage(const std::string& sprite) override;
    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
    void Cooked() override;
    // Only shows or hides the mark.
    void ActiveBoosterAvoidBurnEffect(bool isUsing) override;

protected:
    void OnAvoidBurnInUse() override { ActiveBoosterAvoidBurnEffect(Food() != nullptr); }

private:
    // The lids and the animation act only when all three are there.
    void ShowLids(bool open);
};

// Hides the oven's food container when its own object is disabled.
class TrayPatisserieOvenFoodContainerHelper : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> foodContainerTransform;
    ENGINE_FIELDS(TrayPatisserieOvenFoodContainerHelper, foodContainerTransform)

    void OnDisable() override;
};
