#pragma once
// The shrimp grill: a grilled shrimp turns into up to three shrimp laid on the shrimp plate. It never
// burns: once cooked it waits, with no burn clock, until the plate has room or it is tapped on.
#include "kitchen/machine/Machine.h"
#include "kitchen/tray/TrayCook.h"

class FoodController;

class TrayShrimpGrill : public TrayCook {
public:
    Engine::Ref<Brasswick::Panterra::Core::Machine::Machine> shrimpPlate;
    ENGINE_FIELDS_BASE(TrayShrimpGrill, TrayCook, shrimpPlate)

    Engine::Ref<FoodController> _foodController;

    void TaskOnRelease() override;
    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
    // Replaces the cooking tray's: no message, no smoke animation, no burn clock.
    void Cooked() override;
    // The shrimp plate has an empty unlocked tray.
    bool CheckAtLeastHaveOneSlot() const;
};
