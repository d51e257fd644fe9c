#include "foundation/utility/CurrencyHelper.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Format.h"

namespace VeloraModule::Utility {
namespace {

using Int = __int128;

// A decimal: mantissa / 10^scale.
struct Dec {
    Int mant = 0;
    int scale = 0;
};

Int Pow10(int e) {
    Int r = 1;
    for (int i = 0; i < e; ++i) r *= 10;
    return r;
}

// The value rounded to `digits` significant digits, as a decimal with no trailing zeros.
Dec ToDecimal(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
    // "d.ddddde[+-]xx"
    std::string s(buf);
    bool neg = s[0] == '-';
    if (neg) s.erase(0, 1);
    auto e = s.find('e');
    int exp = std::atoi(s.c_str() + e + 1);
    std::string mant;
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') mant += s[i];
    Dec d;
    for (char c : mant) d.mant = d.mant * 10 + (c - '0');
    d.scale = static_cast<int>(mant.size()) - 1 - exp;
    if (d.scale < 0) {
        d.mant *= Pow10(-d.scale);
        d.scale = 0;
    }
    while (d.scale > 0 && d.mant % 10 == 0) {
        d.mant /= 10;
        --d.scale;
    }
    if (neg) d.mant = -d.mant;
    return d;
}

// n / m rounded to an integer, ties to even (m > 0).
Int DivRoundHalfEven(Int n, Int m) {
    bool neg = n < 0;
    if (neg) n = -n;
    Int q = n / m, r = n % m;
    Int twice = r * 2;
    if (twice > m || (twice == m && (q % 2) == 1)) ++q;
    return neg ? -q : q;
}

double RoundHalfEven4(long double v) {
    long double scaled = v * 10000.0L;
    long double fl = std::floor(scaled);
    long double diff = scaled - fl;
    if (diff > 0.5L || (diff == 0.5L && std::fmod(fl, 2.0L) != 0)) fl += 1;
    return static_cast<double>(fl / 10000.0L);
}

double PreSale(double price, float salePercent) {
    Dec p = ToDecimal(price, 15);
    Dec s = ToDecimal(salePercent, 7);
    // The exact quotient fits in 128 bits for every price and percentage an offer can hold; beyond that
    // the long double form is near enough.
    const bool fits = std::fabs(price) < 1e15 && p.scale <= 15 && s.scale <= 12;
    if (!fits) return RoundHalfEven4(static_cast<long double>(price) / (100.0L - salePercent) * 100.0L);
    // d = 100 - s = D / 10^s.scale
    Int D = 100 * Pow10(s.scale) - s.mant;
    // price / d * 100 = P * 10^s.scale * 100 / (10^p.scale * D), to 4 places.
    Int num = p.mant * Pow10(s.scale) * 100 * 10000;
    Int den = Pow10(p.scale) * D;
    Int q4 = DivRoundHalfEven(num, den);
    return static_cast<double>(q4) / 10000.0;
}

}  // namespace

std::string CurrencyHelper::ConvertToCurrency(double price, float salePercent, const std::string& symbol,
                                              bool isHaveDecimal) {
    // The percentage comes from offer data: a full (or bad) sale must not divide by nothing.
    double value =
        (std::isfinite(salePercent) && salePercent < 100 && std::isfinite(price)) ? PreSale(price, salePercent) : price;
    return symbol + " " + Engine::Format(isHaveDecimal ? "{0:n}" : "{0:n0}", value);
}

}  // namespace VeloraModule::Utility
