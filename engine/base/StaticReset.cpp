/*
 * Collects reset callbacks and runs them in the order they were registered.
 */
#include "engine/base/StaticReset.h"

#include <vector>

namespace Engine {
namespace {
std::vector<std::function<void()>>& Resets() {
    // A function-local static, so it exists before any other file's static initialiser registers.
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

StaticReset::StaticReset(std::function<void()> fn) { RegisterStaticReset(std::move(fn)); }
void RegisterStaticReset(std::function<void()> fn) { Resets().push_back(std::move(fn)); }
void ResetAllStatics() {
    for (auto& fn : Resets()) fn();
}

}  // namespace Engine
