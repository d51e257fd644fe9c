#include "shop/PopupDiamondIBShop.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"

void PopupDiamondIBShop::Initialized(Action actionExit, Action actionBuyComplete) {
    this->actionExit = std::move(actionExit);
    this->actionBuyComplete = std::move(actionBuyComplete);
    Engine::Ref<PopupDiamondIBShop> self(this);
    if (buttonExit)
        buttonExit->taskRelease = [self] {
            if (self && !self->isHiding) self->Exit();
        };
    // The back key presses the exit button.
    exitAction = [self] {
        if (!self) return;
        if (self->buttonExit) self->buttonExit->ButtonCall();
        else self->Exit();
    };
}

void PopupDiamondIBShop::Exit() {
    const Action exit = actionExit;
    Hide({});
    if (exit) exit();
}

ENGINE_COMPONENT(PopupDiamondIBShop)
