/*
 * Drives a popup's scale-in and scale-out and what happens at either end. The shows and the hides
 * all go through Scale, which holds a single sequence, and its completion does the late work:
 * marking the show finished, deactivating, or leaving the stack and destroying. The flags
 * finishShow and isHiding tell the back key and the buttons when they may act.
 */
#include "foundation/popup/PopupBase.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "foundation/sound/SoundManager.h"

Engine::Canvas* PopupBase::CanvasPopup() { return canvasPopup.Get(); }

void PopupBase::Scale(float to, float duration, Engine::Ease ease, Action onComplete) {
    // The running scale is dropped first, so a hide that cuts into a show does not fight it over
    // localScale.
    if (scaleSequence_) scaleSequence_->Kill();
    scaleSequence_ = Engine::Sequence::Create();
    scaleSequence_->Append(Engine::Tween::ScaleTo(&transform(), {to, to, to}, duration))
        .SetEase(ease)
        .SetLink(&gameObject())
        .OnComplete(std::move(onComplete));
}

void PopupBase::Show(IPopupOfController* iPopup, PopupController* popupController, Action callback) {
    if (popupController) popupController->Push(this);
    finishShow = false;
    isHiding = false;
    if (auto* canvas = CanvasPopup()) {
        Engine::Canvas* below = iPopup ? iPopup->CanvasPopup() : nullptr;
        // With the popup below at 4 this one gets 6, which leaves 5 for the dim that
        // CaculateOrderSorting places above the lower popup.
        canvas->sortingOrder = below ? below->sortingOrder + 2 : canvas->sortingOrder + 1;
    }
    transform().localScale = {0, 0, 0};
    gameObject().SetActive(true);
    PlaySound();
    Engine::Ref<PopupBase> self(this);
    Scale(1, ShowDuration, Engine::Ease::OutBack, [self, callback = std::move(callback)] {
        // The callback comes before the flag, so the back key stays dead until it has run; it may
        // also destroy the popup, hence the check after it.
        if (callback) callback();
        if (self) self->finishShow = true;
    });
}

void PopupBase::Show(Action callback) {
    // finishShow is left as it was: a popup that had finished its stacked show answers the back
    // key at once.
    isHiding = false;
    transform().localScale = {0, 0, 0};
    gameObject().SetActive(true);
    Scale(1, PlainShowDuration, Engine::Ease::OutBack, std::move(callback));
}

void PopupBase::Hide(Action oncomplete) {
    isHiding = true;
    Engine::Ref<PopupBase> self(this);
    Scale(0, HideDuration, Engine::Ease::InBack, [self, oncomplete = std::move(oncomplete)] {
        if (oncomplete) oncomplete();
        if (!self) return;
        self->isHiding = false;
        self->gameObject().SetActive(false);
    });
}

void PopupBase::Close(Action action) {
    isHiding = true;
    Engine::Ref<PopupBase> self(this);
    Scale(0, HideDuration, Engine::Ease::InBack, [self, action = std::move(action)] {
        // Only this popup's own entry leaves the stack, wherever it lies (and nothing when it left already).
        if (auto* controller = FindService<PopupController>(); controller && self) controller->ReleaseStack(self.Get());
        // The entry is already off the stack here, so a popup the action opens is not stacked on
        // this closing one.
        if (action) action();
        if (self) Engine::Destroy(&self->gameObject());
    });
}

void PopupBase::PlaySound() {
    if (auto* sound = FindService<VeloraModule::Sound::SoundManager>()) sound->PlaySoundEffect("Popup", 1.0f);
}

ENGINE_COMPONENT(PopupBase)

void PopupBase::BindTap(Engine::Ref<Panterra::Utility::BaseButton> button, Action action) {
    if (!button) return;
    button->taskRelease = [self = Engine::Ref<PopupBase>(this), action = std::move(action)] {
        if (self && !self->isHiding && action) action();
    };
}

void PopupBase::BindExit(Engine::Ref<Panterra::Utility::BaseButton> button, Action exit) {
    Engine::Ref<PopupBase> self(this);
    BindTap(button, exit);
    exitAction = [self, button, exit] {
        if (!self) return;
        // The button is tested at each key press, so one destroyed later falls back to exit.
        if (button) button->ButtonCall();
        else exit();
    };
}
