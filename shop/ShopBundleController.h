#pragma once
// The shop's bundle tab: one item per catalogue row, built once (on the first display that has the booster
// reward template; until it is set the build waits for it).
#include <string>
#include <vector>

#include "data/gamedata/StringData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/task/Task.h"
#include "shop/IBaseShop.h"
#include "shop/records/BundleItemData.h"

namespace Panterra::Shop {

class ShopBundleController : public Engine::Component, public IBaseShop {
public:
    VeloraModule::DataStorage::StringData shopBundleData;  // left empty: the asset "shop/ShopBundleData"
    Engine::Prefab bundleView;                             // the item template
    Engine::Ref<Engine::GameObject> container;
    std::vector<std::string> iconGround, iconText;  // background and title pictures by row id, from 1
    std::vector<std::string> iconBoosterData;       // booster pictures by EBooster value, from 1
    Engine::Prefab boosterRewardView;
    ENGINE_FIELDS(ShopBundleController, shopBundleData, bundleView, container, iconGround, iconText, iconBoosterData,
                  boosterRewardView)

    std::vector<BundleItemData> Datas;

    void Initialize() override;

private:
    Engine::Task<> Build();
    bool built_ = false;  // a one-row catalogue is built once too
};

}  // namespace Panterra::Shop
