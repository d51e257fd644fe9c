/*
 * Takes one food through a cook timer and then a burn timer, keeping clocks, smoke, sound and
 * messages in step. SetFood starts the cook run; its finish, or the instant-cook booster, leads to
 * Cooked, which starts the burn run unless _timeBurn is zero. The burn run leads to Burned, or is
 * cut short by the avoid-burn booster. current_ holds the latest run even after it has ended, so
 * the ended flag, not a null check, tells whether it is live. Whoever finishes a stage calls
 * EndRun first and only then Cooked or Burned.
 */
#include "kitchen/tray/TrayCook.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/base/OutOfLine.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Time.h"
#include "engine/msg/MessageDispatcher.h"
#include "engine/render/PlayLog.h"
#include "engine/rx/Sources.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/tween/SequenceExtension.h"
#include "foundation/utility/TraverseExtension.h"
#include "kitchen/KitchenTimer.h"
#include "kitchen/food/FoodBase.h"
#include "kitchen/machine/Machine.h"
#include "kitchen/machine/MachineController.h"
#include "kitchen/machine/RecycleMachine.h"
#include "level/BoosterController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "level/ParticlePlay.h"
#include "tutorial/TutorialController.h"

namespace GD = Panterra::GameData;
using Brasswick::Panterra::Core::Food::FoodBase;
using Brasswick::Panterra::Core::Food::ICook;
using Panterra::Controller::EGameplayState;
using Panterra::Controller::GameplayController;
using Panterra::Utility::SequenceExtension;
using VeloraModule::Sound::SoundManager;
using VeloraModule::Sound::SoundNameSe;
using VeloraModule::Timer::Timer;

void TrayCook::Start() {
    machineController = FindCache<MachineController>();
    _gameplayController = FindCache<GameplayController>();
    boosterController = FindService<BoosterController>();
    soundManager = FindService<SoundManager>();
    Engine::Ref<TrayCook> self = this;
    // The booster is looked up once, when the second has passed, and only a true value is passed
    // on. A change back to false is ignored here, so hiding the mark is left to other callers of
    // ActiveBoosterAvoidBurnEffect. Both subscriptions are tied to this tray.
    Engine::Rx::Timer(1.0f)
        .Subscribe([self](std::int64_t) {
            if (!self) return;
            BoosterController* boosters = self->Boosters();
            if (!boosters) return;
            boosters->IsUsingAvoidBurn
                .Subscribe([self](bool isUsing) {
                    if (self && isUsing) self->OnAvoidBurnInUse();
                })
                .AddTo(self.Get());
        })
        .AddTo(this);
}

void TrayCook::Update() {
    if (!retired_.empty()) [[unlikely]]
        Engine::ClearOutOfLine(retired_);
}

void TrayCook::OnDestroy() {
    // The level's list holds a raw pointer to the timer, so it has to come off that list before
    // current_ is freed.
    if (current_) EndRun(*current_);
    TrayContainer::OnDestroy();
}

// The slow path of Level(): it stores what it finds, and a null result is simply looked up again
// on the next call.
GameplayController* TrayCook::FindLevel() {
    _gameplayController = FindCache<GameplayController>();
    return _gameplayController.Get();
}
BoosterController* TrayCook::FindBoosters() {
    boosterController = FindService<BoosterController>();
    return boosterController.Get();
}
MachineController* TrayCook::Machines() {
    if (!machineController) machineController = FindCache<MachineController>();
    return machineController.Get();
}

// Null for an empty tray as well as for a food that does not implement ICook, so callers need one
// check for both.
ICook* TrayCook::CookFood() const { return dynamic_cast<ICook*>(Food()); }
Engine::GameObject* TrayCook::FoodObject() const { return Food() ? &Food()->gameObject() : nullptr; }
Engine::GameObject* TrayCook::MachineObject() const { return Machine ? &Machine->gameObject() : nullptr; }

void TrayCook::PlaySound(const VeloraModule::Sound::AudioStructSe& sound) {
    if (!soundManager) soundManager = FindService<SoundManager>();
    if (SoundManager* s = soundManager.Get())
        s->PlaySoundEffect(std::string(Engine::EnumName(sound.name)), sound.volume, sound.timeDelay);
}
void TrayCook::PlaySound(SoundNameSe name, float volume) { PlaySound({name, volume, 0}); }

