#pragma once
// The lollipop's button. A tap with stock resumes the level and starts the lollipop, taking one only when it
// started; with no stock the level pauses (without its popup) around the purchase offer.
#include <string>

#include "level/BoosterButtonInGame.h"

class LollipopBooster : public BoosterButtonInGame {
public:
    Engine::Ref<Engine::Image> iconBackGround;  // the three images greyed while the lollipop runs
    Engine::Ref<Engine::Image> iconLollipop;
    Engine::Ref<Engine::Image> iconAmount;
    std::string material;  // the grey material
    ENGINE_FIELDS_BASE(LollipopBooster, BoosterButtonInGame, iconBackGround, iconLollipop, iconAmount, material)

    void DoTask() override;
    // Resumes the level, when one runs.
    void DoContinue() override;
    void DoNotEnoughtValue() override;
};
