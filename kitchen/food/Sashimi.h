#pragma once
// Sashimi: the cut that the board places in its own trays and that goes onto a dish of the sashimi plate
// (Sashimi), and the plate's base piece that starts a dish in a free slot (SashimiBase). Both draw at the
// native size of their picture and take their plate picture by their level once on the plate.
#include <string>
#include <vector>

#include "kitchen/food/FoodMix.h"
#include "kitchen/food/FoodProductCook.h"

namespace Brasswick::Panterra::Core::Food {

class Sashimi : public FoodMix {
public:
    std::vector<std::string> spriteOnPlate;  // by food level
    ENGINE_FIELDS_BASE(Sashimi, FoodMix, spriteOnPlate)

    bool IsSashimiCut() const override { return true; }
    void SetImage() override;
    using FoodBase::SetImage;
    void UpdateSashimiImage();
};

class SashimiBase : public FoodProductCook {
public:
    std::vector<std::string> spriteOnPlate;  // by food level
    ENGINE_FIELDS_BASE(SashimiBase, FoodProductCook, spriteOnPlate)

    bool IsSashimiBase() const override { return true; }
    void SetImage() override;
    using FoodBase::SetImage;
    void UpdateSashimiImage();
};

}  // namespace Brasswick::Panterra::Core::Food
