/*
 * Schedules the level's customers, equips them and keeps count of them until they are gone.
 * SpawnCustomer adds a FillingTimer; when it finishes, CreateCustomer reserves a stand, takes a
 * Customer from the pool, gives it a look and an order mode and starts it with Initialized.
 * ClearPosition, DecreaseCustomer and RemoveCustomer later undo the stand, the count and the look,
 * and RemoveCustomer also checks whether the level is over. Start has to run before the first
 * spawn, since the limit, the filling time and the queue are read there.
 */
#include "level/CustomerController.h"

#include <algorithm>

#include "data/gamedata/DataAssetJson.h"
#include "data/userdata/Country.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/base/OutOfLine.h"
#include "engine/base/Random.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Time.h"
#include "foundation/assets/Pool.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/timer/Timer.h"
#include "foundation/utility/Util.h"
#include "level/BoosterController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "tutorial/TutorialController.h"

using Panterra::Controller::EGameplayState;
using Panterra::Controller::GameplayController;
using Panterra::GameData::EMission;
using Panterra::GameData::GameplayDataHandle;
using Panterra::GameData::Int2Serialize;
using VeloraModule::Timer::Timer;

// One customer on its way. The handlers capture raw pointers to this object and its timer, so the
// subscriptions are disposed of before the timer is destroyed.
struct CustomerController::FillingTimer {
    Timer timer;
    Engine::CompositeDisposable subscriptions;
    ~FillingTimer() { subscriptions.Dispose(); }
};

namespace {
GameplayDataHandle* Data() { return FindService<GameplayDataHandle>(); }
}  // namespace

CustomerController::CustomerController() = default;
CustomerController::~CustomerController() = default;

void CustomerController::Awake() {
    listCustomerFillingTimer.clear();
    ServiceLocator::Instance().RegisterCache<CustomerController>(this);
}

void CustomerController::Start() {
    _gameplayController = FindCache<GameplayController>();
    boosterController = FindService<BoosterController>();
    customerSkeletons = customerData.androidCustomer;
    if (GameplayDataHandle* data = Data()) {
        customerMax = data->CustomerMax;
        customerFillingTime = data->CustomerFillingTime;
    }
    // Taken once from the level; from here on the queue is lowered when a stand is reserved, and
    // CurrentCustomerLeft when the customer has been set up.
    if (GameplayController* level = Level()) queueCustomerSpawn = level->CurrentCustomerLeft;
}

void CustomerController::Update() {
    // Timers are freed here, a step after they were retired, because a finished timer is retired
    // from inside its own handler and freeing it there would destroy the closure still running.
    if (!retired_.empty()) [[unlikely]]
        Engine::ClearOutOfLine(retired_);
}

void CustomerController::OnDestroy() {
    listCustomerFillingTimer.clear();
    retired_.clear();
}

GameplayController* CustomerController::Level() const { return _gameplayController.Get(); }

// The pointers are borrowed: they hold only until a timer is retired and the next Update frees it.
std::vector<Timer*> CustomerController::ListCustomerFillingTimer() const {
    std::vector<Timer*> out;
    for (auto& f : listCustomerFillingTimer) out.push_back(&f->timer);
    return out;
}

float CustomerController::CalculateCustomerFillingTime() const {
    // The first round lasts until as many customers have come as there may be standing. With
    // customerMax 4, a counter of 2 takes the third entry, and from 4 on customerFillingTime
    // applies.
    if (customerSpawnedCounter < customerMax) {
        // More customers than stands would read past the first round: its last time serves.
        const auto i = static_cast<std::size_t>(std::clamp(customerSpawnedCounter, 0, 3));
        return firstRoundFillingTime[i];
    }
    return customerFillingTime;
}

