#pragma once
// The hot dog: its bread is drawn over every added ingredient, and a dish tray shows the bread picture of
// its level.
#include <string>
#include <vector>

#include "kitchen/food/FoodProduct.h"
#include "kitchen/tray/TrayDish.h"

namespace Brasswick::Panterra::Core::Food {

class Hotdog : public FoodProduct, public IBreadPicture {
public:
    Engine::Ref<Engine::GameObject> bread;
    Engine::Ref<Engine::Image> breadImage;
    std::vector<std::string> breadImageSprite;  // by food level
    ENGINE_FIELDS_BASE(Hotdog, FoodProduct, bread, breadImage, breadImageSprite)

    void AddFood(FoodBase* food, int siblingIndex) override;
    Engine::Image* BreadImage() const override { return breadImage.Get(); }
    const std::vector<std::string>& BreadImageSprite() const override { return breadImageSprite; }
};

}  // namespace Brasswick::Panterra::Core::Food
