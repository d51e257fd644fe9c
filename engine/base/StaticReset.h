#pragma once
#include <functional>

namespace Engine {

// Class-wide state registers how to clear itself, so that each test world starts clean.
//   static Engine::StaticReset reset{[] { instance = nullptr; }};
struct StaticReset {
    explicit StaticReset(std::function<void()> fn);
};
void RegisterStaticReset(std::function<void()> fn);
void ResetAllStatics();

}  // namespace Engine
