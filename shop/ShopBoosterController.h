#pragma once
// The shop's booster tab: one item per catalogue row, unlocked boosters first (catalogue order within each
// group). The items are built on the first display; later displays only refresh the owned counts, so an
// item keeps its lock look until the shop is built again.
#include <string>
#include <vector>

#include "data/gamedata/StringData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "shop/IBaseShop.h"

class LanguageTextManager;

namespace Panterra::Shop {

class ShopBoosterController : public Engine::Component, public IBaseShop {
public:
    VeloraModule::DataStorage::StringData shopBoosterData;  // left empty: the asset "shop/ShopBoosterData"
    Engine::Prefab boosterView;                             // the item template
    Engine::Ref<Engine::GameObject> container;
    std::vector<std::string> boosterSprites;  // by row id, from 1
    std::string grayScale;                    // the locked buy icon
    Engine::Ref<Engine::GameObject> toolTip, toolTipBg;
    Engine::Ref<LanguageTextManager> unlockText;
    ENGINE_FIELDS(ShopBoosterController, shopBoosterData, boosterView, container, boosterSprites, grayScale, toolTip,
                  toolTipBg, unlockText)

    void Initialize() override;
    void ShowToolTip(int index, const std::string& name, const std::string& type, Engine::Vector3 position);
    void CloseToolTip();
};

}  // namespace Panterra::Shop
