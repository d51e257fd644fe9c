#pragma once
// The rewards of a completed restaurant: gems, minutes of infinite lives and a booster. OK and exit both
// hide the popup and then run actionOk; the back key presses exit. The account-link button stays hidden and
// its action is kept unused.
#include <functional>
#include <string>

#include "data/gamedata/ArraySpriteData.h"
#include "foundation/popup/PopupBase.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
namespace Panterra::Utility {
class BaseButton;
}
class LanguageTextManager;

class PopupTruckComplete : public PopupBase {
public:
    Engine::Ref<Panterra::Utility::BaseButton> buttonOk, buttonExit, btnLoginFacebook;
    Engine::Ref<Engine::Text> valueGem, valueBooster;
    Engine::Ref<LanguageTextManager> valueLive;
    Engine::Ref<Engine::Image> iconBooster;
    VeloraModule::DataStorage::ArraySpriteData iconBoosterData;  // by EBooster value - 1
    ENGINE_FIELDS_BASE(PopupTruckComplete, PopupBase, buttonOk, buttonExit, btnLoginFacebook, valueGem, valueBooster,
                       valueLive, iconBooster, iconBoosterData)

    Panterra::Utility::BaseButton* ButtonOk() const { return buttonOk.Get(); }
    Panterra::Utility::BaseButton* ButtonExit() const { return buttonExit.Get(); }

    // What the last initialisation gave it.
    int gems{};
    int liveMinutes{};
    std::string keyBooster{};
    int boosterCount{};
    Action actionOk{};
    Action actionFacebook{};

    // valueLive in minutes; keyBooster an EBooster name (an unknown one leaves the icon as it is, logged).
    virtual void Initialized(int valueGem, int valueLive, const std::string& keyBooster, int valueBooster,
                             Action actionOk, Action actionFacebook);
};
