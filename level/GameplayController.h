#pragma once
// The running level: its opening, the level timer, the mission counters and the VIP coin bonus, the four
// pause lists, the services it was given, the debug speed-up and the serving queue. Members add themselves
// to the lists, which hold them weakly, so a member that is gone is skipped. Every wait, routine, timer and
// subscription it starts ends with it. The end of a level (the end check, the win, the continue offers and
// the loss) is in GameplayControllerEnd.cpp.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/gamedata/EBooster.h"
#include "data/gamedata/EMission.h"
#include "engine/base/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "engine/tween/Sequence.h"
#include "foundation/sound/SoundAssetInScene.h"
#include "level/ComboControl.h"
#include "level/GameplaySetting.h"
#include "level/GameplayUI.h"
#include "level/PauseDecoSprites.h"

class AnimationController;
class BoosterController;
class CustomerController;
class ParticlePlay;
class PopupController;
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
class MachineController;
struct RestaurantLevel;

namespace Panterra::Controller {

ENGINE_ENUM(EGameplayState, int, (Playing, 1), (NotPlaying, 2), (Pending, 3), (End, 4))

class GameplayController : public Engine::Component {
public:
    GameplayController();
    ~GameplayController() override;

    VeloraModule::Sound::SoundAssetInScene soundGameplay;  // given to the sound manager at creation
    Engine::Ref<::GameplayUI> gameplayUI;
    Engine::Ref<::ComboControl> comboControl;
    GameplaySetting gameplaySetting;  // the combo sounds
    Engine::Prefab effectActiveItem;  // shown beside a station that pops in; copied, never changed
    ENGINE_FIELDS(GameplayController, soundGameplay, gameplayUI, comboControl, gameplaySetting, effectActiveItem)

    EGameplayState GameState = EGameplayState::Playing;
    bool isSpeedUp = false;  // debug: every food cooks in 0.5 s; false whenever the controller is enabled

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

    // Counters of this run.
    int _currentCoin = 0;       // combo coins included
    int _currentComboCoin = 0;  // the part of _currentCoin that came from combos
    int _currentLike = 0;
    int _currentDish = 0;
    int CurrentCustomer = 0;      // customers in the level now (the spawner keeps it)
    int CurrentCustomerLeft = 0;  // customers still to come; on a Time level the level's seconds
    int CoinOfLikeDishMission = 0;
    float increaseByVip = 0;  // the fraction of a VIP bonus coin carried to the next update
    float gameDuration = 0;   // seconds played in this run
    int saveMeOptionCount = 0;
    // The restaurant's pause pictures; empty until loaded, and for good when the load failed.
    std::shared_ptr<const PauseDecoSprites> pauseDecoSprites;

    // Registers in the level-scoped table and starts the level's music.
    void Awake() override;
    // Multi-touch on (and the speed-up off) / off.
    void OnEnable() override;
    void OnDisable() override;
    // The opening sequence; its waits never hold the frame.
    void Start() override;

    // The level being played and the booster service, from the long-lived table (nullptr when absent).
    GameData::GameplayDataHandle* DataHandle();
    BoosterController* _boosterController();
    ::GameplayUI* GameplayUI() const { return gameplayUI.Get(); }
    // The latest level timer; none on a Customer level.
    VeloraModule::Timer::Timer* CurrentTime() const;

    // The level set-up; runs to its first wait when called.
    Engine::Task<> Init();
    // A new level timer of totalTime seconds; an earlier one stays in the timer list.
    void StartTimer(float totalTime);
    // The routine that starts customer spawning (3 s, then the spawner's first SpawnCustomer).
    Engine::Task<> SpawnCustomer();
    // Clears the popups left from the map, unless the level has paused or ended by then (its own popup).
    void StartAction();
    Engine::Task<> CountGameDuration();

    // Coins: doubled while double coin is on; a value that does not raise the count (0, negative, or past
    // the largest int) changes nothing, not even the VIP carry. Each bonus coin earns its own bonus.
    void UpdateCoin(int value);
    void UpdateTips(int value) { UpdateCoin(value); }
    void UpdateComboCoin(int value);
    void UpdateLike();
    void UpdateDish();
    // The whole VIP bonus coins of `value`; the fraction stays in increaseByVip.
    int AddVipSubIncrease(int value);
    // Adds value to current when that makes it larger.
    static bool IsMissionTargerValueChanged(int& current, int value);
    // The counter of the tier-2 mission; 0 for any other kind.
    int CurrentMisionPregress() const;

