#pragma once
// A replay form of the start-level popup: a title, one mission's icon and value. Nothing opens it, and
// its actions are kept but not bound.
#include <string>

#include "foundation/popup/PopupBase.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
namespace Panterra::Utility {
class BaseButton;
}

class PopupReplayStartLevel : public PopupBase {
public:
    Engine::Ref<Engine::Text> titleLevel;
    Engine::Ref<Engine::Image> iconMission;
    Engine::Ref<Engine::Text> valueMission;
    Engine::Ref<Panterra::Utility::BaseButton> buttonExit, buttonUpgrade, buttonStartLevel;
    ENGINE_FIELDS_BASE(PopupReplayStartLevel, PopupBase, titleLevel, iconMission, valueMission, buttonExit,
                       buttonUpgrade, buttonStartLevel)

    Action upgradeAction, startLevelAction, exitButton;

    // The title text, the icon's sprite and the value as a decimal number.
    void Initialized(const std::string& titleLevel, const std::string& iconMisson, int valueMission,
                     Action upgradeAction, Action startLevelAction, Action exitButton);
};
