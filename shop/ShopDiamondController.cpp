/*
 * Fills the diamond tab by position, giving catalogue row i to view i, and can rebuild the view
 * list from the scroll content.
 */
#include "shop/ShopDiamondController.h"

#include "engine/core/ComponentRegistrar.h"
#include "shop/DiamondView.h"
#include "shop/ShopCatalogue.h"

namespace Panterra::Shop {

void ShopDiamondController::Initialize() {
    Datas = DiamondCatalogue(&shopDiamondData);
    // Stops at the shorter list: with 6 views and 4 rows, views 0 to 3 are set.
    for (std::size_t i = 0; i < diamondList.size() && i < Datas.size(); ++i)
        if (auto* view = diamondList[i].Get()) view->SetData(Datas[i], nullptr);
}

void ShopDiamondController::AutoAdd() {
    diamondList.clear();
    if (!content) return;
    auto& parent = content->transform();
    for (std::size_t i = 0; i < parent.childCount(); ++i)
        if (auto* view = parent.GetChild(i)->gameObject().GetComponent<DiamondView>()) diamondList.emplace_back(view);
}

}  // namespace Panterra::Shop

ENGINE_COMPONENT(Panterra::Shop::ShopDiamondController)
