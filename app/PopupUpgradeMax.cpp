#include "app/PopupUpgradeMax.h"
#include "engine/core/ComponentRegistrar.h"

void PopupUpgradeMax::Initialized(const std::string& type, int level, const std::string& title,
                                  const std::string& costSprite, const std::vector<int>& profits,
                                  const std::vector<int>& amounts, const std::vector<float>& timeCooks) {
    this->type = type;
    this->level = level;
    this->title = title;
    this->costSprite = costSprite;
    this->profits = profits;
    this->amounts = amounts;
    this->timeCooks = timeCooks;
}

ENGINE_COMPONENT(PopupUpgradeMax)
