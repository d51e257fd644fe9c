/*
 * Fills the pack list from the diamond catalogue and the player's balance, and leads a purchase or
 * an exit back to the caller. Initialized stores both actions before it clears and refills
 * content, and OnDisable clears content again.
 */
#include "shop/PopupDiamondIBShop.h"

#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"
#include "shop/DiamondView.h"
#include "shop/ShopCatalogue.h"
#include "shop/records/DiamondItemData.h"

void PopupDiamondIBShop::Initialized(Action actionExit, Action actionBuyComplete) {
    this->actionExit = std::move(actionExit);
    this->actionBuyComplete = std::move(actionBuyComplete);
    Engine::Ref<PopupDiamondIBShop> self(this);
    BindExit(buttonExit, [self] {
        if (self) self->Exit();
    });
    ClearContent();
    if (!content) return;
    if (diamondView.empty()) {
        Engine::LogError("PopupDiamondIBShop: no pack template; no pack is listed");
        return;
    }
    const auto balance = Panterra::UserData::UserDatabaseController::UserAssetPrimaryCurrency();
    for (const auto& row : Panterra::Shop::DiamondCatalogue(&shopDiamondData)) {
        // With a balance of 50, a row of 50 is listed and a row of 49 is skipped.
        if (row.amount < balance) continue;
        auto* go = Engine::Instantiate(diamondView, &content->transform());
        auto* view = go ? go->GetComponent<Panterra::Shop::DiamondView>() : nullptr;
        if (!view) continue;
        // Id 1 gives index 0; an id below 1 gives size(), which fails the range test below and
        // leaves the sprite name empty.
        const std::size_t at = row.id >= 1 ? static_cast<std::size_t>(row.id - 1) : iconDiamondData.size();
        const std::string sprite = at < iconDiamondData.size() ? iconDiamondData[at] : std::string();
        // Read when the purchase completes: a later opening may have given other actions.
        view->SetData(row, sprite, [self] {
            if (!self) return;
            // Chosen before Hide, so nothing that hiding sets off can change which action runs.
            const Action run = self->actionBuyComplete ? self->actionBuyComplete : self->actionExit;
            self->Hide({});
            if (run) run();
        });
    }
}

void PopupDiamondIBShop::Exit() {
    const Action exit = actionExit;
    Hide({});
    if (exit) exit();
}

void PopupDiamondIBShop::ClearContent() {
    if (!content) return;
    auto& parent = content->transform();
    // Off the list at once (destruction waits for the frame's end), so a new opening lists only its own.
    while (parent.childCount() > 0) {
        // Detaching the child is what lowers childCount and ends the loop; Destroy alone would
        // leave the count as it was.
        auto* child = parent.GetChild(parent.childCount() - 1);
        child->SetParent(nullptr, false);
        child->gameObject().SetActive(false);
        Engine::Destroy(&child->gameObject());
    }
}

void PopupDiamondIBShop::OnDisable() { ClearContent(); }

ENGINE_COMPONENT(PopupDiamondIBShop)
