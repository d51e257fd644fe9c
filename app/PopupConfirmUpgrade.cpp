/*
 * Initialized does the whole set-up and can be called again on the same popup: it stores the
 * values, fills the texts, replaces the old rows with new ones and binds both buttons. Rows finds
 * the rows among the container's children instead of keeping a list, so the same method serves the
 * clean-up.
 */
#include "app/PopupConfirmUpgrade.h"

#include <fmt/format.h>

#include "app/PopupUpgrade.h"
#include "app/UpgradeItemBase.h"
#include "app/ViewUpgradeProperty.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"
#include "foundation/language/LanguageTextManager.h"

void PopupConfirmUpgrade::Initialized(const std::string& itemType, int itemLevel, const std::string& titleText,
                                      int price, const std::string& sprite, const std::vector<int>& profitList,
                                      const std::vector<int>& amountList, const std::vector<float>& cookList,
                                      Action upgrade, Action exit) {
    // The values are stored first because everything below reads the fields, the button handlers
    // included.
    type = itemType;
    level = itemLevel;
    titleKey = titleText;
    costValue = price;
    costSprite = sprite;
    profits = profitList;
    amounts = amountList;
    timeCooks = cookList;
    actionUpgrade = std::move(upgrade);
    actionExit = std::move(exit);

    if (title) title->SetLanguageId(titleKey);
    if (cost) cost->SetText(fmt::format("{}", costValue));
    if (costIcon) costIcon->sprite = costSprite;

    if (groupContainer) {
        // Rows returns a separate list, so destroying its entries does not disturb the loop.
        // Without this step a second call would add its rows below the old ones.
        for (auto* row : Rows()) Engine::Destroy(&row->gameObject());
        auto add = [this](const std::string& icon, float now, float next) {
            if (!rowTemplate) return;
            Engine::GameObject* made = Engine::Instantiate(rowTemplate->gameObject(), &groupContainer->transform());
            // The template is inactive, so its copy has to be switched on.
            made->SetActive(true);
            auto* row = made->GetComponent<ViewUpgradeProperty>();
            row->Initialized(icon, now, icon, next);
            if (now == next) row->Deinitialized();
        };
        // An empty list gives no row. At level 1 the row asks Near for indexes 0 and 1, the
        // present value and the next.
        if (!profits.empty())
            add(costSprite, static_cast<float>(UpgradeItemBase::Near(profits, level - 1)),
                static_cast<float>(UpgradeItemBase::Near(profits, level)));
        if (!amounts.empty())
            add(UpgradeItemBase::BoardIcon(0), static_cast<float>(UpgradeItemBase::Near(amounts, level - 1)),
                static_cast<float>(UpgradeItemBase::Near(amounts, level)));
        // The test looks at the present cook time only; at 0 there is no row, whatever the next
        // level brings.
        if (!timeCooks.empty() && UpgradeItemBase::Near(timeCooks, level - 1) > 0)
            add(UpgradeItemBase::BoardIcon(1), UpgradeItemBase::Near(timeCooks, level - 1),
                UpgradeItemBase::Near(timeCooks, level));
    }

    // The handlers are given pointers to the action members, not the parameters, which were moved
    // from above.
    BindTap(buttonUpgrade, HideThenRun(&PopupConfirmUpgrade::actionUpgrade));
    BindExit(buttonExit, HideThenRun(&PopupConfirmUpgrade::actionExit));
}

std::vector<ViewUpgradeProperty*> PopupConfirmUpgrade::Rows() const {
    std::vector<ViewUpgradeProperty*> rows;
    if (!groupContainer) return rows;
    const Engine::Transform& parent = groupContainer->transform();
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        Engine::GameObject& child = parent.GetChild(i)->gameObject();
        auto* row = child.GetComponent<ViewUpgradeProperty>();
        // A destroyed row can still be among the children, so it is left out here; children
        // without the component are passed over.
        if (row && !child.IsDestroyed()) rows.push_back(row);
    }
    return rows;
}

ENGINE_COMPONENT(PopupConfirmUpgrade)
