#pragma once
// The waffle counter: a give tray that takes the waffle's ring off as it hands the waffle over.
#include "kitchen/tray/TrayGive.h"

class TrayWaffle : public TrayGive {
public:
    ENGINE_FIELDS_BASE(TrayWaffle, TrayGive)

    void GiveProduct() override;
};