void TrayCook::SendState(GD::EFoodState state, Engine::GameObject* recipient) {
    // The message is the enum value's own name, so renaming an EFoodState value changes what
    // recipients must listen for.
    if (recipient) Engine::MessageDispatcher::SendMessage(Engine::EnumName(state), &gameObject(), recipient);
}

void TrayCook::ShowClockParent(Engine::Image* clock, bool shown) {
    if (!clock) return;
    Engine::Transform* parent = clock->transform().parent();
    // The clock's parent is switched, not the clock itself. The handlers call this on every tick,
    // so SetActive is reached only when the state really changes.
    if (parent && parent->gameObject().activeSelf() != shown) parent->gameObject().SetActive(shown);
}

TrayCook::TimerRun& TrayCook::NewTimer() {
    if (current_) {
        EndRun(*current_);
        // The old run is set aside, not destroyed, because this can be called from inside its own
        // handler. When cooking finishes, the handler calls Cooked, which calls StartBurnTimer,
        // which comes here; freeing the cook run now would destroy the closure still executing.
        // Update frees it later.
        retired_.push_back(std::move(current_));
    }
    current_ = std::make_unique<TimerRun>();
    current_->timer = std::make_unique<Timer>();
    return *current_;
}

void TrayCook::EndRun(TimerRun& run) {
    if (run.ended) return;
    // Set before Stop, so that anything Stop triggers that comes back to EndRun returns at once.
    // Stop must in turn come before Dispose, or the stopped handler would no longer be subscribed
    // and the clock would stay visible.
    run.ended = true;
    if (GameplayController* level = Level()) level->ListTimer.Remove(run.timer.get());
    run.timer->Stop();  // heard by the stop subscription, which hides the clock
    run.subscriptions.Dispose();
}

void TrayCook::SetFood(FoodBase* newFood, float timeCook, float timeBurn) {
    TrayContainer::SetFood(newFood, timeCook, timeBurn);
    if (!newFood) return;
    _timeBurn = timeBurn;
    GameplayController* level = Level();
    // The speed-up replaces the cook time and leaves the burn time alone: a food given 8 and 10
    // seconds cooks in 0.5 and still takes 10 to burn. Both fields must be set before
    // StartCookTimer, which reads _timeCook.
    _timeCook = level && level->IsSpeedUp() ? 0.5f : timeCook;
    // Only a food that cooks gets timers: anything else would "burn" without being able to.
    if (CookFood()) StartCookTimer();
    if (SmokeEffectController* smoke = smokeEffect.Get()) smoke->Play(SmokeEffect::NameAnimation::start, true);
    // Must be true before the sound is requested, since the callback below answers true as soon as
    // the flag is false or the tray is gone. Cooked, RemoveFood and StopSoundCook signal the end
    // of the cooking sound just by clearing it.
    isPlaySoundCook = true;
    if (!soundManager) soundManager = FindService<SoundManager>();
    if (SoundManager* s = soundManager.Get()) {
        Engine::Ref<TrayCook> self = this;
        s->PlaySoundEffect(std::string(Engine::EnumName(audioCook.name)), audioCook.volume, audioCook.timeDelay, false,
                           1, 0, 0, [self] { return !self || !self->isPlaySoundCook; });
    }
}

