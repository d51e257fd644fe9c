/*
 * Small binders the offer popups call while they initialise. The callbacks hold refs to the popup
 * or button and test them when they run, because a tap can come long after binding.
 */
#include "level/PopupParts.h"

#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/popup/PopupBase.h"
#include "foundation/popup/PopupController.h"

void PopupParts::Localise(const Engine::Ref<Engine::Text>& text, const std::string& key,
                          std::vector<Engine::FormatArg> params) {
    if (!text) return;
    // An existing LanguageTextManager is reused, so localising the same text again changes its key
    // and adds no second component.
    auto* localised = text->GetComponent<LanguageTextManager>();
    if (!localised) localised = text->gameObject().AddComponent<LanguageTextManager>();
    localised->SetLanguageId(key, std::move(params));
}

void PopupParts::HideThen(PopupBase& popup, const Engine::Ref<Panterra::Utility::BaseButton>& button, Action action) {
    if (!button) return;
    Engine::Ref<PopupBase> self(&popup);
    // A second tap while the popup hides would pay for a second continue: only the first one acts.
    button->taskRelease = [self, action = std::move(action)] {
        if (!self || self->isHiding) return;
        self->Hide({});
        // Runs right after Hide is called and does not wait for the hiding to finish.
        if (action) action();
    };
}

PopupParts::Action PopupParts::Press(PopupBase& popup, const Engine::Ref<Panterra::Utility::BaseButton>& button,
                                     Action action) {
    // Which way to go is settled at binding time; a button destroyed later makes the back key do
    // nothing, as it does not fall back to the action.
    if (button)
        return [button] {
            if (button) button->ButtonCall();
        };
    Engine::Ref<PopupBase> self(&popup);
    return [self, action = std::move(action)] {
        if (self) self->Hide({});
        if (action) action();
    };
}

PopupController* PopupParts::Controller() { return FindService<PopupController>(); }

void PopupParts::DiamondDetour(PopupBase& popup, const Engine::Ref<Panterra::Utility::BaseButton>& button,
                               Action reopen) {
    if (!button) return;
    Engine::Ref<PopupBase> self(&popup);
    button->taskRelease = [self, reopen = std::move(reopen)] {
        // The controller is looked up afresh at each stage, since the shop opens and closes well
        // after the tap. Without a controller or popup the tap does nothing.
        PopupController* popups = Controller();
        if (!self || !popups) return;
        popups->ReleaseStack();
        // The shop waits for the hide callback, and reopen is copied into each nested callback so
        // that it outlives the popup and this button.
        self->Hide([reopen] {
            if (PopupController* p = Controller())
                p->ShowDiamondIBShop(
                    [reopen] {
                        if (PopupController* p2 = Controller()) p2->ReleaseStack();
                        if (reopen) reopen();
                    },
                    {});
        });
    };
}
