#pragma once
// One bundle of the shop: diamonds and boosters for real money, bought with no network test (the store
// answers a failure itself).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "foundation/button/BaseButton.h"
#include "shop/records/BundleItemData.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
class LanguageTextManager;

namespace Panterra::Shop {

class BundleView : public Engine::Component {
public:
    // The bundle words of the name keys, in the order they are matched.
    static constexpr const char* bundleWords[] = {"APPRENTICE", "DEMI", "SOUSCHEF", "STARCHEF"};

    Engine::Ref<Panterra::Utility::BaseButton> purchase;
    Engine::Ref<LanguageTextManager> name;
    Engine::Ref<Engine::Text> cost, diamondObj;
    Engine::Ref<Engine::Image> bgImg;
    std::vector<Engine::Ref<Engine::Image>> textSprites;
    Engine::Ref<Engine::GameObject> container;  // the booster reward views
    ENGINE_FIELDS(BundleView, purchase, name, cost, diamondObj, bgImg, textSprites, container)

    BundleItemData data;
    std::string nameKey;  // "offer_" + the bundle word; the raw name when none matches

    void SetData(const BundleItemData& data, const std::string& background, const std::string& title,
                 const Engine::Prefab& boosterReward, const std::vector<std::string>& boosterSprites);
};

}  // namespace Panterra::Shop
