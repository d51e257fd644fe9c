#pragma once
// A tray that cooks: a cook timer, then a burn timer, with the green and red clocks, the boosters that act
// on the ticks, its sounds and smoke, and the double tap that throws burned food into the bin.
#include <functional>
#include <memory>
#include <vector>

#include "data/gamedata/EMachine.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/Image.h"
#include "foundation/sound/AudioStructSe.h"
#include "foundation/timer/Timer.h"
#include "kitchen/food/ICook.h"
#include "kitchen/machine/SmokeEffectController.h"
#include "kitchen/tray/TrayContainer.h"

#include "level/ParticlePlay.h"
class MachineController;
class BoosterController;
namespace Panterra::Controller {
class GameplayController;
}
namespace VeloraModule::Sound {
class SoundManager;
}

// Throws a tray's food into the first free unlocked tray of the level's recycle bin, with the bin's
// animations, and empties the tray. False, and nothing done, without a bin or room in it.
bool ThrowToRecycleBin(TrayContainer& from, Brasswick::Panterra::Core::Food::FoodBase* food);

class TrayCook : public TrayContainer {
public:
    Engine::Ref<ParticlePlay> smokeCookParticle;
    Engine::Ref<ParticlePlay> smokeBurnedParticle;
    Engine::Ref<SmokeEffectController> smokeEffect;
    Engine::Ref<Engine::Image> imageGreenClock;  // each clock sits under a parent shown while it ticks
    Engine::Ref<Engine::Image> imageRedClock;
    Engine::Ref<Engine::GameObject> avoidBurningEffect;
    VeloraModule::Sound::AudioStructSe audioMove;
    VeloraModule::Sound::AudioStructSe audioCook;
    Panterra::GameData::EMachine machineMoveTo = Panterra::GameData::EMachine::None;
    bool isCustomerAvoidPositon = false;
    Engine::Vector3 avoidPosition;
    ENGINE_FIELDS_BASE(TrayCook, TrayContainer, smokeCookParticle, smokeBurnedParticle, smokeEffect, imageGreenClock,
                       imageRedClock, avoidBurningEffect, audioMove, audioCook, machineMoveTo, isCustomerAvoidPositon,
                       avoidPosition)

    Engine::Ref<VeloraModule::Sound::SoundManager> soundManager;
    bool isPlaySoundCook = false;
    float _timeCook = 0;
    float _timeBurn = 0;
    Engine::Ref<Panterra::Controller::GameplayController> _gameplayController;
    Engine::Ref<MachineController> machineController;
    Engine::Ref<BoosterController> boosterController;

    // The running timer: the cook timer, then the burn timer; null before the first food.
    VeloraModule::Timer::Timer* CurrentTime() const { return current_ ? current_->timer.get() : nullptr; }

    // The first frame: the services, and the avoid-burn mark armed a second later.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    virtual void Cooked();
    virtual void Burned();
    virtual void ActiveBoosterAvoidBurnEffect(bool isUsing);

    void TaskOnRelease() override;
    void TaskDoubleClick() override;
    // Places the food and, for a cookable food, starts its cook timer.
    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
    // Empties the slot and ends its timers, so an empty tray never cooks or burns.
    void RemoveFood(Brasswick::Panterra::Core::Food::FoodBase* food) override;

    void SetCooked();
    void QuickBurn();
    void ResetClock();
    bool CheckCanDoTask() const;
    void StopSoundCook();
    void PlaySmokeParticle(bool smokeCook, bool smokeBurn);
    void CreatInstaCookHat(Engine::Vector3 trayPosition);

protected:
    // Heard a second after the first frame, whenever the avoid-burn booster is or becomes in use.
    virtual void OnAvoidBurnInUse() { ActiveBoosterAvoidBurnEffect(true); }
    // The tap of a station that passes its cooked food on: a move sound, and with an empty tray on
    // machineMoveTo a second one and the move there; then afterMove with the food, the clock reset, its
    // cooking stopped and the slot freed. False, the food staying, when it is not cooked or nothing is free.
    bool MoveCookedFood(const std::function<void(Brasswick::Panterra::Core::Food::FoodBase*)>& afterMove = {});
    // A pan's smoke and avoid-burn mark: while cooking the smoke is on and, with the booster in use, the mark
    // shows when markWhileCooking and hides otherwise; once cooked the smoke is off and the mark the other way.
    void ShowCookingState(bool cooking, bool markWhileCooking);
    bool AvoidBurnInUse();
    // The avoid-burn mark; null when the tray has none, logged when the scene named one that is gone.
    Engine::GameObject* AvoidBurnMark();
    Brasswick::Panterra::Core::Food::ICook* CookFood() const;
    // Read by the clocks' handlers every frame: one inline handle check once the service is known.
    Panterra::Controller::GameplayController* Level() {
        if (Panterra::Controller::GameplayController* known = _gameplayController.Get()) return known;
        return FindLevel();
    }
    BoosterController* Boosters() {
        if (BoosterController* known = boosterController.Get()) return known;
        return FindBoosters();
    }
    MachineController* Machines();
    void PlaySound(const VeloraModule::Sound::AudioStructSe& sound);
    void PlaySound(VeloraModule::Sound::SoundNameSe name, float volume);
    // Sends the food-state message to a recipient, when it is there.
    void SendState(Panterra::GameData::EFoodState state, Engine::GameObject* recipient);
    Engine::GameObject* FoodObject() const;
    Engine::GameObject* MachineObject() const;

private:
    Panterra::Controller::GameplayController* FindLevel();
    BoosterController* FindBoosters();
    struct TimerRun {
        std::unique_ptr<VeloraModule::Timer::Timer> timer;
        Engine::CompositeDisposable subscriptions;
        bool ended = false;
        ~TimerRun() { subscriptions.Dispose(); }
    };
    TimerRun& NewTimer();
    // Stops the run, takes it off the level's list; its handlers do nothing more.
    void EndRun(TimerRun& run);
    void StartCookTimer();
    void StartBurnTimer();
    void ShowClockParent(Engine::Image* clock, bool shown);

    std::unique_ptr<TimerRun> current_;
    // Runs replaced from inside their own handlers; freed at the next Update, outside any tick.
    std::vector<std::unique_ptr<TimerRun>> retired_;
};
