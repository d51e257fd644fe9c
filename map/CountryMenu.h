#pragma once
// The root of one country's road map, made by the menu's controller from the country's template.
#include <vector>

#include "engine/core/GameObject.h"

class LevelButtonContainer;
class UpgradeRestaurantButton;
class ScrollViewLayout;
class CupcakeShopButton;
namespace Panterra::Utility {
class BaseButton;
}

class CountryMenu : public Engine::Component {
public:
    Engine::Ref<LevelButtonContainer> levelButtonContainer;
    std::vector<Engine::Ref<UpgradeRestaurantButton>> upgradeRestaurantButtons;  // one per restaurant
    Engine::Ref<ScrollViewLayout> scrollViewLayout;
    Engine::Ref<CupcakeShopButton> cupcakeShopButton;
    Engine::Ref<Panterra::Utility::BaseButton> characterEndMap;  // the character at the road's end
    ENGINE_FIELDS(CountryMenu, levelButtonContainer, upgradeRestaurantButtons, scrollViewLayout, cupcakeShopButton,
                  characterEndMap)
};
