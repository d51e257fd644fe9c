#pragma once

namespace Brasswick::Panterra::Core::Food {

// A tray that can hand its dish to a customer.
class IGive {
public:
    virtual ~IGive() = default;
    virtual void GiveProduct() = 0;
};

}  // namespace Brasswick::Panterra::Core::Food