void TrayCook::StartCookTimer() {
    SendState(GD::EFoodState::Fresh, MachineObject());
    TimerRun& run = NewTimer();
    TimerRun* r = &run;
    Brasswick::Panterra::Core::KitchenTimerHandlers handlers;
    // The first tick is the next frame, never inside SetFood.
    // Called every frame: an ended run's subscriptions are disposed, so it is never reached for one.
    handlers.remain = [this, r](float remain) {
        GameplayController* level = Level();
        if (level && level->GameState == EGameplayState::NotPlaying) return;
        BoosterController* boosters = Boosters();
        // Checked on each tick, so a booster switched on halfway through cooking takes effect on
        // the next tick, not only for food placed later.
        if (!boosters || !boosters->IsUsingInstantCook.Value()) {
            ShowClockParent(imageGreenClock.Get(), true);
            // The green clock fills as time runs out: with _timeCook 8 and 2 seconds remaining it
            // shows 1 - 2/8 = 0.75. A cook time of zero shows a full clock and avoids the
            // division.
            if (Engine::Image* clock = imageGreenClock.Get())
                clock->fillAmount = _timeCook > 0 ? 1 - remain / _timeCook : 1;
            return;
        }
        // Ended before Cooked because Cooked starts no new timer when _timeBurn is zero; this run
        // would then stay live and cook the food again on the next tick.
        EndRun(*r);
        PlaySound(SoundNameSe::FoodFinish, 1);
        Cooked();
        CreatInstaCookHat(VeloraModule::Utility::TraverseExtension::TotalPositioEndNoChangeSelf(&transform()));
    };
    handlers.finished = [this, r] {
        // Keeps the food from being cooked twice when the remain handler has already ended this
        // run through the booster.
        if (r->ended) return;
        EndRun(*r);
        PlaySound(SoundNameSe::FoodFinish, 1);
        Cooked();
    };
    handlers.stopped = [this](float) { ShowClockParent(imageGreenClock.Get(), false); };
    Brasswick::Panterra::Core::StartKitchenTimer(*run.timer, _timeCook, *this, std::move(handlers), Level(),
                                                 run.subscriptions);
}

// Reached from the cook timer, the instant-cook booster and SetCooked, with the cook run already
// ended. The food's own state is set before the messages go out, so a recipient that reads it
// finds it cooked. The sound flag is cleared even when the tray is empty.
void TrayCook::Cooked() {
    isPlaySoundCook = false;
    if (!Food()) return;
    if (ICook* cook = CookFood()) cook->State(GD::EFoodState::Cooked);
    Engine::PlayLog::Write("food-cooked", {{"food", Food()->FoodTypeName()}, {"object", gameObject().Path()}});
    SendState(GD::EFoodState::Cooked, FoodObject());
    SendState(GD::EFoodState::Cooked, MachineObject());
    if (SmokeEffectController* smoke = smokeEffect.Get()) smoke->Play(SmokeEffect::NameAnimation::cooked, false);
    // Zero means the food never burns: it stays cooked with no run active.
    if (_timeBurn == 0) return;
    StartBurnTimer();
}

void TrayCook::StartBurnTimer() {
    TimerRun& run = NewTimer();
    Timer* timer = run.timer.get();
    TimerRun* r = &run;
    Brasswick::Panterra::Core::KitchenTimerHandlers handlers;
    handlers.started = [this, r] {
        if (!r->ended) SendState(GD::EFoodState::Burning, FoodObject());
    };
    // As the cook clock's; two captures, held inside the handler without a heap block of their own.
    handlers.remain = [this, r](float) {
        GameplayController* level = Level();
        if (level && level->GameState == EGameplayState::NotPlaying) return;
        BoosterController* boosters = Boosters();
        // The booster settles this food for good: its run is ended and nothing here starts
        // another, so the food does not begin to burn again when the booster runs out.
        if (boosters && boosters->IsUsingAvoidBurn.Value()) {
            SendState(GD::EFoodState::Done, FoodObject());
            if (ICook* cook = CookFood()) cook->StopCooking();
            EndRun(*r);
            return;
        }
        // Gives back the time this frame used, which holds the burn clock still: in a 0.02 second
        // frame, 0.02 is added. The fill below therefore asks the timer again instead of using the
        // handler's argument, which was passed before the increase. With _timeBurn 10 and 4
        // remaining it shows 0.6.
        if (boosters && boosters->IsUsingLollipop()) r->timer->IncreaseTime(Engine::Time::deltaTime);
        ShowClockParent(imageRedClock.Get(), true);
        if (Engine::Image* clock = imageRedClock.Get())
            clock->fillAmount = _timeBurn > 0 ? 1 - r->timer->GetRemainTime() / _timeBurn : 1;
    };
    handlers.finished = [this, r] {
        if (r->ended) return;
        EndRun(*r);
        Burned();
    };
    handlers.stopped = [this](float) { ShowClockParent(imageRedClock.Get(), false); };
    Brasswick::Panterra::Core::StartKitchenTimer(*timer, _timeBurn, *this, std::move(handlers), Level(),
                                                 run.subscriptions);
}

