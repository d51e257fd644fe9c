/*
 * Each Init stores its action and makes exitAction a Close with the action held at that moment,
 * through a Ref that does nothing once the popup is gone.
 */
#include "app/FeedBackPopup.h"
#include "engine/core/ComponentRegistrar.h"

void FeedBackPopup::Init(Action action) {
    this->action = std::move(action);
    exitAction = [self = Engine::Ref<FeedBackPopup>(this)] {
        if (self) self->Close(self->action);
    };
}

void FeedBackPopup::Init(int rateStars, Action action) {
    this->rateStars = rateStars;
    this->action = std::move(action);
    exitAction = [self = Engine::Ref<FeedBackPopup>(this)] {
        if (self) self->Close(self->action);
    };
}

ENGINE_COMPONENT(FeedBackPopup)
