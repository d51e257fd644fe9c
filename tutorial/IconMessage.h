#pragma once
// A mascot bubble of the tutorial overlay (the director's left and right bubbles). Each entrance plays the
// mascot's "talk" once and slides the bubble body in from its hidden position; the text shows only once the
// body has arrived. Hidden, the bubble resets: body back at its hidden position, text hidden. A tap on the
// bubble's button (on the bubble's own object) runs `callback`.
#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "engine/rx/Disposable.h"

namespace Engine {
class RectTransform;
class SkeletonGraphic;
}  // namespace Engine
class LanguageTextManager;
namespace VeloraModule::Tutorial {
class TutorialController;
}  // namespace VeloraModule::Tutorial

class IconMessage : public Engine::Component {
public:
    Engine::Ref<LanguageTextManager> message;       // the bubble's text
    Engine::Ref<Engine::RectTransform> foreground;  // the bubble body that slides in
    Engine::Ref<Engine::SkeletonGraphic> anim;      // the mascot
    Engine::Vector3 basePosition;                   // foreground's local position on wake: its hidden place
    Engine::Disposable _disposable;                 // the running slide
    std::function<void()> callback;                 // what a tap on the bubble does
    Engine::Ref<VeloraModule::Tutorial::TutorialController> _controller;  // the director, found on first use
    ENGINE_FIELDS(IconMessage, message, foreground, anim)

    void Awake() override;
    void OnDisable() override;

    // Places the bubble (local position), sets its text key, keeps `action` as the tap's callback, then
    // plays the entrance.
    void Initialized(Engine::Vector3 position, const std::string& key, std::function<void()> action);
    // The entrance: the mascot's track 0 to the empty animation (no mix), then "talk" once; the previous
    // slide ended; the body slides to (0, 0, 0) over 0.2 s (vibrato 2, elasticity 0.5, ease in-out-quad) and
    // the text shows when it arrives.
    void Display();
    // Runs `callback`.
    void OnClick();
};
