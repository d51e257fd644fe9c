/*
 * Puts the process-wide values back to their defaults, on a direct call or through the StaticReset
 * hook.
 */
#include "data/gamedata/Constant.h"

#include "engine/base/StaticReset.h"

namespace Panterra::GameData {

// A static left out here keeps its value across resets.
void Constant::ResetToDefaults() {
    persistentDataPath.clear();
    deviceUniqueIdentifier.clear();
    version.clear();
    interstitialRule = DefaultInterstitialRule;
    isShowInterstitial = true;
    restaurants.clear();
    closeShopData.reset();
    resolveStatusCurrent = UserDataResolveResponse{};
}

namespace {
Engine::StaticReset reset{[] { Constant::ResetToDefaults(); }};
}

}  // namespace Panterra::GameData
