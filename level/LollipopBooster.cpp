/*
 * Ties the lollipop button to the level's pause state: running short pauses the level before the
 * base class responds, and continuing or using the booster resumes it.
 */
#include "level/LollipopBooster.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/ServiceLocator.h"
#include "level/BoosterController.h"
#include "level/GameplayController.h"

using Panterra::Controller::GameplayController;

namespace {
GameplayController* Level() { return FindCache<GameplayController>(); }
}  // namespace

void LollipopBooster::DoNotEnoughtValue() {
    if (GameplayController* level = Level()) level->PauseJustPause(true);
    BoosterButtonInGame::DoNotEnoughtValue();
}

void LollipopBooster::DoContinue() {
    if (GameplayController* level = Level()) level->Continue();
}

void LollipopBooster::DoTask() {
    // Resumes first, so the level runs again even when the booster is then refused; the base task
    // follows only a successful use.
    DoContinue();
    if (!boosterController) boosterController = Controller();
    if (!boosterController) return;
    if (boosterController->UseLollipopBooster(iconBackGround.Get(), iconLollipop.Get(), iconAmount.Get(), material))
        BoosterButtonInGame::DoTask();
}

ENGINE_COMPONENT(LollipopBooster)
