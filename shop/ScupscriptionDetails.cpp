/*
 * Holds a plan's texts and its buy action; the back-key action closes with an empty callback, so
 * buy is not passed on.
 */
#include "shop/ScupscriptionDetails.h"
#include "engine/core/ComponentRegistrar.h"

void ScupscriptionDetails::Init(const std::string& idProduct, const std::string& month, const std::string& cost,
                                Action buy) {
    this->idProduct = idProduct;
    this->month = month;
    this->cost = cost;
    this->buy = std::move(buy);
    exitAction = [self = Engine::Ref<ScupscriptionDetails>(this)] {
        if (self) self->Close({});
    };
}

ENGINE_COMPONENT(ScupscriptionDetails)
