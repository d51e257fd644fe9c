#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/gamedata/RestaurantData.h"
#include "data/userdata/UserDataResolveResponse.h"
#include "shop/records/CloseShopData.h"

namespace Panterra::GameData {

// Process-wide values, set once at start-up and by the remote configuration; every test world starts them
// from their defaults again.
class Constant {
public:
    static constexpr const char* DefaultInterstitialRule = "3-9,60#10-20,30#21-31,30#32-190,30";

    static inline std::string persistentDataPath;
    static inline std::string deviceUniqueIdentifier;
    static inline std::string version;
    static inline std::string interstitialRule = DefaultInterstitialRule;
    static inline bool isShowInterstitial = true;
    // The start-up resolve of local against cloud save; Result NONE until the boot stores one.
    static inline UserDataResolveResponse resolveStatusCurrent;
    static inline std::map<std::string, std::vector<RestaurantData>> restaurants;
    // The shop's pacing record; none until a pacing flow stores one.
    static inline std::optional<Panterra::Shop::CloseShopData> closeShopData;

    static void ResetToDefaults();

    Constant() = delete;
};

}  // namespace Panterra::GameData
