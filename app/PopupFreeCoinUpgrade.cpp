/*
 * Runs the claim of free coins: the button closes the popup, and the close callback clears the
 * popup stack, checks the network and asks for a reward video whose result goes to Answer. Answer
 * shows the not-watched notice or works out a gift and opens the claim popup. The last claim time
 * is read from the user database.
 */
#include "app/PopupFreeCoinUpgrade.h"

#include "data/userdata/UserDatabaseController.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "foundation/utility/Util.h"
#include "retention/records/FreeRewardAds.h"

using Panterra::UserData::UserDatabaseController;

std::int64_t PopupFreeCoinUpgrade::LastClaimTicks() const { return UserDatabaseController::GetLastFreeCoinTime(); }

void PopupFreeCoinUpgrade::OnClaimButtonClick() {
    // The callback captures nothing, so it needs no live popup; Answer is static for the same
    // reason.
    Close([] {
        auto* popups = FindService<PopupController>();
        if (!popups) return;
        popups->ReleaseStack();
        if (!VeloraModule::Utility::Util::HasInternet()) {
            popups->ShowNoInternetNotice();
            return;
        }
        // With no video ready nothing follows: the popup is already gone.
        popups->ShowRewardVideo(
            "Free_Coin", [](bool watched) { PopupFreeCoinUpgrade::Answer(watched); }, [] {});
    });
}

void PopupFreeCoinUpgrade::Answer(bool watched) {
    auto* popups = FindService<PopupController>();
    if (!popups) return;
    if (!watched) {
        ShowNotWatched({});
        return;
    }
    // PopupUpgrade::CheckFreeCoin starts from the same four values for this key, so keep the two
    // in step.
    const int gift =
        TodaysGift("FREE_COIN_UPGRADE", {200, 1000, 3, 2000}, UserDatabaseController::GetTotalFreeCoin(), "free coins");
    if (gift > 0) popups->ShowClaimFreeReward(true, gift, std::nullopt, false, {});
}

ENGINE_COMPONENT(PopupFreeCoinUpgrade)
