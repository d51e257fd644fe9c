#pragma once
// The shop's diamond tab: its template places one DiamondView per catalogue row, refilled in order on every
// display (a view past the last row is left as it is).
#include <vector>

#include "data/gamedata/StringData.h"
#include "engine/core/GameObject.h"
#include "shop/IBaseShop.h"
#include "shop/records/DiamondItemData.h"

namespace Panterra::Shop {

class DiamondView;

class ShopDiamondController : public Engine::Component, public IBaseShop {
public:
    VeloraModule::DataStorage::StringData shopDiamondData;  // left empty: the asset "shop/ShopDiamondData"
    std::vector<Engine::Ref<DiamondView>> diamondList;
    Engine::Ref<Engine::GameObject> content;  // the scroll content AutoAdd reads
    ENGINE_FIELDS(ShopDiamondController, shopDiamondData, diamondList, content)

    std::vector<DiamondItemData> Datas;

    void Initialize() override;
    // Refills diamondList with the DiamondView of each child of `content`, in order.
    void AutoAdd();
};

}  // namespace Panterra::Shop
