#include "map/PopupFindTicketEndMap.h"
#include "engine/core/ComponentRegistrar.h"

void PopupFindTicketEndMap::Initialized(const std::string& keyMessage1, const std::string& keyMessage2,
                                        const std::string& keyMessage3, const std::string& keyMessage4,
                                        const std::string& imageEndMap, std::int64_t current, int target,
                                        Action actionOk, Action actionExit) {
    this->keyMessage1 = keyMessage1;
    this->keyMessage2 = keyMessage2;
    this->keyMessage3 = keyMessage3;
    this->keyMessage4 = keyMessage4;
    this->imageEndMap = imageEndMap;
    this->current = current;
    this->target = target;
    this->actionOk = std::move(actionOk);
    this->actionExit = std::move(actionExit);
    exitAction = this->actionExit;
}

ENGINE_COMPONENT(PopupFindTicketEndMap)