void CustomerController::SpawnCustomer() {
    if (boosterController && boosterController->IsUsingLollipop()) return;
    if (SpawnState == ECustomerControllerSpawnState::CannotSpawn) return;
    // Pending timers are not counted here, so several may run for the same free stand;
    // CreateCustomer looks for a stand again when each one finishes.
    if (static_cast<int>(ListStandingCustomer.Count()) >= customerMax) return;
    GameplayController* level = Level();
    GameplayDataHandle* data = Data();
    Timer* levelTimer = level ? level->CurrentTime() : nullptr;
    // A Time mission stops scheduling by the clock, at 7 seconds or less, while the other missions
    // stop when the queue is empty.
    if (data && data->EMissionTier1 == EMission::Time) {
        if (levelTimer && levelTimer->GetRemainTime() <= 7) return;
    } else if (queueCustomerSpawn <= 0) {
        return;
    }

    float wait = CalculateCustomerFillingTime();
    if (!listCustomerFillingTimer.empty()) {
        const Timer& latest = listCustomerFillingTimer.back()->timer;
        // Keeps arrivals apart when several are scheduled together. If the latest timer began 0.5
        // seconds ago and has 3 left, the new one waits 4.5, whatever its filling time; if it
        // began 2 seconds ago, the filling time stands.
        if (latest.GetElapsedTime() < 1.5f) wait = latest.GetRemainTime() + 1.5f;
    }
    // Judges the moment of arrival, not the present one: with 20 seconds left a wait of 13 is
    // accepted, while a wait of 14 would leave only 6 and schedules nothing.
    if (levelTimer && levelTimer->GetRemainTime() - wait < 7) return;

    listCustomerFillingTimer.push_back(std::make_unique<FillingTimer>());
    FillingTimer* pending = listCustomerFillingTimer.back().get();
    Timer* timer = &pending->timer;
    timer->Start(wait);
    timer->RemainTimeAsObservable()
        .Subscribe([this, timer](float) {
            GameplayController* level = Level();
            // Gives the frame's time back while the level is not playing or spawning is barred, so
            // the wait is held and goes on from the same point afterwards.
            if ((level && level->GameState == EGameplayState::NotPlaying) ||
                SpawnState == ECustomerControllerSpawnState::CannotSpawn)
                timer->IncreaseTime(Engine::Time::deltaTime);
        })
        .AddTo(pending->subscriptions);
    timer->FinishedAsObservable()
        .Subscribe([this, pending](Engine::Unit) {
            auto it = std::find_if(listCustomerFillingTimer.begin(), listCustomerFillingTimer.end(),
                                   [pending](const auto& f) { return f.get() == pending; });
            // A timer no longer in the list was cancelled, and must not bring a customer.
            if (it == listCustomerFillingTimer.end()) return;
            pending->timer.Stop();
            // Moved to retired_ before the list entry is erased, which keeps this handler's
            // captures alive. It also has to leave the list before SpawnCustomer below, whose
            // spacing looks at the last entry.
            retired_.push_back(std::move(*it));
            listCustomerFillingTimer.erase(it);
            CreateCustomer(customerContainer.Get());
            // The first round feeds itself, each arrival scheduling the next until customerMax
            // have come. After that a customer leaving its stand is what calls for another.
            if (customerSpawnedCounter < customerMax) SpawnCustomer();
        })
        .AddTo(pending->subscriptions);
}

void CustomerController::CancelSpawnCustomer() {
    for (auto& f : listCustomerFillingTimer) {
        f->timer.Stop();
        f->subscriptions.Dispose();
        // Retired rather than freed, since a cancel may come from within a timer's handler. The
        // moved entries are null until the clear below, so nothing may read the list in between.
        retired_.push_back(std::move(f));
    }
    listCustomerFillingTimer.clear();
}

void CustomerController::PauseTimeSpawnCustomer(bool isPause) {
    for (auto& f : listCustomerFillingTimer) {
        if (isPause) f->timer.Pause();
        else f->timer.Resume();
    }
}

void CustomerController::CreateCustomer(Engine::GameObject* container) {
    if (queueCustomerSpawn <= 0) return;
    std::optional<Int2Serialize> stand = GetCustomerStandPosition();
    // The stand is sought before the counters change, so with all stands taken the customer stays
    // in the queue.
    if (!stand) return;
    --queueCustomerSpawn;
    ++totalCustomerSpawned;
    ++customerSpawnedCounter;
    CreateCustomer(container, *stand);
}

void CustomerController::CreateCustomer(Engine::GameObject* container, Int2Serialize stand) {
    GameplayDataHandle* data = Data();
    if (data) ++data->TotalCustomerSpawned;
    Customer* customer = GetCustomer(container);
    if (!customer) return;
    SetSkeleton(customer);

    ECustomerRegisterFoodMode mode = ECustomerRegisterFoodMode::Auto;
    if (data) {
        int tier = 1;
        const int restaurantId = static_cast<int>(data->restaurant);
        for (auto& r : UserDatabaseController::UserCountryRestaurantData()) {
            if (r.id != restaurantId) continue;
            for (auto& l : r.levels)
                if (l.id == data->LevelData.level) {
                    // The tier about to be played is one above the stars won, so 2 stars give tier
                    // 3; an isShift level uses its ticket state less 2, so 4 gives tier 2. Without
                    // a record for the level, tier 1 stands.
                    tier = l.isShift ? data->LevelData.GetStateContainTicket() - 2 : l.star + 1;
                    break;
                }
            break;
        }
        if (data->IsLevelDesigned(data->LevelData.level, tier)) mode = ECustomerRegisterFoodMode::Designed;
    }
    customer->customerRegisterFoodType = mode;
    customer->CustomerID = customerSpawnedCounter;
    customer->Initialized(stand);
    UpdateCustomerAmount();
}

