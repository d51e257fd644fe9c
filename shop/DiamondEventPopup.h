#pragma once
// The diamond sale event.
#include <functional>

#include "foundation/popup/PopupBase.h"

class DiamondEventPopup : public PopupBase {
public:
};
