#include "shop/PopupDiamondIBShop.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"

void PopupDiamondIBShop::Initialized(Action actionExit, Action actionBuyComplete) {
    this->actionExit = std::move(actionExit);
    this->actionBuyComplete = std::move(actionBuyComplete);
    Engine::Ref<PopupDiamondIBShop> self(this);
    BindExit(buttonExit, [self] {
        if (self) self->Exit();
    });
}

void PopupDiamondIBShop::Exit() {
    const Action exit = actionExit;
    Hide({});
    if (exit) exit();
}

ENGINE_COMPONENT(PopupDiamondIBShop)
