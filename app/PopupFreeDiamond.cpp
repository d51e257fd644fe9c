/*
 * Leads a tap on the claim button through the network check and a reward video to Answer, which
 * opens the gift claim or the not-watched notice. The popup may be gone by the time a callback
 * runs, so the callbacks that use it hold an Engine::Ref and test it first. After a gift claim a
 * coroutine waits and then takes the same path as the close button.
 */
#include "app/PopupFreeDiamond.h"

#include "data/userdata/UserDatabaseController.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/task/Routines.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "foundation/utility/Util.h"
#include "retention/records/FreeRewardAds.h"

using Panterra::UserData::UserDatabaseController;

namespace {
Engine::Task<> CloseLater(Engine::Ref<PopupFreeDiamond> popup) {
    co_await Engine::WaitForSeconds(PopupFreeDiamond::kCloseAfterClaimSeconds);
    // Tested after the wait, since the popup can be destroyed while the coroutine is suspended.
    if (popup) popup->OnCloseButtonClick();
}
}  // namespace

std::int64_t PopupFreeDiamond::LastClaimTicks() const { return UserDatabaseController::GetLastFreeDiamondTime(); }

void PopupFreeDiamond::OnClaimButtonClick() {
    auto* popups = FindService<PopupController>();
    if (!popups) return;
    if (!VeloraModule::Utility::Util::HasInternet()) {
        popups->ShowNoInternetNotice();
        return;
    }
    Engine::Ref<PopupFreeDiamond> self(this);
    popups->ShowRewardVideo(
        "Free_Diamond_Close_Shop",
        [self](bool watched) {
            if (self) self->Answer(watched);
        },
        [] {});
}

void PopupFreeDiamond::Answer(bool watched) {
    auto* popups = FindService<PopupController>();
    if (!popups) return;
    Engine::Ref<PopupFreeDiamond> self(this);
    if (!watched) {
        ShowNotWatched([self] {
            if (self) self->OnCloseButtonClick();
        });
        return;
    }
    const int gift =
        TodaysGift("FREE_DIAMOND_SHOP", {2, 5, 3, 10}, UserDatabaseController::GetTotalFreeDiamond(), "free diamonds");
    if (gift > 0)
        popups->ShowClaimFreeReward(false, gift, std::nullopt, false, [self] {
            // Run gets the popup controller along with the coroutine, not this popup, so
            // CloseLater carries its own reference.
            if (self) Engine::Run(CloseLater(self), FindService<PopupController>());
        });
}

ENGINE_COMPONENT(PopupFreeDiamond)
