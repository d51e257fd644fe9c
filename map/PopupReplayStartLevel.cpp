/*
 * Writes the title, the mission's icon and its value into whichever widgets are set, and takes
 * over the three callbacks by move.
 */
#include "map/PopupReplayStartLevel.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"

void PopupReplayStartLevel::Initialized(const std::string& title, const std::string& icon, int value, Action upgrade,
                                        Action start, Action exit) {
    if (titleLevel) titleLevel->SetText(title);
    if (iconMission) iconMission->sprite = icon;
    if (valueMission) valueMission->SetText(std::to_string(value));
    upgradeAction = std::move(upgrade);
    startLevelAction = std::move(start);
    // exitButton holds a callback; the widget is buttonExit.
    exitButton = std::move(exit);
}

ENGINE_COMPONENT(PopupReplayStartLevel)
