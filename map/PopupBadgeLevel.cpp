/*
 * Fills the badge popup for one show: keeps the caller's values, writes the title, the badge
 * picture and the message, then binds OK and exit. SetMultiLanguageParam has to run before
 * Initialized, because the stored parameter list decides which message appears.
 */
#include "map/PopupBadgeLevel.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "foundation/button/BaseButton.h"
#include "foundation/language/LanguageTextManager.h"
#include "map/MapPopupButtons.h"

void PopupBadgeLevel::Initialized(const std::string& keyTitle, const std::string& keyMessage,
                                  const std::string& iconBadge, Action actionOk, Action actionExit) {
    this->keyTitle = keyTitle;
    this->keyMessage = keyMessage;
    this->iconBadgeName = iconBadge;
    this->actionOk = std::move(actionOk);
    this->actionExit = std::move(actionExit);
    if (title) title->SetLanguageId(keyTitle);
    // An empty name leaves the picture as it is.
    if (this->iconBadge && !iconBadge.empty()) this->iconBadge->sprite = iconBadge;
    if (message) {
        // The template's own message, taken before a show replaces it: a later show without parameters
        // brings it back instead of keeping the last show's.
        if (!templateMessage_) templateMessage_ = message->languageId;
        if (!messageMultilangueParams.empty()) message->SetLanguageId(keyMessage, messageMultilangueParams);
        else if (message->languageId != *templateMessage_) message->SetLanguageId(*templateMessage_);
    }
    // The member is read, not the parameter of the same name: that one was moved from above.
    MapPopup::OnRelease(*this, buttonOk, MapPopup::HideThen(*this, this->actionOk));
    BindExit(buttonExit, MapPopup::HideThen(*this, this->actionExit));
}

ENGINE_COMPONENT(PopupBadgeLevel)
