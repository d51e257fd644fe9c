/*
 * Fills the end-of-road popup: four texts from the caller's keys, a progress line, the number of
 * tickets still to find and a picture, then the two buttons. A text or picture widget that is not
 * set is skipped.
 */
#include "map/PopupFindTicketEndMap.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "foundation/button/BaseButton.h"
#include "foundation/language/LanguageTextManager.h"
#include "map/MapPopupButtons.h"

void PopupFindTicketEndMap::Initialized(const std::string& keyMessage1, const std::string& keyMessage2,
                                        const std::string& keyMessage3, const std::string& keyMessage4,
                                        const std::string& imageEndMap, std::int64_t current, int target,
                                        Action actionOk, Action actionExit) {
    this->keyMessage1 = keyMessage1;
    this->keyMessage2 = keyMessage2;
    this->keyMessage3 = keyMessage3;
    this->keyMessage4 = keyMessage4;
    this->imageEndMapName = imageEndMap;
    this->current = current;
    this->target = target;
    this->actionOk = std::move(actionOk);
    this->actionExit = std::move(actionExit);
    if (textChef) textChef->SetLanguageId(keyMessage1);
    if (textWish) textWish->SetLanguageId(keyMessage2);
    if (textGift) textGift->SetLanguageId(keyMessage3);
    if (textLong) textLong->SetLanguageId(keyMessage4);
    if (message) message->SetLanguageId("gift_level_message", {current, target});
    // With current 18 and target 30 the button's text gets 12.
    if (buttonOkText) buttonOkText->SetLanguageId("gift_level_find", {target - current});
    // Without this->, imageEndMap is the parameter, a sprite name; the member is the widget.
    if (this->imageEndMap && !imageEndMap.empty()) this->imageEndMap->sprite = imageEndMap;
    // Reads the members, because the parameters were moved from above.
    MapPopup::OnRelease(*this, buttonOk, MapPopup::HideThen(*this, this->actionOk));
    BindExit(buttonExit, MapPopup::HideThen(*this, this->actionExit));
}

ENGINE_COMPONENT(PopupFindTicketEndMap)
