/*
 * Stores what is being claimed and makes the popup's exit run the given action.
 */
#include "retention/ClaimRewardPopup.h"
#include "engine/core/ComponentRegistrar.h"

void ClaimRewardPopup::Init(bool isCoin, int amount, std::optional<Daily::BoosterDailyGift> booster, bool claimBooster,
                            Action start) {
    IsClaimCoin = isCoin;
    value = amount;
    boost = std::move(booster);
    isClaimBooster = claimBooster;
    actionStart = std::move(start);
    // Reads actionStart at exit time, and does nothing once the popup is gone.
    exitAction = [self = Engine::Ref<ClaimRewardPopup>(this)] {
        if (self) self->Close(self->actionStart);
    };
}

ENGINE_COMPONENT(ClaimRewardPopup)
