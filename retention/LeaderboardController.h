#pragma once
// The friends' scores panel of a level's popups. Without a linked account it shows its connect button,
// whose tap runs onConnect; with one it shows the friends' board. The friends' scores arrive with the
// social stand-in.
#include <functional>

#include "engine/core/GameObject.h"

namespace Panterra::Utility {
class BaseButton;
}

class LeaderboardController : public Engine::Component {
public:
    Engine::Ref<Panterra::Utility::BaseButton> btnConnectFacebook;
    Engine::Ref<Engine::GameObject> friendsBoard;
    ENGINE_FIELDS(LeaderboardController, btnConnectFacebook, friendsBoard)

    int level = 0;
    bool isBonusLevel = false;
    std::function<void()> onConnect;  // the connect button's action, set by the popup

    // Stores both and refreshes the panel.
    void SetPopupInformation(int level, bool isBonusLevel);
};
