/*
 * Lists the boosters and shows a tooltip with a booster's unlock level. Initialize builds the
 * items while container is empty and otherwise has the existing views fetch their counts again.
 * Each view receives this controller along with its row.
 */
#include "shop/ShopBoosterController.h"

#include <algorithm>

#include "data/gamedata/EBooster.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/utility/Util.h"
#include "level/BoosterController.h"
#include "shop/BoosterView.h"
#include "shop/ShopCatalogue.h"
#include "shop/records/BoosterItemData.h"

namespace Panterra::Shop {

void ShopBoosterController::Initialize() {
    auto* boosters = FindService<BoosterController>();
    auto rows = BoosterCatalogue(&shopBoosterData);
    // With no BoosterController registered every row counts as locked, so the catalogue order
    // stays and each item gets the grey icon.
    auto unlocked = [boosters](const BoosterItemData& row) {
        return boosters && boosters->IsBoosterUnlocked(static_cast<Panterra::GameData::EBooster>(row.id));
    };
    // The stable form keeps the catalogue order within each group: with only 2 and 4 unlocked,
    // rows 1, 2, 3, 4 become 2, 4, 1, 3.
    std::stable_partition(rows.begin(), rows.end(), unlocked);
    if (!container) return;
    auto& parent = container->transform();
    // The child count serves as the built flag, so container must start empty: any other child
    // would keep the items from being built.
    if (parent.childCount() == 0) {
        if (boosterView.empty()) {
            Engine::LogError("ShopBoosterController: no item template; the tab lists no booster");
            return;
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            auto* go = Engine::Instantiate(boosterView, &parent);
            auto* view = go ? go->GetComponent<BoosterView>() : nullptr;
            if (!view) continue;
            // An id of 0 wraps round to a huge index here; the id test on the next line rejects it
            // before the list is read.
            const auto at = static_cast<std::size_t>(rows[i].id - 1);
            const std::string sprite = rows[i].id >= 1 && at < boosterSprites.size() ? boosterSprites[at] : "";
            view->SetData(static_cast<int>(i), rows[i], sprite, unlocked(rows[i]) ? std::string() : grayScale, this);
        }
        return;
    }
    for (std::size_t i = 0; i < parent.childCount(); ++i)
        if (auto* view = parent.GetChild(i)->gameObject().GetComponent<BoosterView>()) view->FetchUserCurrentBooster();
}

void ShopBoosterController::ShowToolTip(int, const std::string& name, const std::string& type,
                                        Engine::Vector3 position) {
    if (!toolTip) return;
    toolTip->SetActive(true);
    if (toolTipBg) toolTipBg->transform().localScale = {-1, 1, 1};
    // Stays 0 in the unlock text when no BoosterController is registered.
    int level = 0;
    if (auto* boosters = FindService<BoosterController>())
        level = boosters->LevelToUnlockBooster(
            VeloraModule::Utility::Util::ParseEnumType<Panterra::GameData::EBooster>(type));
    if (unlockText) unlockText->SetLanguageId("shop_booster_unlock", {name, level});
    toolTip->transform().SetPosition(position);
}

void ShopBoosterController::CloseToolTip() {
    if (toolTip) toolTip->SetActive(false);
}

}  // namespace Panterra::Shop

ENGINE_COMPONENT(Panterra::Shop::ShopBoosterController)
