#include "shop/IapApplicationQuitTempFix.h"

#include "engine/core/StaticReset.h"

namespace {
Engine::StaticReset reset{[] { IapApplicationQuitTempFix::instance = nullptr; }};
}

ENGINE_COMPONENT(IapApplicationQuitTempFix)
