/*
 * Switches the panel between the friends' board and the connect button, depending on whether a
 * Facebook id is stored, and passes the button's tap on.
 */
#include "retention/LeaderboardController.h"

#include "data/userdata/UserDatabaseController.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"

void LeaderboardController::SetPopupInformation(int level, bool isBonusLevel) {
    this->level = level;
    this->isBonusLevel = isBonusLevel;
    const bool linked = !Panterra::UserData::UserDatabaseController::UserFacebookId().empty();
    if (friendsBoard) friendsBoard->SetActive(linked);
    if (!btnConnectFacebook) return;
    btnConnectFacebook->gameObject().SetActive(!linked);
    Engine::Ref<LeaderboardController> self(this);
    // onConnect is read at the tap, so the popup may set it after this call.
    btnConnectFacebook->taskRelease = [self] {
        if (self && self->onConnect) self->onConnect();
    };
}

ENGINE_COMPONENT(LeaderboardController)
