#pragma once
// Shows (and, when it grows, grants) the daily gift just claimed: up to two rewards, doubled after an ad.
#include <string>

#include "foundation/popup/PopupBase.h"
#include "retention/records/DailyGiftData.h"

class PopUpReceiveDailyGift : public PopupBase {
public:
    // What the last Init gave it.
    Daily::DailyGiftData data;
    std::string icon1, icon2;  // icon2 empty: one reward
    std::string value1, value2;
    bool doubleValue = false;

    virtual void Init(const Daily::DailyGiftData& data, const std::string& icon1, const std::string& icon2,
                      const std::string& value1, const std::string& value2, bool doubleValue);
};