// Expects the burn run to be ended already, as the finished handler and QuickBurn do. It marks the
// food burned and then either loses the level or offers the burn tutorial; the food stays in the
// tray until it is thrown away.
void TrayCook::Burned() {
    if (!Food()) return;
    PlaySound(SoundNameSe::FoodBurned, 0.6f);
    if (SmokeEffectController* smoke = smokeEffect.Get();
        smoke && smoke->Play(SmokeEffect::NameAnimation::burned, true)) {
        Engine::Ref<SmokeEffectController> smokeRef = smoke;
        // The burned smoke is cleared and hidden after three seconds, but only if its animation
        // really started. The timer is tied to the tray and the smoke is checked again, since
        // either may be gone by then.
        Engine::Rx::Timer(3.0f)
            .Subscribe([smokeRef](std::int64_t) {
                if (!smokeRef) return;
                if (Engine::SkeletonAnimation* skeleton = smokeRef->skeletonAnim.Get())
                    if (Engine::AnimationState* state = skeleton->GetAnimationState()) state->ClearTracks();
                smokeRef->gameObject().SetActive(false);
            })
            .AddTo(this);
    }
    if (ICook* cook = CookFood()) cook->State(GD::EFoodState::Burned);
    Engine::PlayLog::Write("food-burned", {{"food", Food()->FoodTypeName()}, {"object", gameObject().Path()}});
    SendState(GD::EFoodState::Burned, FoodObject());

    GameplayController* level = Level();
    // The service is asked only when there is no level. Without any data the third-tier mission is
    // unknown, and burning is then not forbidden.
    GD::GameplayDataHandle* data = level ? level->DataHandle() : FindService<GD::GameplayDataHandle>();
    const std::optional<GD::EMission> tier3 = data ? data->MissionTier3Kind() : std::nullopt;
    // A third-tier mission of Burn or Bonus makes a burned food lose the level, and both report
    // EMission::Burn as the reason.
    const bool forbidden = tier3.has_value() && (*tier3 == GD::EMission::Burn || *tier3 == GD::EMission::Bonus);
    TutorialController* tutorial = FindService<TutorialController>();
    Engine::Vector3 where = transform().position();
    Engine::Ref<TrayCook> self = this;
    if (forbidden) {
        Engine::Ref<GameplayController> levelRef = level;
        auto lose = [levelRef] {
            if (levelRef) levelRef->EndGame(GD::EMission::Burn);
        };
        // The tutorial receives the loss as a callback, so that it can be shown first; without a
        // tutorial the level ends immediately.
        if (tutorial) tutorial->CheckShowTutorialLoseBurn(where, lose);
        else lose();
        return;
    }
    if (tutorial)
        tutorial->CheckShowTutorialBurn(where, [self] {
            // The callback does the same as the player's double tap, including its check that the
            // food is still burned.
            if (self) self->TaskDoubleClick();
        });
}

// The timers are ended here, not only by the callers, so each way of emptying the slot also stops
// cooking and burning.
void TrayCook::RemoveFood(FoodBase* removed) {
    TrayContainer::RemoveFood(removed);
    ResetClock();
    isPlaySoundCook = false;
}

void TrayCook::SetCooked() {
    // The cook run must end first, or its finish would call Cooked a second time. Cooked may start
    // a burn run, and that one is left running.
    if (current_) EndRun(*current_);
    Cooked();
    if (Engine::Image* clock = imageGreenClock.Get()) clock->gameObject().SetActive(false);
}

void TrayCook::QuickBurn() {
    if (current_) EndRun(*current_);
    // The run just ended may have been the cook run, whose stopped handler hides only the green
    // clock, so the red one is hidden explicitly.
    ShowClockParent(imageRedClock.Get(), false);
    Burned();
}

