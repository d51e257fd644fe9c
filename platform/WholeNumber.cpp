/*
 * Checks that a JSON value is an integer within given bounds before it is narrowed, and throws
 * otherwise.
 */
#include "platform/WholeNumber.h"

#include <stdexcept>
#include <string>

#include "engine/base/Json.h"

namespace Platform {

std::int64_t WholeNumber(const Engine::Json& v, std::int64_t lo, std::int64_t hi, const char* what) {
    bool ok = false;
    std::int64_t n = 0;
    // Tested first because an unsigned value also passes the integer test below, where one above
    // the signed maximum would wrap.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // A negative hi would turn into a huge unsigned bound, so it is ruled out separately.
        ok = u <= static_cast<std::uint64_t>(hi) && hi >= 0;
        n = ok ? static_cast<std::int64_t>(u) : 0;
    } else if (v.is_number_integer()) {
        n = v.get<std::int64_t>();
        ok = true;
    }
    if (!ok || n < lo || n > hi)
        throw std::runtime_error(std::string(what) + " is no whole number from " + std::to_string(lo) + " to " +
                                 std::to_string(hi));
    return n;
}

}  // namespace Platform
