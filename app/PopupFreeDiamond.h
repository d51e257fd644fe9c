#pragma once
// Free diamonds for a video, offered when the shop closes. Unlike the free coins, the claim checks the
// network with the popup still open (it stays without one, or with no video ready); a credited claim
// closes it a second later, a video not watched closes it with the notice's OK.
#include "app/FreeRewardVideoPopup.h"

class PopupFreeDiamond : public FreeRewardVideoPopup {
public:
    static constexpr float kCloseAfterClaimSeconds = 1.0f;
    ENGINE_FIELDS_BASE(PopupFreeDiamond, FreeRewardVideoPopup)

    void OnClaimButtonClick() override;
    void Answer(bool watched);

protected:
    std::int64_t LastClaimTicks() const override;
};
