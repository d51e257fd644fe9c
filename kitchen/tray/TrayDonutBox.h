#pragma once
// The donut box: a donut placed in it takes the scale and the position of its level, with no punch.
#include <vector>

#include "kitchen/tray/TrayDish.h"

class TrayDonutBox : public TrayDish {
public:
    std::vector<Engine::Vector3> scaleRatioLevel;        // by food level
    std::vector<Engine::Vector3> tranformPositionLevel;  // by food level
    ENGINE_FIELDS_BASE(TrayDonutBox, TrayDish, scaleRatioLevel, tranformPositionLevel)

    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
    void SetFoodScaleByLevel(Brasswick::Panterra::Core::Food::FoodBase* food);
    void SetTranformPosition(Brasswick::Panterra::Core::Food::FoodBase* food);
};
