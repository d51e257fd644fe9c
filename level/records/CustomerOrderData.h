#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::GameData {

// One designed level tier: the order of the n-th customer in orderN, product ids joined by commas.
struct CustomerOrder {
    static constexpr std::size_t OrderCount = 46;

    std::string Level;  // level number, "-", tier from 1 ("12-1")
    std::string order1, order2, order3, order4, order5, order6, order7, order8, order9, order10, order11, order12,
        order13, order14, order15, order16, order17, order18, order19, order20, order21, order22, order23, order24,
        order25, order26, order27, order28, order29, order30, order31, order32, order33, order34, order35, order36,
        order37, order38, order39, order40, order41, order42, order43, order44, order45, order46;
    std::string Res;                     // the restaurant block prefixed to short product ids
    std::vector<std::string> listOrder;  // order1..order46, filled by ConvertToList

    // order1..order46 in order.
    std::array<std::string*, OrderCount> Orders();
    std::array<const std::string*, OrderCount> Orders() const;

    bool operator==(const CustomerOrder&) const = default;
    ENGINE_FIELDS(CustomerOrder, Level, order1, order2, order3, order4, order5, order6, order7, order8, order9, order10,
                  order11, order12, order13, order14, order15, order16, order17, order18, order19, order20, order21,
                  order22, order23, order24, order25, order26, order27, order28, order29, order30, order31, order32,
                  order33, order34, order35, order36, order37, order38, order39, order40, order41, order42, order43,
                  order44, order45, order46, Res, listOrder)
};

// The designed orders of one country.
struct CustomerOrderData {
    std::vector<Panterra::GameData::CustomerOrder> CustomerOrder;
    std::string Version;

    // Rewrites every order with its row's Res: with Res "31", "3.5" becomes "3103,3105".
    void UpdatePrefix();
    // Fills every row's listOrder from its order fields.
    void ConvertToList();

    bool operator==(const CustomerOrderData&) const = default;
    ENGINE_FIELDS(CustomerOrderData, CustomerOrder, Version)
};

}  // namespace Panterra::GameData
