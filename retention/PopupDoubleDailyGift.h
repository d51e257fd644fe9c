#pragma once
// The daily gift of one day to claim: collect it, or watch an ad to double it.
#include "foundation/popup/PopupBase.h"
#include "retention/records/DailyGiftData.h"

class PopupDoubleDailyGift : public PopupBase {
public:
    // What the last Init gave it.
    Daily::DailyGiftData data;
    int index = 0;

    virtual void Init(const Daily::DailyGiftData& data, int index);
};
