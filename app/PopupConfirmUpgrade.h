#pragma once
// The confirmation of one item's upgrade: its title, the price and a row per value the next level changes
// (profit, slots, cook time; a row whose two values are equal is hidden, no cook-time row at cook time 0).
// Upgrade hides it and runs actionUpgrade; the exit button and the back key hide it and run actionExit.
// (type is not used.)
#include <functional>
#include <string>
#include <vector>

#include "foundation/popup/PopupBase.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
namespace Panterra::Utility {
class BaseButton;
}
class LanguageTextManager;
class ViewUpgradeProperty;

class PopupConfirmUpgrade : public PopupBase {
public:
    Engine::Ref<LanguageTextManager> title;
    Engine::Ref<Engine::Text> cost;
    Engine::Ref<Engine::Image> costIcon;
    Engine::Ref<Panterra::Utility::BaseButton> buttonUpgrade;
    Engine::Ref<Panterra::Utility::BaseButton> buttonExit;
    Engine::Ref<Engine::GameObject> groupContainer;
    Engine::Ref<ViewUpgradeProperty> rowTemplate;  // inactive, outside groupContainer
    ENGINE_FIELDS_BASE(PopupConfirmUpgrade, PopupBase, title, cost, costIcon, buttonUpgrade, buttonExit, groupContainer,
                       rowTemplate)

    Panterra::Utility::BaseButton* ButtonUpgrade() const { return buttonUpgrade.Get(); }
    Panterra::Utility::BaseButton* ButtonExit() const { return buttonExit.Get(); }

    // What the last initialisation gave it.
    std::string type{};
    int level{};
    std::string titleKey{};
    int costValue{};
    std::string costSprite{};
    std::vector<int> profits{};
    std::vector<int> amounts{};
    std::vector<float> timeCooks{};
    Action actionUpgrade{};
    Action actionExit{};

    virtual void Initialized(const std::string& type, int level, const std::string& title, int cost,
                             const std::string& costSprite, const std::vector<int>& profits,
                             const std::vector<int>& amounts, const std::vector<float>& timeCooks, Action actionUpgrade,
                             Action actionExit);
    // The rows shown, in order.
    std::vector<ViewUpgradeProperty*> Rows() const;
};
