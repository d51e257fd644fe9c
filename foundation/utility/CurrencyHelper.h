#pragma once
// The price before a sale, as an offer shows it.
#include <string>

namespace VeloraModule::Utility {

class CurrencyHelper {
public:
    // symbol, a space and price / (100 - salePercent) x 100, worked out in decimals (the price as its
    // 15-digit decimal, the percentage as its 7-digit one), rounded to 4 places with ties to even, then
    // written with group separators and two decimals ("{0:n}") or none ("{0:n0}"). A sale of 100 percent
    // or more (or not a number) has no price before it: the price itself is shown.
    static std::string ConvertToCurrency(double price, float salePercent, const std::string& symbol,
                                         bool isHaveDecimal);
};

}  // namespace VeloraModule::Utility
