#pragma once
// What an item at its top level gives: a row per value of its last level (kept while the same item is
// shown again). The exit button and the back key close it (actionExit is not used).
#include <functional>
#include <string>
#include <vector>

#include "foundation/popup/PopupBase.h"

namespace Panterra::Utility {
class BaseButton;
}
class LanguageTextManager;
class UpgradePropertyMax;

class PopupUpgradeMax : public PopupBase {
public:
    Engine::Ref<LanguageTextManager> titleText;
    Engine::Ref<Panterra::Utility::BaseButton> buttonExit;
    Engine::Ref<UpgradePropertyMax> rowTemplate;  // inactive, outside groupContainer
    Engine::Ref<Engine::GameObject> groupContainer;
    ENGINE_FIELDS_BASE(PopupUpgradeMax, PopupBase, titleText, buttonExit, rowTemplate, groupContainer)

    // What the last initialisation gave it; type is the item whose rows are shown.
    std::string type{};
    int level{};
    std::string title{};
    std::string costSprite{};
    std::vector<int> profits{};
    std::vector<int> amounts{};
    std::vector<float> timeCooks{};
    int rowBuilds = 0;  // how often the rows were made anew

    virtual void Initialized(const std::string& type, int level, const std::string& title,
                             const std::string& costSprite, const std::vector<int>& profits,
                             const std::vector<int>& amounts, const std::vector<float>& timeCooks);
    std::vector<UpgradePropertyMax*> Rows() const;
};
