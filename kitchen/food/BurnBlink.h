#pragma once
// The blink of a burning food's overlay: fade in over 0.5 s, fade out over 0.5 s, again, until stopped.
// Each fade is in the level's tween list while it runs, so a paused level holds the blink; it joins the
// list once, though its play callback runs again at every resume.
#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"

namespace Panterra::Controller {
class GameplayController;
}

namespace Brasswick::Panterra::Core::Food {

class BurnBlink {
public:
    // Starts the blink on `overlay` (a running one is stopped first); it dies with `owner`.
    void Start(Engine::Image* overlay, Engine::Component* owner,
               Engine::Ref<::Panterra::Controller::GameplayController> level);
    // Takes the running fade off the level's list and kills it; nothing when there is none.
    void Stop();
    bool Exists() const { return static_cast<bool>(current_); }
    const Engine::SequenceRef& Current() const { return current_; }

private:
    void Run(bool fadeIn);
    Engine::Ref<Engine::Image> overlay_;
    Engine::Ref<Engine::Component> owner_;
    Engine::Ref<::Panterra::Controller::GameplayController> level_;
    Engine::SequenceRef current_;
};

}  // namespace Brasswick::Panterra::Core::Food
