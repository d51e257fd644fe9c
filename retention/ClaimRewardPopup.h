#pragma once
// The claim of a free reward after an ad: coins or diamonds, or a booster.
#include <functional>
#include <optional>

#include "foundation/popup/PopupBase.h"
#include "retention/records/DailyGiftData.h"

class ClaimRewardPopup : public PopupBase {
public:
    // What the last Init gave it.
    bool IsClaimCoin = false;
    int value = 0;
    std::optional<Daily::BoosterDailyGift> boost;  // the booster and its count, or none
    bool isClaimBooster = false;
    Action actionStart;

    virtual void Init(bool IsClaimCoin, int value, std::optional<Daily::BoosterDailyGift> boost, bool isClaimBooster,
                      Action actionStart);
};
