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
    if (popup) popup->OnCloseButtonClick();
}
}  // namespace

std::int64_t PopupFreeDiamond::LastClaimTicks() const { return UserDatabaseController::GetLastFreeDiamondTime(); }

void PopupFreeDiamond::OnClaimButtonClick() {
    auto* popups = FindService<PopupController>();
    if (!popups) return;
    Engine::Ref<PopupController> ref(popups);
    if (!VeloraModule::Utility::Util::HasInternet()) {
        popups->ShowNotification(
            "noti_no_internet_title", {}, "noti_no_internet_message", {},
            [ref] {
                if (ref) ref->ReleaseStack();
            },
            false);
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
    Engine::Ref<PopupController> ref(popups);
    Engine::Ref<PopupFreeDiamond> self(this);
    if (!watched) {
        popups->ShowNotification(
            "noti_ad_title_error", {}, "noti_ad_message_error", {},
            [ref, self] {
                if (ref) ref->ReleaseStack();
                if (self) self->OnCloseButtonClick();
            },
            false);
        return;
    }
    const FreeRewardAds record = ReadRecord("FREE_DIAMOND_SHOP", {2, 5, 3, 10});
    const int gift = Gift(record, UserDatabaseController::GetTotalFreeDiamond());
    if (gift < 1) {
        Engine::LogWarning("free diamonds: the day's limit leaves no gift (" + std::to_string(gift) + ")");
        return;
    }
    popups->ShowClaimFreeReward(false, gift, std::nullopt, false, [self] {
        if (self) Engine::Run(CloseLater(self), FindService<PopupController>());
    });
}

ENGINE_COMPONENT(PopupFreeDiamond)
