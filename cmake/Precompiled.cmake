# Precompiled standard and third-party headers: most of a clean build's CPU went into parsing the same
# library headers in every source. One header is compiled for the code's layers and one for the tests;
# every other target reuses one of them (same flags), so a layer costs one precompile, not one per target.
# Our own headers stay out of them, so a missing include still shows: .ci/check-light-headers compiles
# headers alone without them, and the fuzz build compiles every source without them.
option(PANTERRA_PCH "Precompile standard and third-party headers" ON)

set(PANTERRA_PCH_CODE
  <algorithm> <array> <atomic> <charconv> <chrono> <cmath> <cstddef> <cstdint> <cstdlib> <cstring>
  <deque> <exception> <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex> <optional>
  <set> <sstream> <stdexcept> <string> <string_view> <system_error> <thread> <type_traits>
  <unordered_map> <utility> <variant> <vector>
  <fmt/format.h> <nlohmann/json.hpp>)
set(PANTERRA_PCH_TESTS ${PANTERRA_PCH_CODE} <gtest/gtest.h>)

# panterra_pch(<target> CODE|TESTS): the target precompiles the set for itself.
function(panterra_pch target set)
  if(PANTERRA_PCH)
    target_precompile_headers(${target} PRIVATE ${PANTERRA_PCH_${set}})
  endif()
endfunction()

# panterra_pch_reuse(<target> <from>): the target uses <from>'s precompiled header.
function(panterra_pch_reuse target from)
  if(PANTERRA_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
