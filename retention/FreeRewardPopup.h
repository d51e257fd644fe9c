#pragma once
// Free diamonds for watching ads, a few times a day.
#include <functional>

#include "foundation/popup/PopupBase.h"

class FreeRewardPopup : public PopupBase {
public:
};
