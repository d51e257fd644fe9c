/*
 * Fills one bundle item from its catalogue row and wires its buy button. SetData does the work in
 * one pass: it copies the row, sets the sprites, derives the name key, picks a price, creates the
 * booster reward views and sets the button's task. A later press reads the stored row, not the
 * arguments, and hands it to IAPManager::PurchaseBundle.
 */
#include "shop/BundleView.h"

#include <cctype>

#include "data/gamedata/EBooster.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/utility/Util.h"
#include "retention/BoosterRewardView.h"
#include "shop/IAPManager.h"

namespace Panterra::Shop {

void BundleView::SetData(const BundleItemData& row, const std::string& background, const std::string& title,
                         const Engine::Prefab& boosterReward, const std::vector<std::string>& boosterSprites) {
    data = row;
    if (bgImg) bgImg->sprite = background;
    for (auto& image : textSprites)
        if (image) {
            image->sprite = title;
            image->SetNativeSize();
        }
    // Upper case without spaces and hyphens, so "Sous-Chef Pack" becomes "SOUSCHEFPACK", contains
    // SOUSCHEF and gives the key "offer_SOUSCHEF".
    std::string word;
    for (char c : row.name)
        if (c != ' ' && c != '-') word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    nameKey = row.name;
    for (const char* w : bundleWords)
        if (word.find(w) != std::string::npos) {
            nameKey = std::string("offer_") + w;
            if (name) name->SetLanguageId(nameKey);
            break;
        }
    auto* iap = FindService<IAPManager>();
    std::optional<std::string> price;
    // An index outside the sku list leaves the price empty, and the row's own cost text is shown.
    if (iap && iap->IsInitialized() && row.idProduct >= 0 && row.idProduct < static_cast<int>(iap->SkuItem.size()))
        price = iap->GetItemLocalPriceString(iap->SkuItem[static_cast<std::size_t>(row.idProduct)].sku);
    if (cost) cost->SetText(price.value_or(row.cost));
    if (diamondObj) diamondObj->SetText("x" + std::to_string(row.valueDiamond));
    if (container && !boosterReward.empty())
        for (auto& entry : row.booster) {
            const int booster =
                static_cast<int>(VeloraModule::Utility::Util::ParseEnumType<Panterra::GameData::EBooster>(entry.key));
            auto* go = Engine::Instantiate(boosterReward, &container->transform());
            auto* view = go ? go->GetComponent<BoosterRewardView>() : nullptr;
            if (!view) continue;
            // Booster values count from 1 and sprites from 0: booster 3 takes boosterSprites[2].
            // For 0 the subtraction wraps, which is why booster >= 1 is tested first.
            const auto at = static_cast<std::size_t>(booster - 1);
            view->Initialize(booster >= 1 && at < boosterSprites.size() ? boosterSprites[at] : "", entry.value);
        }
    Engine::Ref<BundleView> self(this);
    if (purchase)
        purchase->taskRelease = [self] {
            if (!self) return;
            if (auto* p = FindService<IAPManager>()) p->PurchaseBundle(self->data, self);
            else Engine::LogError("shop: no purchase service runs; the bundle cannot be bought");
        };
}

}  // namespace Panterra::Shop

ENGINE_COMPONENT(Panterra::Shop::BundleView)
