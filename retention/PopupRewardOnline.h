#pragma once
// The online-time rewards of today: one item per step of the schedule. It destroys itself when done.
#include <vector>

#include "foundation/popup/PopupBase.h"
#include "retention/records/RewardOnlineData.h"

class PopupRewardOnline : public PopupBase {
public:
    std::vector<RewardOnline::RewardOnlineData> data;  // the schedule of the last Init

    virtual void Init(std::vector<RewardOnline::RewardOnlineData> data);
};
