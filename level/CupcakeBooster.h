#pragma once
// The cupcake's button on the level screen. Its stock is the cupcakes the cupcake building delivered,
// shown as "stock/25" and greyed at none; it shows while the cupcake is unlocked or cupcakes are in stock.
// A tap sends one to the neediest standing customer, not while the lollipop runs.
#include <string>

#include "data/gamedata/EBooster.h"
#include "foundation/button/BaseButton.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
class BoosterController;

class CupcakeBooster : public Panterra::Utility::BaseButton {
public:
    static constexpr int kShownMax = 25;

    Panterra::GameData::EBooster booster = Panterra::GameData::EBooster::Cupcake;
    Engine::Ref<Engine::Text> amountText;
    Engine::Ref<Engine::Image> icon;
    std::string grayscale;  // the grey material
    ENGINE_FIELDS_BASE(CupcakeBooster, BaseButton, booster, amountText, icon, grayscale)

    Engine::Ref<BoosterController> boosterController;
    int currentUserAssetBoosterValue = 0;

    void Start() override;
    void ShowBoosterValue();
    void TaskOnRelease() override;

private:
    bool Unlocked();
};
