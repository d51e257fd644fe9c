#pragma once
// The older ad facade. What stays live: it registers itself, marks its interstitial as loading when it
// starts, and holds the placement names and the `showingAds` flag (never set; read when focus returns).
#include "engine/base/Enum.h"
#include "engine/core/GameObject.h"

namespace VeloraModule::Sound {
class SoundManager;
}

namespace Panterra::Shop {

ENGINE_ENUM(AdState, int, (None, 0), (Loading, 1), (Loaded, 2), (Failed, 3))

class AdManager : public Engine::Component {
public:
    // Placements of rewarded requests; they travel with a request but never reach the ad network.
    static constexpr const char* FREE_DIAMOND_PLACEMENT = "Free_Diamond";
    static constexpr const char* FREE_LIFE_PLACEMENT = "Free_Life";
    static constexpr const char* FREE_DIAMOND_CLOSE_SHOP_PLACEMENT = "Free_Diamond_Close_Shop";
    static constexpr const char* SAVEME_OPTION = "Second_Chance";
    static constexpr const char* DOUBLE_COIN_PLACEMENT = "Level_Complete";
    static constexpr const char* FREE_COIN_PLACEMENT = "Free_Coin";
    static constexpr const char* START_LEVEL_PLACEMENT = "Level_Start";

    AdState interstitialState = AdState::None;
    bool showingAds = false;
    Engine::Ref<VeloraModule::Sound::SoundManager> soundManager;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Panterra::Shop
