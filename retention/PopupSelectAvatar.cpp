/*
 * Makes the back key close the popup with onSelectAvatarFinish as the follow-up.
 */
#include "retention/PopupSelectAvatar.h"
#include "engine/core/ComponentRegistrar.h"

void PopupSelectAvatar::Initialize() {
    exitAction = [self = Engine::Ref<PopupSelectAvatar>(this)] {
        if (!self) return;
        // Read when the key is pressed, so a callback set after Initialize still counts.
        auto finish = self->onSelectAvatarFinish;
        self->Close(finish);
    };
}

ENGINE_COMPONENT(PopupSelectAvatar)
