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
    Close([] {
        auto* popups = FindService<PopupController>();
        if (!popups) return;
        popups->ReleaseStack();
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
        // With no video ready nothing follows: the popup is already gone.
        popups->ShowRewardVideo(
            "Free_Coin", [](bool watched) { PopupFreeCoinUpgrade::Answer(watched); }, [] {});
    });
}

void PopupFreeCoinUpgrade::Answer(bool watched) {
    auto* popups = FindService<PopupController>();
    if (!popups) return;
    Engine::Ref<PopupController> ref(popups);
    if (!watched) {
        popups->ShowNotification(
            "noti_ad_title_error", {}, "noti_ad_message_error", {},
            [ref] {
                if (ref) ref->ReleaseStack();
            },
            false);
        return;
    }
    const FreeRewardAds record = ReadRecord("FREE_COIN_UPGRADE", {200, 1000, 3, 2000});
    const int gift = Gift(record, UserDatabaseController::GetTotalFreeCoin());
    if (gift < 1) {
        Engine::LogWarning("free coins: the day's limit leaves no gift (" + std::to_string(gift) + ")");
        return;
    }
    popups->ShowClaimFreeReward(true, gift, std::nullopt, false, {});
}

ENGINE_COMPONENT(PopupFreeCoinUpgrade)
