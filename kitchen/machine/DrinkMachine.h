#pragma once
// A drink station whose two pourer figures travel to each new drink, pour over it and travel back. Drinks
// cook on the trays; the pour is only shown. Pours run one at a time, in the order the drinks came; a new
// pour cancels the previous return, so the pourers go straight from drink to drink. A drink that has left
// its tray (served, thrown away) before its turn is skipped. Pours and pourer moves are outside the
// level's pause lists.
#include <string>
#include <vector>

#include "engine/task/Task.h"
#include "kitchen/machine/AutoSpawnMachine.h"

class AnimationGraphicController;

namespace Brasswick::Panterra::Core::Machine {

class DrinkMachine : public AutoSpawnMachine {
public:
    Engine::Vector3 offset;   // the pourers rest at their local origin minus this
    Engine::Vector3 offsetD;  // over a drink: its world position plus this
    std::vector<Engine::Ref<AnimationGraphicController>> skeletons;  // the two pourers
    ENGINE_FIELDS_BASE(DrinkMachine, AutoSpawnMachine, offset, offsetD, skeletons)

    std::vector<int> leanID;  // the pourers' moves, so that a new pour can cancel them
    bool isDone = true;       // the pourers are free

    void Init() override;
    void OnDestroy() override;
    void RegisEvent();
    void UnRegisEvent();
    void CleanTween();
    // The first template of the station's food that has its record; null without one.
    Food::FoodBase* GetFood();
    // "lv1" to "lv3" by machine level; "" at any other level (the pour then takes no time).
    std::string GetRunAnimationName() const;

private:
    void RefillCheck(int count);
    void SpawnDrink();
    Engine::Task<> Pour(Engine::Ref<Food::FoodBase> drink, float length);
    bool OnOwnTray(const Food::FoodBase* drink) const;
    std::vector<Engine::MessageDispatcher::ListenerId> listeners_;
};

}  // namespace Brasswick::Panterra::Core::Machine
