#pragma once
// The diamond packs when diamonds run short: it lists every pack of at least the current balance. A completed
// purchase hides it and runs actionBuyComplete (actionExit when there is none); a failed one leaves it open.
// The exit button (and the back key) hides it and runs actionExit: the caller's way back to what sent the
// player here. Hidden, it destroys its list, so each opening lists the packs afresh.
#include <functional>
#include <string>
#include <vector>

#include "data/gamedata/StringData.h"
#include "engine/core/Prefab.h"
#include "foundation/popup/PopupBase.h"

namespace Panterra::Utility {
class BaseButton;
}

class PopupDiamondIBShop : public PopupBase {
public:
    Engine::Ref<Panterra::Utility::BaseButton> buttonExit;
    VeloraModule::DataStorage::StringData shopDiamondData;  // left empty: the asset "shop/ShopDiamondData"
    std::vector<std::string> iconDiamondData;               // pack icons by row id, from 1
    Engine::Prefab diamondView;                             // the item template
    Engine::Ref<Engine::GameObject> content;                // the items' parent
    ENGINE_FIELDS_BASE(PopupDiamondIBShop, PopupBase, buttonExit, shopDiamondData, iconDiamondData, diamondView,
                       content)

    // What the last initialisation gave it.
    Action actionExit{};
    Action actionBuyComplete{};

    virtual void Initialized(Action actionExit, Action actionBuyComplete);
    // Hides the popup and runs actionExit.
    void Exit();
    // Destroys every listed pack.
    void ClearContent();

    void OnDisable() override;
};
