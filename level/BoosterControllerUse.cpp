// The lollipop and the cupcake: the booster service's two boosters that act inside a running level.
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/rx/Disposable.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/timer/Timer.h"
#include "foundation/tween/SequenceExtension.h"
#include "foundation/utility/TraverseExtension.h"
#include "level/BoosterController.h"
#include "level/CupcakeBooster.h"
#include "level/Customer.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"
#include "level/GameplayUI.h"
#include "level/ParticlePlay.h"

using Panterra::Controller::GameplayController;
using Panterra::GameData::ESequenceType;
using Panterra::Utility::SequenceExtension;
using VeloraModule::Timer::Timer;
using VeloraModule::Utility::TraverseExtension;

namespace {
// Folds a destroyed service into null, so callers need just one null test before they use the
// result.
template <class T>
T* LevelService() {
    T* service = FindCache<T>();
    return service && !service->IsDestroyed() ? service : nullptr;
}

::GameplayUI* Display(GameplayController* level) { return level ? level->GameplayUI() : nullptr; }

// Where the cupcake starts: the cupcake button, in the outer canvas's space.
Engine::Vector3 CupcakeStart(::GameplayUI* ui) {
    // Without a display or a button the start is the origin, so the cake still gets a valid
    // position.
    CupcakeBooster* button = ui ? ui->cupcakeBooster.Get() : nullptr;
    return button ? TraverseExtension::TotalPositioEndNoChangeSelf(&button->gameObject()) : Engine::Vector3{0, 0, 0};
}

// Serves both ends of a lollipop run: the started handler passes the grey material, the finished
// handler the empty name. Icons that are gone by then are skipped.
void SetMaterial(const std::vector<Engine::Ref<Engine::Image>>& icons, const std::string& material) {
    for (const auto& icon : icons)
        if (icon) icon->material = material;
}
}  // namespace

// What one lollipop use has to remember until its timer finishes. The timer's handlers reach it
// through a raw pointer, so lollipopRun_ must hold it as long as they can fire; the destructor
// disposes the subscriptions so that no handler outlives the state.
struct BoosterController::LollipopRun {
    std::vector<Engine::Ref<Engine::Image>> icons;
    std::string grey;
    std::vector<Engine::Ref<Engine::GameObject>> bottles;
    Engine::CompositeDisposable subscriptions;
    ~LollipopRun() { subscriptions.Dispose(); }
};

// State of one cupcake from flight to serving. The hold timer is a value member, so pointers to it
// are good only while cupcakeRun_ keeps this object.
struct BoosterController::CupcakeRun {
    Engine::Ref<Customer> customer;
    Engine::Ref<Engine::GameObject> cake;
    Engine::SequenceRef flight;
    Timer hold;
    Engine::CompositeDisposable subscriptions;
    ~CupcakeRun() { subscriptions.Dispose(); }
};

// Returns true once the timer has been started, not when the effect ends. A refusal happens before
// any customer, icon or bottle is touched. A missing level does not refuse the use: the timer
// still runs, only the display parts are skipped.
bool BoosterController::UseLollipopBooster(Engine::Image* iconBackGround, Engine::Image* iconLollipo,
                                           Engine::Image* iconAmount, const std::string& materialGray) {
    CustomerController* spawner = LevelService<CustomerController>();
    if (!spawner || spawner->ListTotalCustomer.Count() == 0) return false;
    // A running lollipop is neither extended nor restarted, since replacing its run here would
    // dispose the finished handler that has to undo it.
    if (_lollipopTimer && _lollipopTimer->IsPlaying()) return false;
    GameplayController* level = LevelService<GameplayController>();

    // The refill happens at once and does not wait for the timer. The flag, by contrast, stays up
    // until the finished handler clears it.
    for (Customer* customer : spawner->ListTotalCustomer.Alive()) {
        customer->IsAffectedByLollipop = true;
        customer->UpdateWaitTime(customer->TotalWaitTime());
    }
    // The previous run has finished: its timer and subscriptions may go now, outside their handlers.
    auto run = std::make_shared<LollipopRun>();
    run->icons = {iconBackGround, iconLollipo, iconAmount};
    run->grey = materialGray;
    if (::GameplayUI* ui = Display(level))
        for (const auto& marker : spawner->lollipopBottlePosition)
            if (marker)
                if (Engine::GameObject* bottle = ui->CreatLollipopBottle(&marker->transform()))
                    run->bottles.push_back(bottle);
    // The run is swapped before the timer: the old run's subscriptions are disposed while the
    // timer they belong to still exists.
    lollipopRun_ = run;
    _lollipopTimer = std::make_shared<Timer>();
    Timer* timer = _lollipopTimer.get();

    Engine::Ref<BoosterController> self(this);
    Engine::Ref<GameplayController> levelRef(level);
    Engine::Ref<CustomerController> spawnerRef(spawner);
    LollipopRun* state = run.get();
    // Both handlers are subscribed before Start, so that the start itself is seen. The Refs are
    // tested again inside because the level or the controller may be gone by the time a handler
    // runs.
    timer->StartedAsObservable()
        .Subscribe([self, levelRef, timer, state](Engine::Unit) {
            if (!self) return;
            // The level lists this timer just for the time it runs; the finished handler removes
            // it again.
            if (GameplayController* l = levelRef.Get())
                l->ListTimer.Add(Engine::Ref<Timer>::FromOwner(timer, self.Get()));
            self->_isUsingLollipop = true;
            if (::GameplayUI* ui = Display(levelRef.Get()))
                if (ParticlePlay* particle = ui->lollipopParticle.Get()) particle->PlayParticle(true, true);
            SetMaterial(state->icons, state->grey);
        })
        .AddTo(run->subscriptions);
    // Undoes what the start did, in one place: list entry, flag, particle, customers, bottles and
    // icons. The bottles and icons are restored even when the customer controller has gone.
    timer->FinishedAsObservable()
        .Subscribe([self, levelRef, spawnerRef, timer, state](Engine::Unit) {
            if (!self) return;
            if (GameplayController* l = levelRef.Get()) l->ListTimer.Remove(timer);
            self->_isUsingLollipop = false;
            timer->Stop();
            if (::GameplayUI* ui = Display(levelRef.Get()))
                if (ParticlePlay* particle = ui->lollipopParticle.Get()) particle->PlayParticle(false, false);
            CustomerController* s = spawnerRef.Get();
            // Walks the list as it is now, so customers who joined during the run lose the flag
            // too.
            if (s)
                for (Customer* customer : s->ListTotalCustomer.Alive()) customer->IsAffectedByLollipop = false;
            for (auto& bottle : state->bottles)
                if (bottle) Engine::Destroy(bottle.Get());
            state->bottles.clear();
            if (s) {
                // Both counts are read before the first request changes them.
                const int free = s->customerMax - static_cast<int>(s->ListTotalCustomer.Count());
                // Fills the free places: with customerMax 5 and 3 listed customers, free is 2 and
                // two spawns are requested. A full list gives 0, and a negative number also runs
                // no pass.
                for (int i = 0; i < free; ++i) s->SpawnCustomer();
            }
            SetMaterial(state->icons, "");
        })
        .AddTo(run->subscriptions);
    timer->Start(kLollipopSeconds);
    return true;
}