// For scripted customers: the caller picks the stand and the place, and neither the queue nor
// customerSpawnedCounter changes. Returns null when no customer could be made, and the stand then
// stays as it was.
Customer* CustomerController::CreateCustomer(Engine::GameObject* container, Int2Serialize stand,
                                             Engine::Vector3 localPosition) {
    if (GameplayDataHandle* data = Data()) ++data->TotalCustomerSpawned;
    Customer* customer = GetCustomer(container);
    if (!customer) return nullptr;
    SetSkeleton(customer);
    customer->Initialized(stand, localPosition);
    UpdateCustomerAmount();
    // Marks the stand taken so that random spawning passes over it. It is found by key because
    // shuffling leaves the list in no fixed order.
    for (auto& s : CustomerStands)
        if (s.key == stand.key) s.value = 1;
    return customer;
}

std::optional<Int2Serialize> CustomerController::GetCustomerStandPosition() {
    // Shuffling and then taking the first free entry gives a random free stand. The entry is
    // marked in the list before its copy is returned, so two calls in a row cannot hand out the
    // same stand.
    CustomerStands = VeloraModule::Utility::Util::Shuffle(CustomerStands);
    for (auto& s : CustomerStands)
        if (s.value == 0) {
            s.value = 1;
            return s;
        }
    return std::nullopt;
}

Customer* CustomerController::GetCustomer(Engine::GameObject* container) {
    if (customerModel.empty()) {
        Engine::LogError("CustomerController: no customer template");
        return nullptr;
    }
    Engine::Transform* parent = container ? &container->transform() : nullptr;
    Engine::Transform* t = Pool::Spawn(customerModel, parent, OUTSIZE_POS, {1, 1, 1});
    Customer* customer = t ? t->gameObject().GetComponent<Customer>() : nullptr;
    if (!customer) {
        // A template without a Customer goes back to the pool instead of staying in the scene.
        if (t) {
            Engine::LogError("CustomerController: the customer template '" + customerModel.key + "' has no Customer");
            Pool::Despawn(t);
        }
        return nullptr;
    }
    t->SetPosition(OUTSIZE_POS);
    return customer;
}

const Engine::Prefab* CustomerController::OrderPictureTemplate(int productId) {
    if (!orderPicturesRead_) {
        // Set before reading, so a template that fails is logged once and not read again at every
        // order.
        orderPicturesRead_ = true;
        for (std::size_t i = 0; i < foodCustomerOrders.size(); ++i) {
            // Caught per template, so a broken one costs only its own picture and the rest are
            // still indexed.
            try {
                const Engine::Json& doc = Engine::Assets::LoadJson(foodCustomerOrders[i].key);
                // The first template with a given product id wins, as emplace keeps an existing
                // entry; one without a productID is filed under 0.
                for (const auto& c : doc.value("components", Engine::Json::array()))
                    if (c.value("type", "") == "OrderImageController" && c.contains("fields"))
                        orderPictures_.emplace(c["fields"].value("productID", 0), i);
            } catch (const std::exception& e) {
                Engine::LogError("CustomerController: order picture '" + foodCustomerOrders[i].key + "': " + e.what());
            }
        }
    }
    auto it = orderPictures_.find(productId);
    // Points into foodCustomerOrders, so it holds only while that list is unchanged; null means
    // the product has no picture.
    return it == orderPictures_.end() ? nullptr : &foodCustomerOrders[it->second];
}

Engine::Vector3 CustomerController::OrderPictureScale(const Engine::Prefab& picture) const {
    try {
        const Engine::Json& doc = Engine::Assets::LoadJson(picture.key);
        // Needs at least x and y, and a missing z counts as 1: [0.8, 0.8] gives 0.8, 0.8, 1.
        // Anything shorter falls through to full size.
        if (auto it = doc.find("scale"); it != doc.end() && it->is_array() && it->size() >= 2)
            return {(*it)[0].get<float>(), (*it)[1].get<float>(), it->size() > 2 ? (*it)[2].get<float>() : 1.0f};
    } catch (const std::exception&) {
        // Already logged when the template was looked up.
    }
    return {1, 1, 1};
}

void CustomerController::SetSkeleton(Customer* customer) {
    if (!customer || customerSkeletons.empty()) return;
    const int n = static_cast<int>(customerSkeletons.size());
    std::vector<int> free;
    // Collects the looks nobody wears: with 5 looks and 0 and 2 worn, the choice is among 1, 3 and
    // 4.
    for (int i = 0; i < n; ++i)
        if (std::find(_listCustomerId.begin(), _listCustomerId.end(), i) == _listCustomerId.end()) free.push_back(i);
    // Every look worn: one is worn twice rather than waiting for a free one forever.
    const int index = free.empty()
                          ? Engine::Random::Range(0, n)
                          : free[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(free.size())))];
    // Added even when the look is already worn, so a look worn twice is listed twice and
    // RemoveCustomer frees one wearing at a time.
    _listCustomerId.push_back(index);
    customer->idCustomer = index;
    customer->SetSkeleton(customerSkeletons[static_cast<std::size_t>(index)]);
}

