/*
 * Sets up the booster buttons from the booster service and passes their taps back to it. Enabling
 * runs Init, which looks the service up and prepares unlocked and locked buttons differently;
 * after that the action given to an unlocked button drives the toggle. The selection value lives
 * in the service, and the tick is redrawn from it. Without a service, setup and toggle leave the
 * buttons as they are.
 */
#include "level/BoosterPopupController.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "level/BoosterButtonPopup.h"
#include "level/BoosterController.h"

using Panterra::GameData::EBooster;

BoosterController* BoosterPopupController::Controller() {
    // A failed lookup leaves the Ref empty, so the next call tries again.
    if (!_boosterController) {
        _boosterController = FindService<BoosterController>();
    }
    return _boosterController.Get();
}

void BoosterPopupController::OnEnable() { Init(); }

void BoosterPopupController::Init() {
    // Dropping the cached service makes each enabling look it up afresh.
    _boosterController = nullptr;
    BoosterController* booster = Controller();
    if (!booster) return;
    for (auto& ref : boosterButtons) {
        BoosterButtonPopup* button = ref.Get();
        if (!button) continue;
        button->interactable = true;
        const EBooster kind = button->Booster();
        const std::string sprite = BoosterButton::BoosterSprite(kind);
        if (booster->IsBoosterUnlocked(kind)) {
            _listBoosterUnlock.push_back(kind);
            if (booster->IsBoosterUnlocked(EBooster::Lollipop)) _listBoosterUnlock.push_back(EBooster::Lollipop);
            button->Initialized(sprite, "");
            ShowHideTick(button->TickUse(), booster->GetBoosterIsSelectedValue(kind));
            Engine::Ref<BoosterPopupController> self(this);
            // Both ends are held as Refs, since the button can keep this action after the picker
            // is gone.
            button->DoTaskAction() = [self, ref] {
                if (self && ref) self->SetBoosterButtonStatus(ref.Get());
            };
            button->SetTextLevelUnlock(this, "shop_booster_unlock");
        } else {
            button->Initialized(sprite, grayScale);
            button->SetTextLevelUnlock(this, "shop_booster_unlock");
            const auto row = booster->BoosterData(kind);
            // Without a data row for the booster, the level shown falls back to 0.
            button->SetMultiLanguageParam({std::string(), row ? row->levelUnlock : 0});
        }
    }
}

void BoosterPopupController::SetBoosterUsingValue() {
    if (BoosterController* booster = Controller()) booster->SetBoosterIsSelectedValue();
}

void BoosterPopupController::CancelUseBooster() {
    if (BoosterController* booster = Controller()) booster->ResetBoosterIsSelectedValue();
}

void BoosterPopupController::SetBoosterButtonStatus(BoosterButtonPopup* button) {
    BoosterController* booster = Controller();
    if (!booster || !button) return;
    const EBooster kind = button->Booster();
    // 1 becomes 0 and 0 becomes 1, while 2 matches neither branch. The tick then uses the value
    // read back from the service, not the one just requested.
    const int state = booster->GetBoosterIsSelectedValue(kind);
    if (state == 1) booster->SetBoosterIsSelectedValue(kind, 0);
    else if (state == 0) booster->SetBoosterIsSelectedValue(kind, 1);
    ShowHideTick(button->TickUse(), booster->GetBoosterIsSelectedValue(kind));
}

void BoosterPopupController::ShowHideTick(Engine::GameObject* tick, int value) {
    if (tick) tick->SetActive(value == 1 || value == 2);
}

void BoosterPopupController::ClearTextBox() {
    for (auto& button : boosterButtons)
        if (button) button->ClearTextBox();
}

ENGINE_COMPONENT(BoosterPopupController)
