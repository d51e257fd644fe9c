/*
 * Binds the pause popup's title, buttons and back key, and starts a coroutine that fills in the
 * decorations once the running level has them. The callbacks read the actions from the popup's
 * fields when pressed, so the fields hold what the last initialisation stored.
 */
#include "level/PopupPauseInGame.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"
#include "level/BoosterPopupController.h"
#include "level/GameplayController.h"
#include "level/PauseDecoSprites.h"

using Panterra::Controller::GameplayController;

namespace {
GameplayController* Level() {
    GameplayController* level = FindCache<GameplayController>();
    // A cached level already marked destroyed counts as none, so the wait below goes on until a
    // live one is there.
    return level && !level->IsDestroyed() ? level : nullptr;
}
}  // namespace

void PopupPauseInGame::Initialized(const std::string& restaurant, const std::string& keyLevel, Action actionContinue,
                                   Action actionBackToMap) {
    this->restaurant = restaurant;
    this->keyLevel = keyLevel;
    this->actionContinue = std::move(actionContinue);
    this->actionBackToMap = std::move(actionBackToMap);

    // Stops an earlier wait first, or it could still finish and place decorations for the previous
    // restaurant.
    decoLoad_.Cancel();
    decoLoad_ = Engine::Run(LoadDecosSprites(restaurant), this);
    if (Engine::Text* title = level.Get()) {
        auto* localised = title->GetComponent<LanguageTextManager>();
        if (!localised) localised = title->gameObject().AddComponent<LanguageTextManager>();
        // The parameters are read here, so SetMultilanguageParam has to be called before
        // Initialized to affect this title.
        localised->SetLanguageId(keyLevel, levelMultilanguageParams);
    }
    Engine::Ref<PopupPauseInGame> self(this);
    if (buttonContinue)
        buttonContinue->taskRelease = [self] {
            if (!self) return;
            self->Hide({});
            if (self->actionContinue) self->actionContinue();
            // Tested again because actionContinue may have destroyed the popup.
            if (self && self->boosterPopupController) self->boosterPopupController->SetBoosterUsingValue();
        };
    if (buttonBackToMap)
        buttonBackToMap->taskRelease = [self] {
            // Leaves the popup open; whatever follows is up to the action.
            if (self && self->actionBackToMap) self->actionBackToMap();
        };
    exitAction = [self] {
        if (!self) return;
        // Without a button the action still runs, but the popup is not hidden and no boosters are
        // taken into use.
        if (self->buttonContinue) self->buttonContinue->ButtonCall();
        else if (self->actionContinue) self->actionContinue();
    };
}

// The restaurant is taken by value: the coroutine can still be suspended after the caller's string
// is gone.
Engine::Task<> PopupPauseInGame::LoadDecosSprites(std::string restaurant) {
    auto held = Engine::WaitUntil([] {
        GameplayController* level = Level();
        return level && level->pauseDecoSprites;
    });
    co_await held;
    const std::vector<std::string>& decos = Level()->pauseDecoSprites->pauseDecos;
    // The first picture goes left and the second right; with a single picture the right image
    // keeps its own.
    if (decoLeft && !decos.empty()) decoLeft->sprite = decos[0];
    if (decoRight && decos.size() > 1) decoRight->sprite = decos[1];
    if (restaurant != "FineDining") co_return;
    if (decoLeft) decoLeft->transform().localPosition = {-444.4f, -133.1f, 0};
    if (decoRight) {
        decoRight->transform().localPosition = {419.2f, -98.5f, 0};
        decoRight->transform().localScale = {1.2f, 1.2f, 0};
    }
}

ENGINE_COMPONENT(PopupPauseInGame)
