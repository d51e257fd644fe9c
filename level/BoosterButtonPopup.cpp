/*
 * Turns a tap or press in the picker into a purchase offer, a call to doTaskAction or a tooltip.
 * The unlock state is asked of the booster service again each time. SetTextLevelUnlock and
 * SetMultiLanguageParam supply the text of a locked button, so they have to come before its first
 * tooltip.
 */
#include "level/BoosterButtonPopup.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/tween/SequenceExtension.h"
#include "level/BoosterController.h"
#include "level/BoosterPopupController.h"
#include "level/TextBox.h"

using Panterra::Utility::SequenceExtension;

bool BoosterButtonPopup::Unlocked() {
    if (!boosterController) boosterController = Controller();
    return boosterController && boosterController->IsBoosterUnlocked(booster);
}

void BoosterButtonPopup::Initialized(const std::string& boosterSprite, const std::string& mat) {
    BoosterButton::Initialized(boosterSprite, mat);
    boosterController = Controller();
    if (lockObject) lockObject->SetActive(false);
    if (icon) icon->gameObject().SetActive(true);
}

void BoosterButtonPopup::TaskOnRelease() {
    // A locked button often has a count of 0 too; the Unlocked test sends it on to DoTask for its
    // unlock text instead of a purchase offer.
    if (currentUserAssetBoosterValue <= 0 && Unlocked()) {
        if (controller) controller->ClearTextBox();
        DoNotEnoughtValue();
        return;
    }
    DoTask();
}

void BoosterButtonPopup::DoTask() {
    if (Unlocked()) {
        if (controller) controller->ClearTextBox();
        if (doTaskAction) doTaskAction();
        return;
    }
    // Read before the clear, which may close this very box; otherwise a second tap would open the
    // text again instead of leaving it closed.
    const bool hadTooltip = textBox.IsLive();
    if (controller) controller->ClearTextBox();
    else ClearTextBox();
    if (!hadTooltip) OnLongPress();
}

void BoosterButtonPopup::OnLongPress() {
    if (!interactable) return;
    BaseButton::OnLongPress();
    ClearTextBox();
    if (!boosterController) boosterController = Controller();
    if (!boosterController || boosterController->textBox.empty()) return;
    Engine::GameObject* made = Engine::Instantiate(boosterController->textBox, &transform());
    TextBox* box = made ? made->GetComponent<TextBox>() : nullptr;
    if (!box) {
        // A template without a TextBox is taken down again, so no stray object stays under the
        // button.
        if (made) Engine::Destroy(made);
        return;
    }
    textBox = box;
    if (Unlocked()) {
        box->SetMultilanguageParams({});
        box->Initialized(boosterController->GetBoosterDescription(booster));
    } else {
        box->SetMultilanguageParams(levelUnlockMultilangueParams);
        box->Initialized(keyText);
    }
    SequenceExtension::CreateSequence(&transform(), {0.2f, 0.2f, 0.2f}, 0.25f, 10, 1, 1, Engine::Ease::InOutQuad,
                                      Panterra::GameData::ESequenceType::PunchScale);
}

void BoosterButtonPopup::OnLongUp() { ClearTextBox(); }

void BoosterButtonPopup::ClearTextBox() {
    if (TextBox* box = textBox.Get()) Engine::Destroy(&box->gameObject());
    // Emptied at once, so the next tap sees no open tooltip.
    textBox = nullptr;
}

void BoosterButtonPopup::SetMultiLanguageParam(Params titleParam) {
    levelUnlockMultilangueParams = std::move(titleParam);
    if (!boosterController) boosterController = Controller();
}

void BoosterButtonPopup::SetTextLevelUnlock(BoosterPopupController* popupController, const std::string& key) {
    controller = popupController;
    keyText = key;
}

ENGINE_COMPONENT(BoosterButtonPopup)
