/*
 * Builds the callbacks behind popup buttons; each keeps an Engine::Ref to its popup and tests it
 * when run, not when built.
 */
#include "map/MapPopupButtons.h"

#include "foundation/button/BaseButton.h"
#include "foundation/popup/PopupBase.h"

namespace MapPopup {

Action HideThen(PopupBase& popup, Action action) {
    return [self = Engine::Ref<PopupBase>(&popup), action = std::move(action)] {
        if (!self) return;
        self->Hide({});
        if (action) action();
    };
}

void OnRelease(PopupBase& popup, const Engine::Ref<Panterra::Utility::BaseButton>& button, Action run) {
    if (!button) return;
    // Assigned, not added: a second call for the same button replaces the first action.
    button->taskRelease = [self = Engine::Ref<PopupBase>(&popup), run = std::move(run)] {
        if (self && !self->isHiding && run) run();
    };
}

}  // namespace MapPopup
