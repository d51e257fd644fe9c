/*
 * Stores the image name and lets the back key close the popup.
 */
#include "retention/PopupFullCupcake.h"
#include "engine/core/ComponentRegistrar.h"

void PopupFullCupcake::Initialize(const std::string& image) {
    this->image = image;
    exitAction = [self = Engine::Ref<PopupFullCupcake>(this)] {
        if (self) self->Close({});
    };
}

ENGINE_COMPONENT(PopupFullCupcake)