void CustomerController::UpdateCustomerAmount() {
    GameplayController* level = Level();
    if (!level) return;
    // Moves one customer from those to come to those present, leaving their sum unchanged: 2 and 5
    // become 3 and 4.
    ++level->CurrentCustomer;
    --level->CurrentCustomerLeft;
    GameplayDataHandle* data = Data();
    // The last customer of a Customer mission has just come in, so the restaurant closes to new
    // ones while those inside are still served.
    if (data && data->EMissionTier1 == EMission::Customer && level->CurrentCustomerLeft == 0)
        if (GameplayUI* ui = level->GameplayUI()) ui->CloseRestaurant();
}

void CustomerController::DecreaseCustomer() {
    GameplayController* level = Level();
    if (!level) return;
    --level->CurrentCustomer;
    GameplayDataHandle* data = Data();
    if (data && data->EMissionTier1 == EMission::Customer)
        if (GameplayUI* ui = level->GameplayUI())
            ui->UpdateMissionValue(level->CurrentCustomer + level->CurrentCustomerLeft);
}

void CustomerController::ClearPosition(Int2Serialize stand) {
    for (auto& s : CustomerStands)
        if (s.key == stand.key) {
            s.value = 0;
            return;
        }
}

void CustomerController::RemoveCustomer(Customer* customer) {
    if (!customer) return;
    if (auto it = std::find(_listCustomerId.begin(), _listCustomerId.end(), customer->idCustomer);
        it != _listCustomerId.end())
        _listCustomerId.erase(it);
    // Must come before CustomerOut, which does nothing while the list still holds a customer;
    // otherwise the last one out could not end the level.
    ListTotalCustomer.Remove(customer);
    CustomerOut();
    DestroyCustomer(customer);
}

void CustomerController::CustomerOut() {
    GameplayController* level = Level();
    GameplayDataHandle* data = Data();
    // The level waits for its last customer: a Time mission whose clock has run out ends only once
    // everyone has walked out.
    if (!level || !data || ListTotalCustomer.Count() > 0) return;
    if (data->EMissionTier1 == EMission::Time) {
        Timer* timer = level->CurrentTime();
        if (timer && timer->GetRemainTime() <= 0) level->EndGame(EMission::Time);
    } else if (data->EMissionTier1 == EMission::Customer) {
        if (level->CurrentCustomerLeft <= 0) level->EndGame(EMission::Customer);
    }
}

void CustomerController::DestroyCustomer(Customer* customer) {
    if (!customer || customer->IsDestroyed()) return;
    Pool::Despawn(&customer->transform());
}

void CustomerController::CustomerLeaveSubmission(Engine::Vector3 worldPosition) {
    GameplayDataHandle* data = Data();
    if (!data) return;
    const auto kind = data->MissionTier3Kind();
    if (kind != EMission::Leave && kind != EMission::Bonus) return;
    // Held as a Ref because the tutorial receives the callback and may run it later, when the
    // level could be gone.
    Engine::Ref<GameplayController> level = Level();
    auto end = [level] {
        if (GameplayController* l = level.Get()) l->EndGame(EMission::Leave);
    };
    TutorialController* tutorial = FindService<TutorialController>();
    if (tutorial) tutorial->CheckShowTutorialLoseAngry(worldPosition, end);
    else end();
}

void CustomerController::CleanUp() {
    // Goes straight to the pool and not through RemoveCustomer, so this loop does not itself check
    // for the end of the level.
    for (Customer* c : ListTotalCustomer.Alive()) DestroyCustomer(c);
}

Engine::Vector3 CustomerController::StandLocalPosition(int standNumber) const {
    const std::size_t i = static_cast<std::size_t>(standNumber - 1);
    // Stands count from 1, so stand 1 reads entry 0. A number outside the list or an empty entry
    // gives the zero vector.
    if (standNumber < 1 || i >= customerDestination.size() || !customerDestination[i]) return {};
    Engine::Vector3 world = customerDestination[i]->transform().position();
    // Customers are placed under the container, so the marker's world position is turned into the
    // container's local space.
    if (Engine::GameObject* container = customerContainer.Get())
        return container->transform().InverseTransformPoint(world);
    return world;
}

ENGINE_COMPONENT(CustomerController)
