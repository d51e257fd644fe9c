#include "foundation/GlobalFunction.h"

#include "engine/core/StaticReset.h"

namespace {

Engine::StaticReset reset{[] {
    GlobalFunction::RegisteredLiveManangerDone = false;
    GlobalFunction::InitLiveManagerDone = false;
}};

}  // namespace
