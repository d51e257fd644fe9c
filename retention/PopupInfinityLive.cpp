/*
 * Shows the granted infinite-lives time and binds OK to hide the popup before running the given
 * action.
 */
#include "retention/PopupInfinityLive.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"
#include "foundation/language/DurationText.h"
#include "foundation/language/LanguageTextManager.h"
#include "map/MapPopupButtons.h"

void PopupInfinityLive::Initialized(int liveValue, Action actionOk) {
    this->liveMinutes = liveValue;
    this->actionOk = std::move(actionOk);
    // The parameter hides the text field of the same name, so the field is reached through this.
    if (this->liveValue) this->liveValue->SetLanguageId("Time_short", {DurationText(liveValue)});
    BindExit(buttonOk, MapPopup::HideThen(*this, this->actionOk));
}

ENGINE_COMPONENT(PopupInfinityLive)
