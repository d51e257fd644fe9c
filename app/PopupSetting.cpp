/*
 * Stores the sound states and callbacks handed to the settings popup and sets an exit action that
 * closes it with actionExit.
 */
#include "app/PopupSetting.h"
#include "engine/core/ComponentRegistrar.h"

void PopupSetting::Initialized(bool isMusic, bool isSfx, Action actionMusic, Action actionSfx, Action actionExit,
                               Action actionFacebook) {
    this->isMusic = isMusic;
    this->isSfx = isSfx;
    this->actionMusic = std::move(actionMusic);
    this->actionSfx = std::move(actionSfx);
    this->actionExit = std::move(actionExit);
    this->actionFacebook = std::move(actionFacebook);
    // The lambda reads actionExit when the exit happens, so a later value of the field is the one
    // used.
    exitAction = [self = Engine::Ref<PopupSetting>(this)] {
        if (self) self->Close(self->actionExit);
    };
}

ENGINE_COMPONENT(PopupSetting)