    // The pause popup (through the popup controller) with the music paused; nothing while the popup shows.
    virtual void Pause();
    // What the pause popup's buttons run: release the top popup and continue; leave the level (a life and a
    // loss).
    void PauseContinueAction();
    void ForceQuit();
    bool IsPausePopupShowing() const;
    // The title key of the pause popup ("pause_game_title", "pause_game_title_bonus" on the bonus level).
    std::string PauseTitleKey() const;

    void PauseJustPause(bool isPauseMusic) { DoPause(isPauseMusic); }
    void Continue() { DoContinue(); }
    // The state, the four pause lists, the audio, the spawner's countdowns and the "spawn_customer" routines.
    void DoPause(bool isPauseMusic);
    void DoContinue();

    void StopMachineCoroutine();
    void StopMachineSoundCook(::MachineController* machineController);
    // On the way back to the map: returns the level's customers to the pool.
    virtual void CleanUp();

    void OnSpeedUp() { isSpeedUp = true; }
    bool IsSpeedUp() const { return isSpeedUp; }

    // Queues one hand-over: 0.05 s later a drain starts that hands over the oldest entry, waits a frame and
    // goes on while the queue holds any. Taps of one frame are thus handed over together in one later
    // frame, in tap order. The tray is held weakly: an entry whose tray has gone is dropped.
    void OnGiveCallBack(Engine::Ref<TrayContainer> trayGive, std::function<void()> action);

    // ---- the end of the level ----
    // Ends the level for that reason, unless it is already not playing: Time and Customer lead to the end
    // check, Leave, Burn and Trash to the second-chance offer; the level pauses first (the music plays on).
    void EndGame(GameData::EMission mission);
    void RealEndGame(GameData::EMission mission);
    // Time is up: customers still present walk out first (the spawner ends the level when the last has
    // gone); with nobody present the level pauses (the music plays on) and the end check runs.
    void GameTimeOut();
    // Counts the end check and carries the coins by "ONFAIL_ADDGOLD_CONFIG"; then the bonus level's win,
    // the continue offer of a level short of its target, or the win.
    void CheckWinLose();
    // The continue offers: 30 more seconds, 3 more customers, a second chance. Declining goes through the
    // lose tutorial to the lose popup. popupController is not used.
    void LoseTimer(PopupController* popupController, const std::string& keyTitle, const std::string& keyDescription,
                   const std::string& keyName);
    void LoseCustomer(PopupController* popupController, const std::string& keyTitle, const std::string& keyDescription,
                      const std::string& keyName);
    void LoseSubMission(GameData::EMission mission);
    // The loss: -1 in the results, a life consumed, the lose popup; mission is the failed sub-mission's
    // name or "". Its replay starts the next attempt through ReloadScene.
    void ShowLosePopup(const std::string& mission);
    // The level's load again through the loader, with no handler and no task.
    void ReloadScene();
    // Debug ends.
    void PassLevel();
    void PassLevelCheat();
    void LoseLevel();
    void LoserTimer();
    // "" -> "Easy" -> "Normal" -> "Hard" -> "Hard"; any other name -> "Easy".
    static std::string NextStateLevel(const std::string& state);

    static constexpr float WinPopupDelay = 1.0f;  // on a timer that ends with the controller
    static constexpr float ContinueSeconds = 30.0f;
    static constexpr int ContinueCustomers = 3;

private:
    Engine::Task<> OpeningSequence();
    Engine::Task<> Give();
    Engine::Task<> GiveAfterDelay();
    void SubscribeBoosters();
    // Loads "<restaurant>_PauseDeco"; a failure is logged and gives nothing.
    Engine::Task<std::shared_ptr<const PauseDecoSprites>> LoadPauseDeco(std::string key);
    CustomerController* Spawner() const;
    void WinLevel(const RestaurantLevel* r0);
    void ShowWinPopup(int level, int stars, int coinValue, int diamonds, int ticket);
    void ShowBonusWinPopup();
    void OfferContinue(GameData::EBooster booster, const std::string& mission, const std::string& keyTitle,
                       const std::string& keyDescription, const std::string& keyName, std::function<void()> accept,
                       std::function<void()> decline);
    void DeclineContinue(const std::string& mission);
    void AcceptContinue(GameData::EBooster booster, const std::function<void(CustomerController*)>& extend);
    void AcceptSecondChance(GameData::EMission mission);
    void RemoveBurnedFood();
    int coinsCarriedAtEnd_ = 0;  // this level's coins the end check added to the carry

    Engine::Ref<GameData::GameplayDataHandle> dataHandle_;
    Engine::Ref<BoosterController> booster_;
    std::vector<std::unique_ptr<VeloraModule::Timer::Timer>> levelTimers_;
    bool pausePopupShowing_ = false;
};

}  // namespace Panterra::Controller
