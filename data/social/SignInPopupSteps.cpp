/*
 * Both ways out finish inside the callback given to Close, so the link or fail starts from there
 * and not beside an open popup.
 */
#include "data/social/SignInPopupSteps.h"

#include "data/social/FacebookManager.h"
#include "engine/base/Log.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupBase.h"
#include "map/RealMenuController.h"
#include "map/UserInfoUi.h"
#include "retention/LifeButton.h"

namespace SignInPopupSteps {

void CloseThenLink(PopupBase& popup, std::function<void(ResolveDataResult)> finish, bool reload,
                   std::function<void()> fail) {
    // Captures its values and not the popup, which may no longer exist when this runs.
    popup.Close([finish = std::move(finish), reload, fail = std::move(fail)] {
        if (auto* facebook = FindService<FacebookManager>()) {
            facebook->LinkDataByFacebook(finish, reload);
            return;
        }
        Engine::LogError("sign-in: no social service to link the account with");
        if (fail) fail();
    });
}

void CloseWithoutLink(PopupBase& popup, bool askLife, std::function<void()> fail) {
    if (askLife) {
        auto* menu = FindService<RealMenuController>();
        // Each step of the chain may be null; then the lives popup is skipped and the closing goes
        // on.
        if (menu && menu->userInfo && menu->userInfo->lifeButton) menu->userInfo->lifeButton->Display();
    }
    popup.Close([fail = std::move(fail)] {
        if (fail) fail();
    });
}

}  // namespace SignInPopupSteps