// Can be called repeatedly: an ended run is skipped and the fills are just set to zero again.
// MoveCookedFood relies on this, as it calls it directly and once more through RemoveFood.
void TrayCook::ResetClock() {
    if (current_) EndRun(*current_);
    if (Engine::Image* clock = imageGreenClock.Get()) clock->fillAmount = 0;
    if (Engine::Image* clock = imageRedClock.Get()) clock->fillAmount = 0;
}

bool TrayCook::CheckCanDoTask() const {
    ICook* cook = CookFood();
    // Only the exact Cooked state passes, so an empty tray, food still cooking and burned food are
    // all refused.
    return cook && cook->State() == GD::EFoodState::Cooked;
}

void TrayCook::StopSoundCook() {
    isPlaySoundCook = false;
    // Pauses whichever run is current, cook or burn, without ending it, so its handlers stay
    // subscribed.
    if (Timer* timer = CurrentTime()) timer->Pause();
}

void TrayCook::PlaySmokeParticle(bool smokeCook, bool smokeBurn) {
    if (ParticlePlay* p = smokeCookParticle.Get()) p->PlayParticle(smokeCook, smokeCook);
    if (ParticlePlay* p = smokeBurnedParticle.Get()) p->PlayParticle(smokeBurn, smokeBurn);
}

Engine::GameObject* TrayCook::AvoidBurnMark() {
    Engine::GameObject* mark = avoidBurningEffect.Get();
    // Named in the scene but gone: said once per call, and skipped like a mark the tray never had.
    if (!mark && avoidBurningEffect.GetUnchecked())
        Engine::LogError("tray '" + name() + "': its avoid-burn mark is gone; the mark is skipped");
    return mark;
}

void TrayCook::ActiveBoosterAvoidBurnEffect(bool isUsing) {
    Engine::GameObject* mark = AvoidBurnMark();
    if (!mark) return;
    if (!isUsing) {
        mark->SetActive(false);
        return;
    }
    mark->SetActive(true);
    Engine::Transform* t = &mark->transform();
    // Three animations follow one another: the move into place, a punch in scale, and a return to
    // scale 1 that removes what the punch left. Each starts from the completion of the one before
    // and checks that the mark still exists. The level lists only the move, until the punch is
    // complete.
    Engine::SequenceRef move =
        SequenceExtension::CreateSequence(t, isCustomerAvoidPositon ? avoidPosition : Engine::Vector3{0, 0, 0}, 0.5f, 2,
                                          0.5f, 1, Engine::Ease::InQuart, GD::ESequenceType::LocalMove);
    Engine::Sequence* s = move.Get();
    if (!s) return;
    GameplayController* level = Level();
    if (level) level->ListSequence.Add(move);
    Engine::Ref<GameplayController> levelRef = level;
    Engine::Ref<Engine::GameObject> markRef = mark;
    s->OnComplete([markRef, levelRef, move] {
        if (!markRef) return;
        Engine::Transform* mt = &markRef->transform();
        Engine::SequenceRef punch = SequenceExtension::CreateSequence(
            mt, {0.2f, 0.2f, 0}, 0.4f, 2, 0.5f, 1, Engine::Ease::InOutQuad, GD::ESequenceType::PunchScale);
        if (Engine::Sequence* p = punch.Get())
            p->OnComplete([markRef, levelRef, move] {
                if (markRef)
                    SequenceExtension::CreateSequence(&markRef->transform(), {1, 1, 1}, 0.25f, 2, 0.5f, 1,
                                                      Engine::Ease::OutQuad, GD::ESequenceType::Scale);
                if (levelRef) levelRef->ListSequence.Remove(move);
            });
    });
}

