#include "level/PopupQuitInGame.h"
#include "engine/core/ComponentRegistrar.h"

void PopupQuitInGame::Initialized(Action actionOk, Action actionExit) {
    this->actionOk = std::move(actionOk);
    this->actionExit = std::move(actionExit);
    exitAction = [self = Engine::Ref<PopupQuitInGame>(this)] {
        if (self) self->Close(self->actionExit);
    };
}

ENGINE_COMPONENT(PopupQuitInGame)
