#pragma once
// The cupcake stock is full.
#include <functional>
#include <string>

#include "foundation/popup/PopupBase.h"

class PopupFullCupcake : public PopupBase {
public:
    // What the last initialisation gave it.
    std::string image{};

    virtual void Initialize(const std::string& image);
};
