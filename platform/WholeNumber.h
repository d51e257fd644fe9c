#pragma once
// Reading a number the platform's own files hold, which anyone may have edited.
#include <cstdint>

#include "engine/base/JsonFwd.h"

namespace Platform {

// A whole number from lo to hi, else a std::runtime_error naming `what`: a number from outside (1e19, 2.5,
// "3") is never cast unchecked.
std::int64_t WholeNumber(const Engine::Json& v, std::int64_t lo, std::int64_t hi, const char* what);

}  // namespace Platform
