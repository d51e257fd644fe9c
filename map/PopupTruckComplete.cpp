#include "map/PopupTruckComplete.h"
#include "engine/core/ComponentRegistrar.h"

void PopupTruckComplete::Initialized(int valueGem, int valueLive, const std::string& keyBooster, int valueBooster,
                                     Action actionOk, Action actionFacebook) {
    this->valueGem = valueGem;
    this->valueLive = valueLive;
    this->keyBooster = keyBooster;
    this->valueBooster = valueBooster;
    this->actionOk = std::move(actionOk);
    this->actionFacebook = std::move(actionFacebook);
    exitAction = [self = Engine::Ref<PopupTruckComplete>(this)] {
        if (self) self->Hide(self->actionOk);
    };
}

ENGINE_COMPONENT(PopupTruckComplete)
