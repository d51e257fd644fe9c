#pragma once

namespace Engine {

// The value of a stream that only says "it happened".
struct Unit {
    static constexpr Unit Default() { return {}; }
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

}  // namespace Engine
