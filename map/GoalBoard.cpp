/*
 * Fills a goal board from its mission and shows or hides its tooltip on a tap. Initialized stores
 * the mission that TooltipId turns into a text key, so it must run before the first tap. Closing
 * goes through the menu's StartLevel popup when there is one, otherwise only the board's own
 * tooltip is hidden.
 */
#include "map/GoalBoard.h"

#include <string>

#include "data/BridgeDataHandle.h"
#include "engine/base/Enum.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/tween/SequenceExtension.h"
#include "level/TextBox.h"
#include "map/PopupStartLevel.h"
#include "map/RealMenuController.h"

void GoalBoard::Initialized(EMission m, BridgeDataHandle* bridge) {
    mission = m;
    dataBridge = bridge;
    if (!missionIcon || !bridge) return;
    missionIcon->sprite =
        m == EMission::Coin ? bridge->CountryCoinSprite() : bridge->MissionSprite(static_cast<int>(m));
}

void GoalBoard::DisableTooltip() {
    if (textBox) textBox->gameObject().SetActive(false);
}

std::string GoalBoard::TooltipId() const { return "start_level_goal_" + std::string(Engine::EnumName(mission)); }

namespace {
void CloseAllTooltips(GoalBoard& board) {
    auto* menu = FindService<RealMenuController>();
    if (menu && menu->StartLevel) menu->StartLevel->DisableGoalBoardTooltip();
    else board.DisableTooltip();
}
}  // namespace

void GoalBoard::TaskOnRelease() {
    if (!textBox) return;
    if (textBox->gameObject().activeSelf()) {
        DisableTooltip();
        CloseAllTooltips(*this);
        return;
    }
    // Must come before the box is activated below: the fallback path hides this same board's
    // tooltip, so the reverse order would close what was just opened.
    CloseAllTooltips(*this);
    textBox->SetMultilanguageParams(multiLanguageParam);
    textBox->Initialized(TooltipId());
    // The text box keeps this action after the tap ends, so it holds a checked reference and does
    // nothing once the board is gone.
    Engine::Ref<GoalBoard> self(this);
    textBox->SetButtonAction([self] {
        if (self) self->DisableTooltip();
    });
    textBox->gameObject().SetActive(true);
    auto punch = Panterra::Utility::SequenceExtension::CreateSequence(&textBox->transform(), {0.2f, 0.2f, 0.2f}, 0.25f,
                                                                      10, 1.0f, 1, Engine::Ease::InOutQuad,
                                                                      Panterra::GameData::ESequenceType::PunchScale);
    if (punch) punch->SetLink(&gameObject());
}

void GoalBoardMainMission::Initialized(EMission m, BridgeDataHandle* bridge, int value) {
    GoalBoard::Initialized(m, bridge);
    if (amount) amount->SetText(std::to_string(value));
    // Kept until a tap, when TaskOnRelease hands it to the tooltip's text.
    multiLanguageParam = {value};
}

ENGINE_COMPONENT(GoalBoard)
ENGINE_COMPONENT(GoalBoardMainMission)
