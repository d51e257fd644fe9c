/*
 * Fills the restaurant-complete popup in a single call: it stores the arguments, writes the reward
 * amounts and picture into whichever widgets the template has, then binds both closing buttons to
 * the stored action.
 */
#include "map/PopupTruckComplete.h"

#include <fmt/format.h>

#include "data/gamedata/EBooster.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"
#include "foundation/language/DurationText.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/utility/Util.h"
#include "map/MapPopupButtons.h"

void PopupTruckComplete::Initialized(int valueGem, int valueLive, const std::string& keyBooster, int valueBooster,
                                     Action actionOk, Action actionFacebook) {
    using Panterra::GameData::EBooster;
    this->gems = valueGem;
    this->liveMinutes = valueLive;
    this->keyBooster = keyBooster;
    this->boosterCount = valueBooster;
    this->actionOk = std::move(actionOk);
    this->actionFacebook = std::move(actionFacebook);
    if (btnLoginFacebook) btnLoginFacebook->gameObject().SetActive(false);
    // The parameters hide the members of the same name, so this-> is what reaches the text widget
    // instead of the int.
    if (this->valueGem) this->valueGem->SetText(fmt::format("X{}", valueGem));
    if (this->valueLive) this->valueLive->SetLanguageId("Time_short", {DurationText(valueLive)});
    if (iconBooster) {
        const auto booster = VeloraModule::Utility::Util::ParseEnumType<EBooster>(keyBooster);
        // The pictures start at enum value 1, so value 3 reads entry 2. Value 0 gives -1, which
        // the lower bound must reject before the cast to size_t turns it into a huge index.
        const int index = static_cast<int>(booster) - 1;
        if (index >= 0 && index < static_cast<int>(iconBoosterData.data.size()))
            iconBooster->sprite = iconBoosterData.data[static_cast<std::size_t>(index)];
        else Engine::LogError(fmt::format("The restaurant-complete popup has no booster picture for '{}'", keyBooster));
    }
    if (this->valueBooster) this->valueBooster->SetText(fmt::format("X{}", valueBooster));
    // Uses the member because the parameter was moved from above and can no longer be relied on to
    // hold the action.
    MapPopup::OnRelease(*this, buttonOk, MapPopup::HideThen(*this, this->actionOk));
    BindExit(buttonExit, MapPopup::HideThen(*this, this->actionOk));
}

ENGINE_COMPONENT(PopupTruckComplete)
