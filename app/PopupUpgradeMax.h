#pragma once
// What an item at its top level gives (actionExit is not used).
#include <functional>
#include <string>
#include <vector>

#include "foundation/popup/PopupBase.h"

class PopupUpgradeMax : public PopupBase {
public:
    // What the last initialisation gave it.
    std::string type{};
    int level{};
    std::string title{};
    std::string costSprite{};
    std::vector<int> profits{};
    std::vector<int> amounts{};
    std::vector<float> timeCooks{};

    virtual void Initialized(const std::string& type, int level, const std::string& title,
                             const std::string& costSprite, const std::vector<int>& profits,
                             const std::vector<int>& amounts, const std::vector<float>& timeCooks);
};
