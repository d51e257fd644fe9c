#include "map/PopupNewTruckDishes.h"
#include "engine/core/ComponentRegistrar.h"

void PopupNewTruckDishes::Initialized(const std::string& keyMessage, const std::string& keyNewTruck,
                                      const std::string& imageNewTruck, int valueLive, Action actionOk,
                                      Action actionExit) {
    this->keyMessage = keyMessage;
    this->keyNewTruck = keyNewTruck;
    this->imageNewTruck = imageNewTruck;
    this->valueLive = valueLive;
    this->actionOk = std::move(actionOk);
    this->actionExit = std::move(actionExit);
    exitAction = this->actionExit;
}

ENGINE_COMPONENT(PopupNewTruckDishes)
