/*
 * Binds the quit question's buttons to the stored actions, with one shared exit routine for the
 * exit button and the back key.
 */
#include "level/PopupQuitInGame.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"

void PopupQuitInGame::Initialized(Action actionOk, Action actionExit) {
    this->actionOk = std::move(actionOk);
    this->actionExit = std::move(actionExit);
    Engine::Ref<PopupQuitInGame> self(this);
    auto exit = [self] {
        // The action is handed to Close instead of being called here, so that closing comes first.
        if (self) self->Close(self->actionExit);
    };
    if (buttonExit) buttonExit->taskRelease = exit;
    if (buttonOk)
        buttonOk->taskRelease = [self] {
            if (self && self->actionOk) self->actionOk();
        };
    exitAction = [self, exit] {
        if (self && self->buttonExit) self->buttonExit->ButtonCall();
        else exit();
    };
}

ENGINE_COMPONENT(PopupQuitInGame)
