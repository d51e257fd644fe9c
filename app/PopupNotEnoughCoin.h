#pragma once
// The coins owned against an upgrade price, with the diamond price to pay instead. Upgrade hides it and
// runs actionUpgrade; the exit button and the back key hide it and run actionExit.
#include <functional>
#include <string>

#include "foundation/popup/PopupBase.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
namespace Panterra::Utility {
class BaseButton;
}

class PopupNotEnoughCoin : public PopupBase {
public:
    Engine::Ref<Engine::Text> titleText, message, coinValue, currentCoinValue, diamonValue;
    Engine::Ref<Engine::Image> currentCoinImage, coinImage;
    Engine::Ref<Panterra::Utility::BaseButton> buttonUpgrade, buttonExit;
    ENGINE_FIELDS_BASE(PopupNotEnoughCoin, PopupBase, titleText, message, coinValue, currentCoinValue, diamonValue,
                       currentCoinImage, coinImage, buttonUpgrade, buttonExit)

    // What the last initialisation gave it.
    std::string title{};
    int coin{};
    int coinUpgrade{};
    std::string coinSprite{};
    int diamon{};
    Action actionUpgrade{};
    Action actionExit{};

    virtual void Initialized(const std::string& title, int coin, int coinUpgrade, const std::string& coinSprite,
                             int diamon, Action actionUpgrade, Action actionExit);
};
