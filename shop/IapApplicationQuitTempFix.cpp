/*
 * Registers the component and a static reset that empties its instance reference.
 */
#include "shop/IapApplicationQuitTempFix.h"

#include "engine/base/StaticReset.h"
#include "engine/core/ComponentRegistrar.h"

namespace {
Engine::StaticReset reset{[] { IapApplicationQuitTempFix::instance = nullptr; }};
}

ENGINE_COMPONENT(IapApplicationQuitTempFix)
