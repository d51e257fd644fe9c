#pragma once
// A tray of the sashimi board holding one cut: a tap puts a new piece onto a dish of the sashimi plate
// that takes it or, failing that, a sashimi base into a free plate slot, and only then uses up the cut.
// It catches taps only while it holds a cut.
#include <optional>
#include <vector>

#include "data/gamedata/EFood.h"
#include "data/gamedata/EMachine.h"
#include "data/gamedata/StringIntSerialize.h"
#include "kitchen/tray/TrayContainer.h"

class TraySashimi : public TrayContainer {
public:
    std::vector<Engine::Ref<Engine::GameObject>> offsetValueByLevel;  // by the player's level of foodType
    Panterra::GameData::EFood foodType = Panterra::GameData::EFood::None;
    Panterra::GameData::EMachine machineDestination = Panterra::GameData::EMachine::None;
    ENGINE_FIELDS_BASE(TraySashimi, TrayContainer, offsetValueByLevel, foodType, machineDestination)

    std::optional<Panterra::GameData::StringIntSerialize> FoodUserData;  // the player's entry for foodType

    // Run by the board at its initialisation: the placing offset by the cut's level; no taps while empty.
    void InitOffsetValue();
    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
    void RemoveFood(Brasswick::Panterra::Core::Food::FoodBase* food) override;
    void TaskOnRelease() override;

private:
    void CatchTaps(bool catches);
};
