#pragma once
// A tab button of the shop (the shop itself switches tabs with its toggles; nothing calls these yet). A
// press slides it down to its selected place and makes its tab the shop's current one; UnSelect slides it
// back. The button takes no press while it slides.
#include <string>

#include "engine/core/GameObject.h"
#include "foundation/button/BaseButton.h"
#include "shop/ETypeShopTab.h"

namespace Panterra::Shop {

class IBaseShop;

class ShopTabButton : public Panterra::Utility::BaseButton {
public:
    Engine::Ref<Engine::GameObject> container;
    std::string tabReference;  // the tab content's asset key
    ETypeShopTab tab = ETypeShopTab::Diamond;
    ENGINE_FIELDS_BASE(ShopTabButton, BaseButton, container, tabReference, tab)

    IBaseShop* TabContent = nullptr;
    Engine::Ref<Engine::GameObject> ContentObject;

    void TaskOnRelease() override;
    void UnSelect();
    void SetActiveTabContent(bool active);

private:
    void SlideTo(float y);
};

}  // namespace Panterra::Shop
