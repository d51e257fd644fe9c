#pragma once

namespace Panterra::Shop {

// A tab content of the shop: initialised each time its tab is shown.
class IBaseShop {
public:
    virtual ~IBaseShop() = default;
    virtual void Initialize() = 0;
};

}  // namespace Panterra::Shop
