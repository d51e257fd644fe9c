/*
 * Keeps the rating callback and uses a copy as exit action.
 */
#include "app/RatingPopup.h"
#include "engine/core/ComponentRegistrar.h"

void RatingPopup::Init(Action callback) {
    this->callback = std::move(callback);
    exitAction = this->callback;
}

ENGINE_COMPONENT(RatingPopup)
