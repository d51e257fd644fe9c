#include "retention/PopupInfinityLive.h"
#include "engine/core/ComponentRegistrar.h"

void PopupInfinityLive::Initialized(int liveValue, Action actionOk) {
    this->liveValue = liveValue;
    this->actionOk = std::move(actionOk);
    exitAction = [self = Engine::Ref<PopupInfinityLive>(this)] {
        if (self) self->Hide(self->actionOk);
    };
}

ENGINE_COMPONENT(PopupInfinityLive)
