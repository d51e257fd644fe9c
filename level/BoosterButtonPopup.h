#pragma once
// A button of the pre-level booster picker. A tap ticks or unticks an unlocked booster (a booster in use
// stays ticked), offers to buy one that has no stock (bought, it is ticked), and opens or closes the unlock
// text of a locked one in turn. A long press shows the booster's description (the unlock text when
// locked) until the finger lifts.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Format.h"
#include "level/BoosterButton.h"

class BoosterPopupController;
class TextBox;

class BoosterButtonPopup : public BoosterButton {
public:
    using Params = std::vector<Engine::FormatArg>;

    Engine::Ref<Engine::GameObject> lockObject;
    Engine::Ref<Engine::GameObject> tickUse;  // the selected tick
    Engine::Ref<Engine::Text> txtLevelUnlock;
    ENGINE_FIELDS_BASE(BoosterButtonPopup, BoosterButton, lockObject, tickUse, txtLevelUnlock)

    std::function<void()> doTaskAction;  // a tap on an unlocked booster: the picker's toggle
    Engine::Ref<TextBox> textBox;        // its open tooltip, or none
    Engine::Ref<BoosterController> boosterController;
    Params levelUnlockMultilangueParams;
    std::string keyText;
    Engine::Ref<BoosterPopupController> controller;

    Engine::GameObject* LockObject() const { return lockObject.Get(); }
    Engine::GameObject* TickUse() const { return tickUse.Get(); }
    std::function<void()>& DoTaskAction() { return doTaskAction; }

    // The base's icon and badge, then the lock mark hidden and the icon shown.
    void Initialized(const std::string& boosterSprite, const std::string& mat) override;
    void TaskOnRelease() override;
    void DoTask() override;
    // Only while interactable: the tooltip under the button, with a punch.
    void OnLongPress() override;
    void OnLongUp() override;
    // Closes the tooltip, if one is open.
    void ClearTextBox();

    void SetMultiLanguageParam(Params titleParam);
    void SetTextLevelUnlock(BoosterPopupController* popupController, const std::string& keyText);

private:
    bool Unlocked();
};
