#pragma once
// The base of every popup: a scene object with a canvas of its own that scales in when shown and out when
// hidden or closed. A stacked show pushes it on the controller's stack, places it two orders above the
// popup below and marks it finished once its 0.35 s scale-in is over; only then does the back key run its
// exitAction. Hiding keeps its stack entry; closing removes it and destroys the popup.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Canvas.h"
#include "foundation/popup/IPopup.h"

class PopupController;
namespace Panterra::Utility {
class BaseButton;
}

class PopupBase : public Engine::Component, public VeloraModule::Popup::IPopup<PopupController> {
public:
    using Action = std::function<void()>;
    using IPopupOfController = VeloraModule::Popup::IPopup<PopupController>;

    static constexpr float ShowDuration = 0.35f;
    static constexpr float PlainShowDuration = 0.4f;
    static constexpr float HideDuration = 0.35f;

    Engine::Ref<Engine::Canvas> canvasPopup;  // on the popup's own object
    Action exitAction;
    bool finishShow = false;
    // While a hide or close scales the popup out: its buttons act no more (a hidden popup left on the
    // stack still answers the back key).
    bool isHiding = false;
    ENGINE_FIELDS(PopupBase, canvasPopup)

    Engine::Canvas* CanvasPopup() override;
    // The stacked show above iPopup (or, with none, one order above this canvas's own).
    virtual void Show(IPopupOfController* iPopup, PopupController* popupController, Action callback);
    // Scales out and deactivates; the stack entry stays.
    virtual void Hide(Action oncomplete);
    // Scales out, leaves the stack, runs action and destroys the popup.
    virtual void Close(Action action);
    // A plain scale-in of a popup already on the stack: no stack change, no sound.
    void Show(Action callback);
    void PlaySound();

protected:
    // The exit button's tap runs exit (not while the popup scales out); the back key presses that button, or
    // runs exit itself when there is none.
    void BindExit(Engine::Ref<Panterra::Utility::BaseButton> button, Action exit);
    // The button's tap runs action (not while the popup scales out). Nothing without a button.
    void BindTap(Engine::Ref<Panterra::Utility::BaseButton> button, Action action);
    // Hides the popup, then runs what its member `action` holds at that moment (a later initialisation may
    // have replaced it). Nothing once the popup is gone.
    template <class P>
    Action HideThenRun(Action P::*action) {
        return [self = Engine::Ref<P>(static_cast<P*>(this)), action] {
            if (!self) return;
            const Action run = self.Get()->*action;
            self->Hide({});
            if (run) run();
        };
    }
    void Scale(float to, float duration, Engine::Ease ease, Action onComplete);
    Engine::SequenceRef scaleSequence_;
};
