/*
 * Shows what an item gives at its top level as rows under groupContainer. Initialized stores the
 * data, sets the title and the exit, and builds the rows anew when the item type differs or no
 * rows exist. Rows finds the current ones among the container's children, so no separate list has
 * to be kept in step.
 */
#include "app/PopupUpgradeMax.h"

#include "app/PopupUpgrade.h"
#include "app/UpgradeItemBase.h"
#include "app/UpgradePropertyMax.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/popup/PopupController.h"

void PopupUpgradeMax::Initialized(const std::string& itemType, int itemLevel, const std::string& titleKey,
                                  const std::string& sprite, const std::vector<int>& profitList,
                                  const std::vector<int>& amountList, const std::vector<float>& cookList) {
    level = itemLevel;
    title = titleKey;
    costSprite = sprite;
    profits = profitList;
    amounts = amountList;
    timeCooks = cookList;
    if (titleText) titleText->SetLanguageId(title);
    Engine::Ref<PopupUpgradeMax> self(this);
    BindExit(buttonExit, [self] {
        if (!self) return;
        // The callback captures nothing, so the stack can be released without touching the closed
        // popup.
        self->Close([] {
            if (auto* popups = FindService<PopupController>()) popups->ReleaseStack();
        });
    });
    // Only the type is compared; another call for the same type keeps the rows already built.
    if (itemType == type && !Rows().empty()) return;
    type = itemType;
    ++rowBuilds;
    if (!groupContainer) return;
    for (auto* row : Rows()) Engine::Destroy(&row->gameObject());
    auto add = [this](const std::string& icon, float value) {
        if (!rowTemplate) return;
        Engine::GameObject* made = Engine::Instantiate(rowTemplate->gameObject(), &groupContainer->transform());
        // The template is inactive, so its copy has to be switched on.
        made->SetActive(true);
        made->GetComponent<UpgradePropertyMax>()->Initialized(icon, value);
    };
    // Levels count from 1 and list positions from 0, so level 5 asks Near for position 4.
    if (!profits.empty()) add(costSprite, static_cast<float>(UpgradeItemBase::Near(profits, level - 1)));
    if (!amounts.empty())
        add(UpgradeItemBase::BoardIcon(0), static_cast<float>(UpgradeItemBase::Near(amounts, level - 1)));
    // A cook time of 0 gets no row, whereas profit and amount get one whenever their list has
    // entries.
    if (!timeCooks.empty() && UpgradeItemBase::Near(timeCooks, level - 1) > 0)
        add(UpgradeItemBase::BoardIcon(1), UpgradeItemBase::Near(timeCooks, level - 1));
}

std::vector<UpgradePropertyMax*> PopupUpgradeMax::Rows() const {
    std::vector<UpgradePropertyMax*> rows;
    if (!groupContainer) return rows;
    const Engine::Transform& parent = groupContainer->transform();
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        Engine::GameObject& child = parent.GetChild(i)->gameObject();
        auto* row = child.GetComponent<UpgradePropertyMax>();
        // A destroyed row can still hang under its parent for a while; leaving it out keeps a
        // rebuild from taking old rows for current ones.
        if (row && !child.IsDestroyed()) rows.push_back(row);
    }
    return rows;
}

ENGINE_COMPONENT(PopupUpgradeMax)