// Picks the standing customer with the least waiting time left, flies a cake there, holds it, then
// serves. True means the run has begun; _isUsingCupCake stays set until the customer is served and
// refuses further cupcakes meanwhile.
bool BoosterController::UseCupcakeBooster() {
    CustomerController* spawner = LevelService<CustomerController>();
    if (!spawner || _isUsingCupCake) return false;
    Customer* neediest = nullptr;
    // The strict comparison keeps the first of equals: wait times 12, 5 and 5 choose the second
    // customer.
    for (Customer* customer : spawner->ListStandingCustomer.Alive())
        if (!neediest || customer->GetWaitTime() < neediest->GetWaitTime()) neediest = customer;
    if (!neediest) return false;

    // Set only after the last refusal, so a false return leaves the booster free for the next try.
    _isUsingCupCake = true;
    GameplayController* level = LevelService<GameplayController>();
    ::GameplayUI* ui = Display(level);
    auto run = std::make_shared<CupcakeRun>();
    // Held as a Ref because the customer may be gone before the cake arrives; the serving step
    // then removes the cake and frees the booster without filling anyone.
    run->customer = neediest;
    cupcakeRun_ = run;
    CupcakeRun* state = run.get();
    Engine::Ref<BoosterController> self(this);
    Engine::Ref<GameplayController> levelRef(level);

    // After the hold: the cake goes, the customer is filled and cheers.
    auto served = [self, levelRef, state](Engine::Unit) {
        if (GameplayController* l = levelRef.Get()) {
            l->ListTimer.Remove(&state->hold);
            l->ListSequence.Remove(state->flight);
        }
        state->hold.Stop();
        if (state->cake) Engine::Destroy(state->cake.Get());
        if (Customer* c = state->customer.Get()) {
            c->UpdateWaitTime(c->TotalWaitTime());
            c->UseCupcake();
        }
        // Cleared last: from here on a new use may replace cupcakeRun_, and with it the state this
        // handler works on.
        if (self) self->_isUsingCupCake = false;
    };
    // Runs when the flight completes, or directly when there is none. The self test comes first
    // because state belongs to the controller and must not be touched after it.
    auto landed = [self, levelRef, state, served] {
        if (!self) return;
        if (GameplayController* l = levelRef.Get())
            l->ListTimer.Add(Engine::Ref<Timer>::FromOwner(&state->hold, self.Get()));
        state->hold.FinishedAsObservable().Subscribe(served).AddTo(state->subscriptions);
        state->hold.Start(kCupcakeHold);
    };

    Engine::Transform* container = ui && ui->paymentContainer ? &ui->paymentContainer->transform() : nullptr;
    if (ui && !ui->cupCake.empty() && container) {
        Engine::GameObject* cake = Engine::Instantiate(ui->cupCake, container);
        if (cake) cake->transform().localPosition = CupcakeStart(ui);
        state->cake = cake;
    }
    // The flight aims at the customer's fillTimeBG, or at the customer itself if that is missing.
    Engine::Transform* to = neediest->fillTimeBG ? &neediest->fillTimeBG->transform() : &neediest->transform();
    if (state->cake) {
        state->flight = SequenceExtension::CreateSequence(&state->cake->transform(), to->position(), kCupcakeFlight, 2,
                                                          0.5f, 1, Engine::Ease::OutQuad, ESequenceType::Move);
    } else {
        Engine::LogWarning("BoosterController: the level has no cupcake to fly; it lands at once");
    }
    // With no flight the landing is called directly, so the hold still runs and the customer is
    // served. Without this branch _isUsingCupCake would stay set and block later cupcakes.
    if (Engine::Sequence* flight = state->flight.Get()) {
        if (level) level->ListSequence.Add(state->flight);
        flight->OnComplete(landed);
    } else {
        landed();
    }
    return true;
}
