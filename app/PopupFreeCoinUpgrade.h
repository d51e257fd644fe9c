#pragma once
// Free coins for a video, offered when the upgrade board closes after a purchase that left too few coins
// for any further upgrade. The claim closes the popup first, then needs a network and a watched video.
#include "app/FreeRewardVideoPopup.h"

class PopupFreeCoinUpgrade : public FreeRewardVideoPopup {
public:
    ENGINE_FIELDS_BASE(PopupFreeCoinUpgrade, FreeRewardVideoPopup)

    void OnClaimButtonClick() override;
    // The video's answer (the popup is gone by then): a watched one opens the coin claim with a gift,
    // else the ad notice.
    static void Answer(bool watched);

protected:
    std::int64_t LastClaimTicks() const override;
};
