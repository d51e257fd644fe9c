/*
 * Prepares the designed orders for use: UpdatePrefix expands the short product ids with their
 * row's Res, and ConvertToList copies the order fields into listOrder. Both reach the separate
 * fields through Orders. UpdatePrefix has to come first, because listOrder holds copies that a
 * later rewrite does not touch. It is also meant for one run per load: with Res "31", a second run
 * would turn "3103" into "313103".
 */
#include "level/records/CustomerOrderData.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/base/Log.h"

namespace Panterra::GameData {

// The pointers lead into this row, so they go stale when the row is destroyed or its vector
// reallocates.
std::array<std::string*, CustomerOrder::OrderCount> CustomerOrder::Orders() {
    return {&order1,  &order2,  &order3,  &order4,  &order5,  &order6,  &order7,  &order8,  &order9,  &order10,
            &order11, &order12, &order13, &order14, &order15, &order16, &order17, &order18, &order19, &order20,
            &order21, &order22, &order23, &order24, &order25, &order26, &order27, &order28, &order29, &order30,
            &order31, &order32, &order33, &order34, &order35, &order36, &order37, &order38, &order39, &order40,
            &order41, &order42, &order43, &order44, &order45, &order46};
}

std::array<const std::string*, CustomerOrder::OrderCount> CustomerOrder::Orders() const {
    // The cast only reuses the field list above; nothing is written through it, and the pointers
    // leave as const.
    auto mut = const_cast<CustomerOrder*>(this)->Orders();
    std::array<const std::string*, OrderCount> out{};
    for (std::size_t i = 0; i < OrderCount; ++i) out[i] = mut[i];
    return out;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One piece of an order as a decimal integer; surrounding blanks are allowed.
bool ParsePiece(std::string_view piece, int& out) {
    while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && IsBlank(piece.back())) piece.remove_suffix(1);
    // from_chars does not accept a leading plus, so it is dropped first; a lone "+" then leaves
    // nothing and fails.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty()) return false;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), out);
    // The whole piece must be consumed: "12a" stops at the letter and fails, as does a number too
    // large for int.
    return ec == std::errc{} && end == piece.data() + piece.size();
}

// At least two digits, the sign before them: 5 -> "05", -5 -> "-05".
std::string TwoDigits(int n) {
    // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
    if (n < 0) return "-" + fmt::format("{:02}", -static_cast<long long>(n));
#pragma GCC diagnostic pop
    return fmt::format("{:02}", n);
}

bool IsOnlyBlanks(std::string_view s) {
    for (char c : s)
        if (!IsBlank(c)) return false;
    return true;
}

}  // namespace

void CustomerOrderData::UpdatePrefix() {
    for (auto& row : CustomerOrder) {
        auto orders = row.Orders();
        for (std::size_t i = 0; i < orders.size(); ++i) {
            std::string& text = *orders[i];
            if (text.empty()) continue;
            // The result is built apart from text, so one bad piece leaves the whole order as it
            // was.
            std::string out;
            bool ok = true;
            std::size_t start = 0;
            // The last piece sets start to size + 1, which ends the loop; the <= still admits the
            // empty piece after a trailing separator.
            while (start <= text.size()) {
                std::size_t end = text.find_first_of(",.", start);
                if (end == std::string::npos) end = text.size();
                std::string_view piece(text.data() + start, end - start);
                // Doubled or trailing separators leave empty pieces: they name no product.
                if (!IsOnlyBlanks(piece)) {
                    int n = 0;
                    if (!ParsePiece(piece, n)) {
                        ok = false;
                        break;
                    }
                    if (!out.empty()) out += ',';
                    // Two digits is a minimum, not a cut: Res "31" with 123 gives "31123".
                    out += row.Res + TwoDigits(n);
                }
                start = end + 1;
            }
            if (!ok) {
                Engine::LogError(
                    fmt::format("CustomerOrder {} order{}: '{}' is not a list of product ids; left as it is", row.Level,
                                i + 1, text));
                continue;
            }
            text = std::move(out);
        }
    }
}

void CustomerOrderData::ConvertToList() {
    for (auto& row : CustomerOrder) {
        // Clearing first lets the call be repeated without doubling the list. Empty orders are
        // kept, so entry i is always order i + 1.
        row.listOrder.clear();
        for (const std::string* order : row.Orders()) row.listOrder.push_back(*order);
    }
}

}  // namespace Panterra::GameData
