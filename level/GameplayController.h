#pragma once
// The running level: its state, the four pause lists, the services it was given, the debug speed-up and
// the serving queue. Members add themselves to the lists, which hold them weakly, so a member that is gone
// is skipped. The level's opening, timer, counters and end flows grow here.
#include <deque>
#include <functional>

#include "data/gamedata/EMission.h"
#include "engine/base/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "engine/tween/Sequence.h"
#include "level/GameplayUI.h"

class AnimationController;
class BoosterController;
class ParticlePlay;
class PopupLose;
class PopupOutOfGoal;
class PopupPauseInGame;
class PopupQuitInGame;
class PopupWin;
class TrayContainer;
namespace VeloraModule::Timer {
class Timer;
}
namespace Panterra::GameData {
class GameplayDataHandle;
}

namespace Panterra::Controller {

ENGINE_ENUM(EGameplayState, int, (Playing, 1), (NotPlaying, 2), (Pending, 3), (End, 4))

class GameplayController : public Engine::Component {
public:
    Engine::Ref<::GameplayUI> gameplayUI;
    Engine::Prefab effectActiveItem;  // shown beside a station that pops in; copied, never changed
    ENGINE_FIELDS(GameplayController, gameplayUI, effectActiveItem)

    EGameplayState GameState = EGameplayState::Playing;
    bool isSpeedUp = false;  // debug: every food cooks in 0.5 s

    // Timers are plain objects: add them with Ref<Timer>::FromOwner(&timer, owningComponent).
    Engine::WeakList<VeloraModule::Timer::Timer> ListTimer;
    Engine::WeakList<AnimationController> ListAnimation;
    Engine::WeakList<ParticlePlay> ListParticle;
    Engine::SequenceList ListSequence;

    // The level's kept popups, empty until the popup controller first builds each; they die with the level.
    Engine::Ref<PopupPauseInGame> PauseInGame;
    Engine::Ref<PopupQuitInGame> QuitInGame;
    Engine::Ref<PopupOutOfGoal> OutOfGoal;
    Engine::Ref<PopupWin> Win;
    Engine::Ref<PopupLose> Lose;

    // The serving queue; the two are kept in step.
    std::deque<Engine::Ref<TrayContainer>> listTrayGive;
    std::deque<std::function<void()>> giveAction;

    // Registers in the level-scoped table, so the level's objects find it while its scene is loaded.
    void Awake() override;
    void OnEnable() override;

    // The level being played and the booster service, from the long-lived table.
    GameData::GameplayDataHandle* DataHandle();
    BoosterController* _boosterController();
    ::GameplayUI* GameplayUI() const { return gameplayUI.Get(); }

    void OnSpeedUp() { isSpeedUp = true; }
    bool IsSpeedUp() const { return isSpeedUp; }

    // Queues one hand-over: 0.05 s later a drain starts that hands over the oldest entry, waits a frame and
    // goes on while the queue holds any. Taps of one frame are thus handed over together in one later
    // frame, in tap order. The tray is held weakly: an entry whose tray has gone is dropped.
    void OnGiveCallBack(Engine::Ref<TrayContainer> trayGive, std::function<void()> action);

    // Pauses the level and ends it for that reason, unless it is already not playing.
    void EndGame(GameData::EMission mission);
    // The pause the popup controller asks for when the app loses focus during the level: here the state
    // and the pause lists; the level's own pause (with its popup) overrides it.
    virtual void Pause();
    // The state and the four pause lists.
    void DoPause(bool isPauseMusic);
    // On the way back to the map: the customer spawner (when one is registered) clears the level's customers.
    virtual void CleanUp();
    void DoContinue();

private:
    Engine::Task<> Give();
    Engine::Task<> GiveAfterDelay();
    Engine::Ref<GameData::GameplayDataHandle> dataHandle_;
    Engine::Ref<BoosterController> booster_;
};

}  // namespace Panterra::Controller
