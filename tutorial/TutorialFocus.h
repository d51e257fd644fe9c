#pragma once
// A highlight frame of the tutorial overlay (the director's main and second frames): a rectangle whose
// direct children are the ring, the caption and the picture. Set up for a step, it is placed and scaled,
// its ring fills over `_duration`, its caption shows, grows and fades, and a tap on it runs the step's action
// and stops the ring where it is. Hidden, it resets: ring fill 0, routines stopped.
#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine
class LanguageTextManager;

class TutorialFocus : public Engine::Component {
public:
    Engine::Ref<Engine::Image> circle;      // the ring (a radial fill)
    Engine::Ref<Engine::Button> button;     // takes the tap on the frame
    Engine::Ref<LanguageTextManager> text;  // the caption, by localisation key
    Engine::Ref<Engine::Image> loseImg;     // a picture inside the frame
    float _duration = 0.35f;                // seconds the ring takes to fill
    ENGINE_FIELDS(TutorialFocus, circle, button, text, loseImg, _duration)

    using Action = std::function<void()>;

    // The full set-up of a step, in this order: the frame's routines stopped; the children shown, or hidden
    // when `isHideAllComponent`; the button's listeners replaced by one that runs `action` (when given) and
    // then stops the routines; the world position and the local scale (`size`); the caption (an empty `key`
    // hides it, else it shows white at scale 1 and fades to alpha 0 while growing to 1.5, over 3 s, ease
    // in-sine); the ring from 0; `sprite` shown on `loseImg`, or `loseImg` hidden when it is empty. The
    // caption and the picture come after the children, so they show even with `isHideAllComponent`.
    void Initialized(Engine::Vector3 size, Engine::Vector3 position, Action action, bool isHideAllComponent,
                     const std::string& key, const std::string& sprite);
    // The light set-up (the truck block): the listeners, the picture, position and scale, the caption shown
    // with its key when `key` is not empty (no tween, colour and scale as they are), the ring from 0. It
    // neither stops the routines first nor changes the children's visibility.
    void Initialized(Engine::Vector3 size, Engine::Vector3 position, const std::string& key, Action action,
                     const std::string& sprite);

    void HideAllComponent();
    void ShowAllComponent();

    void OnDisable() override;

private:
    void SetActiveChildren(bool active);
    void ReplaceListener(Action action);
    void SetPicture(const std::string& sprite);
    void StartRing();
    void KillCaptionTweens();
    // Fills the ring linearly over `_duration` of frame time after `delay`: each frame the fill is
    // elapsed / `_duration`, then the frame time is added; 1 at the end.
    Engine::Task<> FillCircle(float delay);

    // Counts set-ups, so that a tap whose action set the frame up again does not stop the new ring.
    unsigned setups_ = 0;
    Engine::SequenceRef captionFade_, captionGrow_;
};
