#pragma once
// The running level, as far as the foundations and the kitchen need it so far: its state and the four
// pause lists. Members add themselves; the lists hold them weakly, so a member that is gone is skipped.
// The level's own behaviour (start, timer, counters, pause and end) grows here.
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"

class AnimationController;
class ParticlePlay;
namespace VeloraModule::Timer {
class Timer;
}

namespace Panterra::Controller {

ENGINE_ENUM(EGameplayState, int, (Playing, 1), (NotPlaying, 2), (Pending, 3), (End, 4))

class GameplayController : public Engine::Component {
public:
    EGameplayState GameState = EGameplayState::Playing;

    // Timers are plain objects: add them with Ref<Timer>::FromOwner(&timer, owningComponent).
    Engine::WeakList<VeloraModule::Timer::Timer> ListTimer;
    Engine::WeakList<AnimationController> ListAnimation;
    Engine::WeakList<ParticlePlay> ListParticle;
    Engine::SequenceList ListSequence;

    // Registers in the level-scoped table, so the level's objects find it while its scene is loaded.
    void Awake() override;
};

}  // namespace Panterra::Controller
