/*
 * Fills the popup of a new restaurant: the message, the restaurant's text, the duration of the
 * lives and the picture, then binds OK and exit. The message takes whatever list
 * SetMultiLanguageParam stored last, an empty one included.
 */
#include "map/PopupNewTruckDishes.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "foundation/button/BaseButton.h"
#include "foundation/language/DurationText.h"
#include "foundation/language/LanguageTextManager.h"
#include "map/MapPopupButtons.h"

void PopupNewTruckDishes::Initialized(const std::string& keyMessage, const std::string& keyNewTruck,
                                      const std::string& imageNewTruck, int valueLive, Action actionOk,
                                      Action actionExit) {
    this->keyMessage = keyMessage;
    this->keyNewTruck = keyNewTruck;
    this->imageNewTruckName = imageNewTruck;
    this->liveMinutes = valueLive;
    this->actionOk = std::move(actionOk);
    this->actionExit = std::move(actionExit);
    if (message) message->SetLanguageId(keyMessage, messageMultilangueParams);
    if (textNewTruck) textNewTruck->SetLanguageId(keyNewTruck);
    // this->valueLive is the label, valueLive the minutes; at 0 or below the label keeps its
    // former text.
    if (this->valueLive && valueLive > 0) this->valueLive->SetLanguageId("Time_short", {DurationText(valueLive)});
    if (this->imageNewTruck && !imageNewTruck.empty()) this->imageNewTruck->sprite = imageNewTruck;
    // The members are passed, since the parameters were moved from above.
    MapPopup::OnRelease(*this, buttonOk, MapPopup::HideThen(*this, this->actionOk));
    BindExit(buttonExit, MapPopup::HideThen(*this, this->actionExit));
}

ENGINE_COMPONENT(PopupNewTruckDishes)
