/*
 * Slides a shop tab button between two heights and records the pressed tab in the shop, which it
 * reaches through the menu service. Both directions share SlideTo, which holds interactable false
 * until the tween completes.
 */
#include "shop/ShopTabButton.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/tween/SequenceExtension.h"
#include "map/RealMenuController.h"
#include "shop/PopupShop.h"

namespace Panterra::Shop {

void ShopTabButton::SlideTo(float y) {
    interactable = false;
    const Engine::Vector3 at = transform().localPosition;
    // The tween may outlive the button, so its callback checks a Ref instead of using this.
    Engine::Ref<ShopTabButton> self(this);
    auto sequence = Panterra::Utility::SequenceExtension::CreateSequence(
        &transform(), {at.x, y, 0}, pressCurve, 2 * punchPressDuration, pressVibrato, pressElasticity, 1,
        GameData::ESequenceType::LocalMove);
    if (sequence)
        sequence->OnComplete([self] {
            if (self) self->interactable = true;
        });
    else interactable = true;
}

void ShopTabButton::TaskOnRelease() {
    SlideTo(-35);
    auto* menu = FindService<RealMenuController>();
    // Without a menu or shop the press still slides the button.
    if (auto* shop = menu ? menu->Shop.Get() : nullptr) shop->indexTab = static_cast<int>(tab);
}

void ShopTabButton::UnSelect() { SlideTo(-47); }

void ShopTabButton::SetActiveTabContent(bool active) {
    if (ContentObject) ContentObject->SetActive(active);
}

}  // namespace Panterra::Shop

ENGINE_COMPONENT(Panterra::Shop::ShopTabButton)
