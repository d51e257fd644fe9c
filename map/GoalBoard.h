#pragma once
// A goal of the start-level popup: the mission's icon and, on a tap, its tooltip ("start_level_goal_" and
// the mission's name). A tap on a board whose tooltip shows closes every tooltip of the popup; a tap on
// another closes the others and opens its own, with a short punch.
#include <vector>

#include "data/gamedata/EMission.h"
#include "engine/base/Format.h"
#include "foundation/button/BaseButton.h"

class BridgeDataHandle;
class TextBox;
namespace Engine {
class Image;
class Text;
}  // namespace Engine

class GoalBoard : public Panterra::Utility::BaseButton {
public:
    using EMission = Panterra::GameData::EMission;

    Engine::Ref<Engine::Image> missionIcon;
    Engine::Ref<TextBox> textBox;
    ENGINE_FIELDS_BASE(GoalBoard, BaseButton, missionIcon, textBox)

    EMission mission = EMission::Coin;
    Engine::Ref<BridgeDataHandle> dataBridge;
    std::vector<Engine::FormatArg> multiLanguageParam;

    // Keeps both; the icon is the mission's picture, or for Coin the current country's coin.
    void Initialized(EMission mission, BridgeDataHandle* dataBridge);
    // Hides the tooltip.
    void DisableTooltip();
    // The key of the tooltip's text.
    std::string TooltipId() const;

protected:
    void TaskOnRelease() override;
};

// The main goal: the icon and the amount to reach, which the tooltip names too.
class GoalBoardMainMission : public GoalBoard {
public:
    Engine::Ref<Engine::Text> amount;
    ENGINE_FIELDS_BASE(GoalBoardMainMission, GoalBoard, amount)

    void Initialized(EMission mission, BridgeDataHandle* dataBridge, int amount);
};