void TrayCook::CreatInstaCookHat(Engine::Vector3 trayPosition) {
    GameplayController* level = Level();
    ::GameplayUI* ui = level ? level->GameplayUI() : nullptr;
    if (!ui || ui->instaCookHat.empty()) return;
    Engine::GameObject* container = ui->boosterInstaCookContainer.Get();
    Engine::GameObject* hat = Engine::Instantiate(ui->instaCookHat, container ? &container->transform() : nullptr);
    if (!hat) return;
    // The hat appears 100 units above the given point: (40, 250, 0) becomes (40, 350, 0).
    hat->transform().localPosition = {trayPosition.x, trayPosition.y + 100, trayPosition.z};
    Engine::SequenceRef punch = SequenceExtension::CreateSequence(
        &hat->transform(), {0.2f, 0.2f, 0}, 0.5f, 2, 0.5f, 1, Engine::Ease::InOutQuad, GD::ESequenceType::PunchScale);
    Engine::Sequence* p = punch.Get();
    if (!p) return;
    level->ListSequence.Add(punch);
    Engine::Ref<GameplayController> levelRef = level;
    Engine::Ref<Engine::GameObject> hatRef = hat;
    p->OnComplete([hatRef, levelRef, punch] {
        if (!hatRef) return;
        Engine::SequenceRef shrink = SequenceExtension::CreateSequence(
            &hatRef->transform(), {0, 0, 0}, 0.5f, 2, 0.5f, 1, Engine::Ease::InOutQuad, GD::ESequenceType::Scale);
        auto done = [hatRef, levelRef, punch] {
            if (levelRef) levelRef->ListSequence.Remove(punch);
            if (hatRef) Engine::Destroy(hatRef.Get());
        };
        // If no shrink animation could be made, the cleanup runs directly, so that the hat is not
        // left on screen.
        if (Engine::Sequence* s = shrink.Get()) s->OnComplete(done);
        else done();
    });
}

void TrayCook::TaskOnRelease() { PlaySound(audioMove); }

bool TrayCook::MoveCookedFood(const std::function<void(FoodBase*)>& afterMove) {
    if (!CheckCanDoTask()) return false;
    PlaySound(audioMove);
    MachineController* machines = Machines();
    auto* destination = machines ? machines->GetMachineInstance(machineMoveTo) : nullptr;
    if (!destination) return false;
    TrayContainer* target = destination->GetEmptyTray();
    if (!target) return false;
    PlaySound(audioMove);
    // Both pointers are taken before the move, because Food() and CookFood() give null once the
    // slot is emptied. afterMove runs while this tray still holds the food.
    FoodBase* product = Food();
    ICook* cook = CookFood();
    // The destination starts its own timers with its machine's times.
    product->Move(target, destination, nullptr);
    if (afterMove) afterMove(product);
    ResetClock();
    if (cook) cook->StopCooking();
    RemoveFood(product);
    return true;
}

bool TrayCook::AvoidBurnInUse() {
    BoosterController* boosters = Boosters();
    return boosters && boosters->IsUsingAvoidBurn.Value();
}

void TrayCook::ShowCookingState(bool cooking, bool markWhileCooking) {
    PlaySmokeParticle(cooking, false);
    // The mark shows when the two flags are equal: with markWhileCooking false it is hidden during
    // cooking and appears once cooking is false.
    if (AvoidBurnInUse()) ActiveBoosterAvoidBurnEffect(cooking == markWhileCooking);
}

bool ThrowToRecycleBin(TrayContainer& from, FoodBase* thrown) {
    if (!thrown) return false;
    MachineController* machines = FindCache<MachineController>();
    Brasswick::Panterra::Core::Machine::Machine* bin =
        machines ? machines->GetMachineInstance(GD::EMachine::RecycleBin) : nullptr;
    if (!bin) return false;
    TrayContainer* binTray = bin->GetEmptyTray();
    if (!binTray) return false;
    bin->PlayBinOpening();
    Engine::PlayLog::Write("food-thrown", {{"food", thrown->FoodTypeName()}, {"object", from.gameObject().Path()}});
    // The bin takes the food before the old tray lets go of it. Both bin and free tray are
    // confirmed above, so a refused throw leaves the food where it was.
    binTray->SetFood(thrown, 0, 0);
    from.RemoveFood(thrown);
    if (auto* recycle = dynamic_cast<RecycleMachine*>(bin)) recycle->Animation(true);
    return true;
}

void TrayCook::TaskDoubleClick() {
    ICook* cook = CookFood();
    if (!cook || cook->State() != GD::EFoodState::Burned) return;
    ThrowToRecycleBin(*this, Food());
}

ENGINE_COMPONENT(TrayCook)
