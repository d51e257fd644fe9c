/*
 * Runs a pooled customer from walking in to walking out. Initialized resets the object and starts
 * WalkIn, which ends in Stand; Stand takes the order and starts PatienceTick in the same routine
 * slot, _disposable. ReceivedFood takes an item off FoodOrder at once, but ReceivedFoodComplete
 * and ReSortOrder follow after a timer and an animation, and OrdersLeft falls only then.
 * PatienceStep reacts to spent patience or to no OrdersLeft by calling Leave, which frees the
 * stand and starts the payment. TransitionCustomer does the walking and has to come after Leave.
 */
#include "level/Customer.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/gamedata/StringIntSerialize.h"
#include "data/userdata/Country.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Time.h"
#include "engine/render/PlayLog.h"
#include "engine/rx/Disposable.h"
#include "engine/task/Routines.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/assets/Pool.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/timer/Timer.h"
#include "foundation/tween/SequenceExtension.h"
#include "foundation/utility/TraverseExtension.h"
#include "kitchen/food/FoodProduct.h"
#include "level/BoosterController.h"
#include "level/CoinProfitAnimationController.h"
#include "level/ComboControl.h"
#include "level/CustomerAnimationController.h"
#include "level/CustomerController.h"
#include "level/CustomerTip.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "level/GameplayUI.h"

namespace GD = Panterra::GameData;
using Brasswick::Panterra::Core::Food::FoodProduct;
using GD::ESequenceType;
using Panterra::Controller::EGameplayState;
using Panterra::Controller::GameplayController;
using Panterra::Utility::SequenceExtension;
using VeloraModule::Timer::Timer;
using VeloraModule::Utility::TraverseExtension;

// One serve in progress: the timer that delays ReceivedFoodComplete and the subscription to its
// end. Serves can overlap, so each has its own; destroying it drops the subscription.
struct Customer::HandOver {
    Timer timer;
    Engine::CompositeDisposable subscriptions;
    ~HandOver() { subscriptions.Dispose(); }
};

namespace {
GD::GameplayDataHandle* Data() { return FindService<GD::GameplayDataHandle>(); }

void PlaySound(const VeloraModule::Sound::AudioStructSe& audio) {
    if (auto* sound = FindService<VeloraModule::Sound::SoundManager>())
        sound->PlaySoundEffect(std::string(Engine::EnumName(audio.name)), audio.volume, audio.timeDelay);
}

// Without level data the mission counts as Coin, so callers need no null check of their own.
GD::EMission MainMission() {
    GD::GameplayDataHandle* data = Data();
    return data ? data->EMissionTier2 : GD::EMission::Coin;
}

// Where a payment flies: the display's second mission icon.
Engine::Transform* MissionIcon(GameplayUI* ui) {
    if (!ui || ui->missionsImageObject.size() < 2 || !ui->missionsImageObject[1]) return nullptr;
    return &ui->missionsImageObject[1]->transform();
}
Engine::Transform* PaymentParent(GameplayUI* ui) {
    return ui && ui->paymentContainer ? &ui->paymentContainer->transform() : nullptr;
}
}  // namespace

// Defined here, where HandOver is a complete type, because the members that own hand-overs need
// its destructor.
Customer::Customer() = default;
Customer::~Customer() = default;

void Customer::Awake() {
    _customerAnimationController = GetComponent<CustomerAnimationController>();
    _directionCome = Engine::Random::Range(0, 2) == 1 ? EDirection::Right : EDirection::Left;
    Engine::Ref<Customer> self = this;
    onOrder = [self] {
        if (self) self->RegisterOrder(ECustomerRegisterFoodMode::Auto);
    };
}

void Customer::OnEnable() { _isEnable = true; }

void Customer::OnDisable() {
    _isEnable = false;
    _isMoveOut = false;
}

// The timer callbacks hold a plain this pointer, so their subscriptions have to end with the
// customer.
void Customer::OnDestroy() {
    handOvers_.clear();
    retired_.clear();
}

CustomerController* Customer::Spawner() {
    if (!_customerController) {
        _customerController = FindCache<CustomerController>();
    }
    return _customerController.Get();
}

GameplayController* Customer::Level() {
    if (!Controller) {
        Controller = FindCache<GameplayController>();
    }
    return Controller.Get();
}

// A level that cannot be found counts as running, not as paused.
bool Customer::LevelPaused() {
    GameplayController* level = Level();
    return level && level->GameState == EGameplayState::NotPlaying;
}

CustomerAnimationController* Customer::Animation() {
    if (!_customerAnimationController) _customerAnimationController = GetComponent<CustomerAnimationController>();
    return _customerAnimationController.Get();
}

void Customer::AddSequence(const Engine::SequenceRef& s) {
    if (GameplayController* level = Level()) level->ListSequence.Add(s);
}
void Customer::RemoveSequence(const Engine::SequenceRef& s) {
    if (GameplayController* level = Level()) level->ListSequence.Remove(s);
}

// The children are copied to a list first, because despawning may change the parent's child list
// while it is being walked.
void Customer::DespawnChildren(Engine::GameObject* parent) {
    if (!parent) return;
    std::vector<Engine::Transform*> children;
    for (auto& c : parent->children())
        if (!c->IsDestroyed()) children.push_back(&c->transform());
    for (Engine::Transform* t : children) Pool::Despawn(t);
}

// Brings a reused object back to its state before any order. CustomerID and
// customerRegisterFoodType are not touched, so they can be set before the reset and still hold
// after it.
void Customer::ResetToDefault() {
    totalWaitTime = 0;
    customerState = ECustomerState::NONE;
    _directionCome = Engine::Random::Range(0, 2) == 1 ? EDirection::Right : EDirection::Left;
    Engine::Ref<Customer> self = this;
    const ECustomerRegisterFoodMode mode = customerRegisterFoodType;
    // The mode is captured by value: a later change of customerRegisterFoodType does not affect
    // this order until the next reset.
    onOrder = [self, mode] {
        if (self) self->RegisterOrder(mode);
    };
    _totalPay = 0;
    _tips = 0;
    _isLike = _isAngryByTimerMission = isOrdered = IsAffectedByLollipop = isReceivingFood = _isMoveOut = false;
    infinityStand_ = tickEnded_ = false;
    barSprite_ = -1;
    if (OrderPanel) OrderPanel->SetActive(false);
    Engine::Routines::Stop(_disposable);
    Engine::Routines::Stop(walkOut_);
    // Hand-overs of an earlier life of this pooled object end with it.
    for (auto& h : handOvers_) retired_.push_back(std::move(h));
    // The old hand-overs stay allocated in retired_ until the next serve or destruction, but with
    // their subscriptions disposed they can no longer strike off or pay for an item of the new
    // order.
    handOvers_.clear();
    for (auto& h : retired_) h->subscriptions.Dispose();
    DespawnChildren(orderContainer.Get());
    DespawnChildren(sticksContainer.Get());
    if (fillTimeCounter) DespawnChildren(&fillTimeCounter->gameObject());
    _likeObject = nullptr;
    foodOrderPictures.clear();
    stickMarks.clear();
    FoodOrder.clear();
    OrdersLeft = 0;
}

// Does nothing unless a customer controller is registered. The reset comes first, since the steps
// below fill in the values it clears.
void Customer::Initialized(GD::Int2Serialize stand) {
    if (!ServiceLocator::Instance().ContainsCache<CustomerController>()) return;
    ResetToDefault();
    // The references may date from an earlier level, so both are dropped and looked up again.
    _customerController = nullptr;
    Controller = nullptr;
    CustomerController* spawner = Spawner();
    if (!spawner) return;
    Level();
    boosterController = FindService<BoosterController>();
    StandPosition = stand;
    // Patience starts full: both the limit and the time left take the level's order time.
    if (GD::GameplayDataHandle* data = Data()) totalWaitTime = _waitTimeLeft = data->LevelMission.orderTimePool;
    if (!spawner->ListTotalCustomer.Contains(this)) spawner->ListTotalCustomer.Add(this);

    if (CustomerAnimationController* anim = Animation()) anim->PlayWalkHappy();
    Engine::Vector3 start{0, 0, 0};
    // The walk starts at a side edge of the container, with the direction's number as the sign. A
    // container 1000 wide and a direction of 1 give x = 500. The height is that of the stand, so
    // only x changes on the way.
    if (Engine::GameObject* container = spawner->customerContainer.Get())
        if (auto* rect = container->GetComponent<Engine::RectTransform>())
            start.x = rect->size().x * static_cast<float>(static_cast<int>(_directionCome)) * 0.5f;
    start.y = spawner->StandLocalPosition(stand.key).y;
    transform().localPosition = start;
    customerState = ECustomerState::GoToPosition;
    StartTick(WalkIn());
}

// WalkIn waits for a frame before its first step, so the position set here is where the walk
// begins, not the edge of the container.
void Customer::Initialized(GD::Int2Serialize stand, Engine::Vector3 localPosition) {
    Initialized(stand);
    transform().localPosition = localPosition;
}

// The mode has to be stored before the call below, because ResetToDefault builds onOrder from it.
void Customer::Initialized(GD::Int2Serialize stand, ECustomerRegisterFoodMode mode, int customerId) {
    customerRegisterFoodType = mode;
    CustomerID = customerId;
    Initialized(stand);
}

// Walking in and waiting share one slot, so starting one ends the other. On an inactive object the
// old routine is still stopped, but the new one is not started.
void Customer::StartTick(Engine::Task<> routine) {
    Engine::Routines::Stop(_disposable);
    if (!gameObject().activeInHierarchy()) return;
    _disposable = Engine::Routines::Run(std::move(routine), this);
}

// Moves the customer towards the stand frame by frame. It ends by standing, by leaving when no
// patience is left, or when no customer controller can be found.
Engine::Task<> Customer::WalkIn() {
    for (;;) {
        co_await Engine::NextFrame();
        if (LevelPaused() || IsAffectedByLollipop) continue;
        if (_waitTimeLeft <= 0) {
            Leave();
            TransitionCustomer();
            co_return;
        }
        CustomerController* spawner = Spawner();
        if (!spawner) co_return;
        // The target is read anew in each step, so a stand that moves during the walk is still
        // met.
        const Engine::Vector3 target = spawner->StandLocalPosition(StandPosition.key);
        Engine::Vector3& p = transform().localPosition;
        const float step = Engine::Time::deltaTime * kWalkSpeed;
        const bool fromRight = _directionCome == EDirection::Right;
        p.x += fromRight ? -step : step;
        // A step may pass the stand, so x is set to it exactly. Coming from the right at x = 103
        // with a target of 100, a step of 5 gives 98, which is past the target and becomes 100.
        if (fromRight ? p.x <= target.x : p.x >= target.x) {
            p.x = target.x;
            p.z = 0;
            Stand();
            co_return;
        }
    }
}

// The animation state is fetched after Initialize, which rebuilds it for the new skeleton; a
// pointer taken earlier would belong to the old one.
void Customer::SetSkeleton(const std::string& skeletonDataAsset) {
    auto* skeleton = GetComponent<Engine::SkeletonAnimation>();
    if (!skeleton) return;
    skeleton->ClearState();
    skeleton->SetSkeletonDataAsset(skeletonDataAsset);
    skeleton->Initialize(true);
    skeleton->timeScale = 1;
    if (auto* state = skeleton->GetAnimationState()) state->SetAnimation(0, "idle", false);
}

// The order is taken before the panel is shown, so the panel opens with its pictures in place.
// PatienceTick starts last, because its first step reads OrdersLeft and would take an unfilled
// order for a finished one.
void Customer::Stand() {
    Engine::Routines::Stop(_disposable);
    customerState = ECustomerState::Standing;
    Engine::PlayLog::Write("customer-standing", {{"customer", CustomerID}, {"stand", StandPosition.key}});
    Order();
    GD::GameplayDataHandle* data = Data();
    if (data && data->restaurant == GD::ERestaurant::PatisserieTruck && OrderPanel)
        OrderPanel->transform().localPosition = orderPanelPosition;
    if (OrderPanel) OrderPanel->SetActive(true);
    transform().localScale = {1, 1, 1};
    // The check keeps the customer in the list once even if Stand runs again.
    if (CustomerController* spawner = Spawner(); spawner && !spawner->ListStandingCustomer.Contains(this))
        spawner->ListStandingCustomer.Add(this);
    // Decided once per stand, so the user data is not searched in each frame.
    infinityStand_ = IsInfinityStand();
    tickEnded_ = false;
    StartTick(PatienceTick());
}

// Takes the order once per life of the object; isOrdered blocks a second call until the next
// reset.
void Customer::Order() {
    if (isOrdered) return;
    if (IsMissionLike()) {
        if (fillTimeCounter && !iconLikeTemplate.empty()) {
            float height = 0;
            if (auto* rect = fillTimeCounter->gameObject().GetComponent<Engine::RectTransform>())
                height = rect->size().y;
            // The icon hangs just under the middle of the bar by about half its height: a bar 100
            // high puts it at y = -51, at half size.
            Engine::Transform* like = Pool::Spawn(iconLikeTemplate, &fillTimeCounter->transform(),
                                                  {0, -0.51f * height, 0}, {0.5f, 0.5f, 0.5f});
            _likeObject = like ? &like->gameObject() : nullptr;
        }
        _isLike = true;
    } else if (_likeObject) {
        Pool::Despawn(&_likeObject->transform());
        _likeObject = nullptr;
    }
    PlaySound(audioOrder);
    // Fills FoodOrder and OrdersLeft through RegisterOrder; the pictures below are built from that
    // result.
    if (onOrder) onOrder();

    for (auto& p : foodOrderPictures)
        if (p) Pool::Despawn(&p->transform());
    foodOrderPictures.clear();
    CustomerController* spawner = Spawner();
    const int n = static_cast<int>(FoodOrder.size());
    std::string ids;
    for (int i = 0; i < n; ++i) {
        const GD::ProductData& product = FoodOrder[static_cast<std::size_t>(i)];
        ids += (i ? "\n" : "") + std::to_string(product.id);
        std::string chain;
        for (const auto& food : product.staticChain) chain += (chain.empty() ? "" : ",") + food;
        Engine::PlayLog::Write(
            "order", {{"customer", CustomerID}, {"product", product.id}, {"type", product.type}, {"chain", chain}});
        const Engine::Prefab* picture = spawner ? spawner->OrderPictureTemplate(product.id) : nullptr;
        Engine::Transform* t = nullptr;
        if (!picture) {
            Engine::LogError(fmt::format("Customer '{}': no order picture for product {}", name(), product.id));
        } else {
            t = Pool::Spawn(*picture, orderContainer ? &orderContainer->transform() : &transform(), {0, 0, 0},
                            spawner->OrderPictureScale(*picture));
        }
        // The list stays parallel to the order even without a picture.
        foodOrderPictures.emplace_back(t ? &t->gameObject() : nullptr);
        if (t) SortOrders(n, i, &t->gameObject());
    }
    isOrdered = true;
    if (debug_test) debug_test->SetText(ids);
}

// Chooses the products and sets OrdersLeft to their number. A mode other than Designed and Auto
// changes nothing, so after a reset the order stays empty and PatienceStep lets the customer
// leave.
void Customer::RegisterOrder(ECustomerRegisterFoodMode mode) {
    GD::GameplayDataHandle* data = Data();
    if (!data) return;
    if (mode == ECustomerRegisterFoodMode::Designed) {
        int tier = 0;
        const int restaurantId = static_cast<int>(data->restaurant);
        for (auto& r : UserDatabaseController::UserCountryRestaurantData()) {
            if (r.id != restaurantId) continue;
            for (auto& l : r.levels)
                if (l.id == data->LevelData.level) {
                    // A shift level takes its tier from the ticket state less 3, so a state of 4
                    // gives tier 1; another level takes its stars. A level with no record keeps
                    // tier 0.
                    tier = l.isShift ? data->LevelData.GetStateContainTicket() - 3 : l.star;
                    break;
                }
            break;
        }
        FoodOrder = data->SelectProductOrderByDesigned(CustomerID, data->LevelData.level, tier);
    } else if (mode == ECustomerRegisterFoodMode::Auto) {
        FoodOrder = data->SelectProductOrder();
    } else {
        return;
    }
    OrdersLeft = static_cast<int>(FoodOrder.size());
}

// Spreads one to three pictures around the middle, the first on top: two sit at 40 and -40, three
// at 70, 0 and -70. With more than three a picture keeps the position it has.
void Customer::SortOrders(int count, int index, Engine::GameObject* picture) {
    if (!picture) return;
    float y = 0;
    switch (count) {
        case 1: y = 0; break;
        case 2: y = index == 0 ? 40.0f : -40.0f; break;
        case 3: y = index == 0 ? 70.0f : index == 1 ? 0.0f : -70.0f; break;
        default: return;
    }
    picture->transform().localPosition = {-10, y, 0};
}

// Adds or, with a negative value, takes away patience, within zero and the full time. With 28 of
// 30 seconds left, adding 5 gives 30, not 33.
void Customer::UpdateWaitTime(float seconds) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    _waitTimeLeft = std::clamp(_waitTimeLeft + seconds, 0.0f, std::max(totalWaitTime, 0.0f));
}

// The end is checked after the step, because the step itself may leave or set tickEnded_.
Engine::Task<> Customer::PatienceTick() {
    for (;;) {
        co_await Engine::NextFrame();
        PatienceStep();
        if (customerState == ECustomerState::Leave || tickEnded_) co_return;
    }
}

void Customer::SetBarColor(int r, int g, int b) {
    if (fillTimeCounter) fillTimeCounter->color = {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// Sets the fill of the bar and picks its sprite by the share of time left. 9 of 30 seconds is 0.3,
// which lies between 0.2 and 0.4 and gives sprite 1. A share above 1 sets the fill but keeps the
// sprite.
void Customer::ChangeTimeSliderColor(float timeLeft) {
    if (!fillTimeCounter || totalWaitTime <= 0) return;
    const float ratio = timeLeft / totalWaitTime;
    fillTimeCounter->fillAmount = ratio;
    int sprite = -1;
    if (ratio > 0.4f && ratio <= 1) sprite = 0;
    else if (ratio > 0.2f && ratio <= 0.4f) sprite = 1;
    else if (ratio <= 0.2f) sprite = 2;
    if (sprite < 0 || sprite == barSprite_) return;
    // Remembered so that the sprite is assigned only when the band changes, not in each frame.
    barSprite_ = sprite;
    if (static_cast<std::size_t>(sprite) < fillTimeCounterSprites.size())
        fillTimeCounter->sprite = fillTimeCounterSprites[static_cast<std::size_t>(sprite)];
}

// The like is lost below half patience and won back when a recovery lifts the time to half or
// more. Of 30 seconds, 14.9 hides the icon and 15 shows it again. It returns only while items are
// still to be served.
void Customer::UpdateLikeStatus(float timeLeft) {
    if (!IsMissionLike() || !gameObject().activeInHierarchy()) return;
    if (timeLeft < totalWaitTime / 2) {
        if (_likeObject && _likeObject->activeSelf()) {
            _likeObject->SetActive(false);
            _isLike = false;
        }
    } else if (!FoodOrder.empty() && _likeObject && !_likeObject->activeSelf()) {
        _likeObject->SetActive(true);
        _isLike = true;
    }
}

// One frame of waiting. During a hand-over it returns at once, so patience stands still and the
// customer cannot leave before the item is settled. The time is read once at the top and lowered
// at the end, so a time that reaches zero is acted on in the next step.
void Customer::PatienceStep() {
    if (isReceivingFood || !gameObject().activeInHierarchy() || customerState == ECustomerState::Leave) return;
    const float left = _waitTimeLeft;
    ChangeTimeSliderColor(left);
    UpdateLikeStatus(left);
    CustomerAnimationController* anim = Animation();
    if (IsAffectedByLollipop && anim && !anim->IsPlaying(AnimationName::happy)) {
        SetBarColor(117, 209, 43);
        anim->PlayHappy(true);
    }
    // With 30 seconds in all, the bar is red and the customer angry from 6 seconds down, yellow
    // and sad from 15 down, and green above that.
    if (left <= totalWaitTime / 5) {
        SetBarColor(255, 14, 0);
        if (anim) anim->PlayLoopAngryAndSad();
    } else if (left <= totalWaitTime / 2) {
        SetBarColor(255, 231, 66);
        if (anim) anim->PlaySad();
    } else {
        SetBarColor(117, 209, 43);
        if (anim) anim->PlayLoopOrderAndIdle();
    }
    // Patience is spent. infinityStand_ or a cleared IsCanLeave keeps the customer standing at
    // zero.
    if (left <= 0 && !infinityStand_ && IsCanLeave) {
        GD::GameplayDataHandle* data = Data();
        const auto sub = data ? data->MissionTier3Kind() : std::nullopt;
        if (sub == GD::EMission::Leave || sub == GD::EMission::Bonus) {
            if (!FoodOrder.empty() && !_isAngryByTimerMission) {
                // In a Leave or Bonus sub-mission the controller is told where the customer
                // stands, and the tick ends without calling Leave: the state stays Standing and
                // the stand is still taken.
                if (CustomerController* spawner = Spawner()) spawner->CustomerLeaveSubmission(transform().position());
                tickEnded_ = true;
                return;
            }
        } else {
            Leave();
            TransitionCustomer();
            return;
        }
    }
    // OrdersLeft is tested rather than FoodOrder, which is already empty while the last item is
    // being struck off. Leave does not move the customer; the walk after a full order comes
    // through WalkOutAfterLeaving.
    if (OrdersLeft <= 0) {
        Leave();
        return;
    }
    // A pause or the lollipop stops only the countdown; the bar and the animations above are still
    // updated.
    if (!LevelPaused() && !IsAffectedByLollipop) UpdateWaitTime(-Engine::Time::deltaTime);
}

// True for levels 1 to 3 of that country while they have no star yet, so a customer there does not
// leave for lack of patience.
bool Customer::IsInfinityStand() const {
    if (UserDatabaseController::UserAssetCurrentCountry() != "NewYork") return false;
    GD::GameplayDataHandle* data = Data();
    if (!data) return false;
    const int level = data->LevelData.level;
    if (level < 1 || level > 3) return false;
    const int restaurantId = static_cast<int>(data->restaurant);
    for (auto& r : UserDatabaseController::UserCountryRestaurantData()) {
        if (r.id != restaurantId) continue;
        for (auto& l : r.levels)
            if (l.id == level) return l.star <= 0;
        break;
    }
    // No record of the restaurant or the level means that it has not been played, which counts the
    // same as no star.
    return true;
}

bool Customer::IsMissionLike() const { return MainMission() == GD::EMission::Like; }

// Ends the customer's business at the stand, once: the state is set before the work, so a second
// call returns at the top. An empty FoodOrder means that everything was served, and only then does
// the Dish or Coin mission pay.
void Customer::Leave() {
    if (customerState == ECustomerState::Leave) return;
    Engine::Routines::Stop(_disposable);
    customerState = ECustomerState::Leave;
    CustomerController* spawner = Spawner();
    if (spawner) {
        // The stand is freed and the customer counted out before SpawnCustomer is called at the
        // end, so the next customer can take this place.
        spawner->ClearPosition(StandPosition);
        spawner->DecreaseCustomer();
        spawner->ListStandingCustomer.Remove(this);
    }
    const bool complete = FoodOrder.empty();
    switch (MainMission()) {
        case GD::EMission::Dish:
            if (complete)
                if (GameplayController* level = Level()) level->UpdateCoin(_totalPay);
            if (OrderPanel) OrderPanel->SetActive(false);
            break;
        case GD::EMission::Like:
            if (OrderPanel) OrderPanel->SetActive(false);
            break;
        case GD::EMission::Coin:
            if (OrderPanel) OrderPanel->SetActive(false);
            if (complete && _totalPay > 0 && spawner) {
                // Stands are numbered from 1 and the markers from 0, so stand 3 uses marker 2. The
                // test for at least 1 below rules out the huge index that key 0 would give.
                const std::size_t i = static_cast<std::size_t>(StandPosition.key - 1);
                if (StandPosition.key >= 1 && i < spawner->customerDestination.size() &&
                    spawner->customerDestination[i])
                    CreatCoinPaymentObject(&spawner->customerDestination[i]->transform());
            }
            break;
        default: break;
    }
    if (spawner) spawner->SpawnCustomer();
}

// Sets the state itself, so a Leave called afterwards would return early and neither free the
// stand nor pay. Leave therefore has to run first.
void Customer::TransitionCustomer() {
    customerState = ECustomerState::Leave;
    Engine::Routines::Stop(_disposable);
    if (CustomerAnimationController* anim = Animation()) {
        // A full order or more than half the patience left makes a happy walk; an unfinished order
        // at half or less makes a sad one.
        if (FoodOrder.empty() || _waitTimeLeft > totalWaitTime / 2) anim->PlayWalkHappy();
        else anim->PlayWalkSad();
    }
    // Stands 1 and 2 are left to the left, higher numbers to the right, whichever side the
    // customer came from.
    _directionLeave = StandPosition.key <= 2 ? EDirection::Left : EDirection::Right;
    // A second routine would move the customer twice in each frame, so one already on the way out
    // is not started again.
    if (_isMoveOut || !gameObject().activeInHierarchy()) return;
    _isMoveOut = true;
    walkOut_ = Engine::Routines::Run(WalkOut(), this);
}

// Has no target: it goes on until OnDisable or ResetToDefault clears _isMoveOut or the routine is
// stopped. While the level is paused the customer stands still.
Engine::Task<> Customer::WalkOut() {
    while (_isMoveOut) {
        co_await Engine::NextFrame();
        if (LevelPaused()) continue;
        transform().localPosition.x +=
            static_cast<float>(static_cast<int>(_directionLeave)) * Engine::Time::deltaTime * kWalkSpeed;
    }
}

// Can be called before Leave has run, for instance while the last item is still being struck off.
// The walk then waits for the state to change, so the stand is freed and the payment started
// first.
void Customer::WalkOutAfterLeaving() {
    if (customerState == ECustomerState::Leave) {
        TransitionCustomer();
        return;
    }
    if (gameObject().activeInHierarchy()) Engine::Routines::Run(WalkOutWhenLeft(), this);
}

Engine::Task<> Customer::WalkOutWhenLeft() {
    while (customerState != ECustomerState::Leave) co_await Engine::NextFrame();
    TransitionCustomer();
}

// Only shows the effect; the time left is not changed here. The next patience step picks the bar
// colour again from that time.
void Customer::UseCupcake() {
    SetBarColor(117, 209, 43);
    if (CustomerAnimationController* anim = Animation()) anim->PlayHappy(false);
}

// Puts the time one second below half: of 30 seconds, 14 are left, so the next step shows the sad
// look. The like is taken away at once rather than in that step.
void Customer::SetWaitTimeLeftToSad() {
    _waitTimeLeft = totalWaitTime / 2 - 1;
    if (_likeObject) {
        _likeObject->SetActive(false);
        _isLike = false;
    }
}

// ---- serving ------------------------------------------------------------------------------------

int Customer::IndexOfProductOrder(const GD::ProductData& item) const {
    // With the same product ordered twice the first one is returned, so equal items are served
    // from the top down.
    for (std::size_t i = 0; i < FoodOrder.size(); ++i)
        if (FoodOrder[i] == item) return static_cast<int>(i);
    return -1;
}

// Starts the serving of one item. The order, the combo and a dish token are dealt with at once;
// recovery, payment and the tick mark wait for the hand-over timer. A wrong index is logged and
// changes nothing.
void Customer::ReceivedFood(int index, FoodProduct* product, Engine::Transform* position) {
    if (index < 0 || static_cast<std::size_t>(index) >= FoodOrder.size()) {
        Engine::LogError(
            fmt::format("Customer '{}': no order item {} to serve (order holds {})", name(), index, FoodOrder.size()));
        return;
    }
    // Hand-overs that finished earlier are destroyed here, when their own callbacks have returned.
    retired_.clear();
    isReceivingFood = true;
    Engine::PlayLog::Write("serve", {{"customer", CustomerID},
                                     {"product", FoodOrder[static_cast<std::size_t>(index)].id},
                                     {"left", static_cast<int>(FoodOrder.size()) - 1}});
    FoodOrder.erase(FoodOrder.begin() + index);
    GD::GameplayDataHandle* data = Data();
    const float recovery = data ? data->LevelMission.orderTimeRecovery : 0;
    // Looks ahead to the recovery, which is added only in ReceivedFoodComplete. Of 30 seconds with
    // 12 left and a recovery of 5, the value is 17, so the like icon comes back now and not after
    // the hand-over.
    if (!FoodOrder.empty()) UpdateLikeStatus(_waitTimeLeft + recovery);
    if (FoodOrder.empty() && _isLike) ScaleLikeObject();
    CustomerAnimationController* anim = Animation();
    if (FoodOrder.empty()) {
        PlaySound(audioFinishOrder);
        if (anim) anim->PlayFinish();
    } else if (anim) {
        anim->PlayHappy(false);
    }

    Engine::Ref<Engine::GameObject> picture;
    // Taken out at the same index as the order item, so both lists stay parallel. The picture
    // itself stays on screen until ReSortOrder despawns it.
    if (static_cast<std::size_t>(index) < foodOrderPictures.size()) {
        picture = foodOrderPictures[static_cast<std::size_t>(index)];
        foodOrderPictures.erase(foodOrderPictures.begin() + index);
    }

    GameplayController* level = Level();
    if (ComboControl* combo = level ? level->comboControl.Get() : nullptr) {
        Engine::Ref<ComboControl> comboRef = combo;
        Engine::Ref<GameplayController> levelRef = level;
        // The step is read inside the action, which runs after the meter has moved, so the coin
        // and the badge match the new step. The references let the action end quietly if the meter
        // or the level is gone by then.
        combo->IncreaseCombo([comboRef, levelRef, picture] {
            ComboControl* c = comboRef.Get();
            if (!c) return;
            const ECombo step = c->CurrentCombo;
            const int coin = ComboControl::ComboCoin(step);
            if (coin <= 0) return;
            if (GameplayController* l = levelRef.Get()) l->UpdateComboCoin(coin);
            c->CreatDishCombo(picture.Get(), step);
        });
    }
    if (MainMission() == GD::EMission::Dish) CreatDishPaymentObject(position);

    // Held by pointer, so the addresses of the timer and of the hand-over stay valid when the list
    // grows or shrinks during overlapping serves.
    handOvers_.push_back(std::make_unique<HandOver>());
    HandOver* handOver = handOvers_.back().get();
    Timer* timer = &handOver->timer;
    timer->Start(kHandOverTime);
    if (level) level->ListTimer.Add(Engine::Ref<Timer>::FromOwner(timer, this));
    Engine::Ref<FoodProduct> productRef = product;
    timer->FinishedAsObservable()
        .Subscribe([this, handOver, picture, productRef](Engine::Unit) {
            auto it = std::find_if(handOvers_.begin(), handOvers_.end(),
                                   [handOver](const auto& h) { return h.get() == handOver; });
            if (it == handOvers_.end()) return;
            handOver->timer.Stop();
            if (GameplayController* l = Level()) l->ListTimer.Remove(&handOver->timer);
            // Moved to retired_ instead of being destroyed, because this callback is still running
            // from the timer and the subscription that the hand-over owns.
            retired_.push_back(std::move(*it));
            handOvers_.erase(it);
            ReceivedFoodComplete(picture.Get(), productRef.Get());
        })
        .AddTo(handOver->subscriptions);
}

// Second half of a serve, after the timer. The picture shrinks while a tick mark grows at the same
// place. Payment runs in this same call, so _totalPay includes the item before PatienceStep can
// see that OrdersLeft has reached zero.
void Customer::ReceivedFoodComplete(Engine::GameObject* picture, FoodProduct* product) {
    isReceivingFood = false;
    Engine::GameObject* tick = CreatStick(picture ? picture->transform().localPosition : Engine::Vector3{});
    Engine::Ref<Customer> self = this;
    Engine::Ref<Engine::GameObject> pictureRef = picture, tickRef = tick;
    if (picture) {
        Engine::SequenceRef s =
            SequenceExtension::CreateSequence(&picture->transform(), {0, 0, 0}, kStrikeOffTime, 2, 0.5f, 1,
                                              Engine::Ease::InOutQuad, ESequenceType::Scale);
        if (Engine::Sequence* q = s.Get()) {
            AddSequence(s);
            q->OnComplete([self, s] {
                if (self) self->RemoveSequence(s);
            });
        }
    }
    // ReSortOrder has to run exactly once per item, either when the tick animation ends or
    // directly below; otherwise OrdersLeft would not match the order.
    bool resorts = false;
    if (tick) {
        Engine::SequenceRef s = SequenceExtension::CreateSequence(
            &tick->transform(), {1, 1, 0}, kStrikeOffTime, 2, 0.5f, 1, Engine::Ease::InOutQuad, ESequenceType::Scale);
        if (Engine::Sequence* q = s.Get()) {
            AddSequence(s);
            resorts = true;
            q->OnComplete([self, s, pictureRef, tickRef] {
                if (!self) return;
                self->RemoveSequence(s);
                self->ReSortOrder(pictureRef.Get(), tickRef.Get());
            });
        }
    }
    // Without a tick template the item is still struck off.
    if (!resorts) ReSortOrder(picture, tick);
    GD::GameplayDataHandle* data = Data();
    // Only an order with items still open gains time; the last item adds none.
    if (!FoodOrder.empty() && data) UpdateWaitTime(data->LevelMission.orderTimeRecovery);
    Payment(product);
}

// The mark starts at scale zero and is grown by the caller. Null means that there is no template,
// container or spawned object, and the caller strikes the item off without it.
Engine::GameObject* Customer::CreatStick(Engine::Vector3 localPosition) {
    if (stick.empty() || !sticksContainer) return nullptr;
    Engine::Transform* t = Pool::Spawn(stick, &sticksContainer->transform(), localPosition, {0, 0, 0});
    if (!t) return nullptr;
    stickMarks.emplace_back(&t->gameObject());
    return &t->gameObject();
}

// Counts the item as done before anything else, so the count is right even without pictures or a
// container.
void Customer::ReSortOrder(Engine::GameObject* picture, Engine::GameObject* tick) {
    --OrdersLeft;
    if (picture) Pool::Despawn(&picture->transform());
    if (tick) {
        Pool::Despawn(&tick->transform());
        std::erase_if(stickMarks, [tick](const auto& r) { return r.Get() == tick || !r; });
    }
    if (!orderContainer) return;
    // The pictures that remain close up: when the top one of three goes, those at 0 and -70 move
    // to 40 and -40.
    std::vector<Engine::GameObject*> remaining;
    for (auto& c : orderContainer->children())
        if (!c->IsDestroyed()) remaining.push_back(c.get());
    const int n = static_cast<int>(remaining.size());
    for (int i = 0; i < n; ++i) SortOrders(n, i, remaining[static_cast<std::size_t>(i)]);
}

// Adds the item's worth to the running totals; nothing is paid out here. Outside the Coin mission
// an item adds a fixed amount and no tip. In the Coin mission a product that no longer exists adds
// nothing.
void Customer::Payment(FoodProduct* product) {
    GameplayController* level = Level();
    if (MainMission() != GD::EMission::Coin) {
        if (level) _totalPay += level->CoinOfLikeDishMission;
        return;
    }
    if (!product) return;
    // Counts each food on the product, including those that earn no profit, because the tip
    // depends on the number alone.
    int foods = 0;
    for (auto& ref : product->ListFoodBaseAdded) {
        auto* food = ref.Get();
        if (!food) continue;
        ++foods;
        const std::string type(Engine::EnumName(food->foodType));
        if (!UserDatabaseController::UserAssetHasFood(type) || !food->FoodData) continue;
        int owned = 0;
        for (auto& f : UserDatabaseController::UserAssetFoods())
            if (f.key == type) owned = f.value;
        // Food levels count from 1 and the table from 0, so an owned level of 2 earns the profit
        // of entry 1.
        const auto& upgrade = food->FoodData->upgrade;
        // A level past the food's table earns nothing rather than reading outside it.
        if (owned >= 1 && static_cast<std::size_t>(owned) <= upgrade.size())
            _totalPay += upgrade[static_cast<std::size_t>(owned - 1)].profit;
    }
    // A product of a single food adds 1 to the tips, one of two or more adds 2, and an empty one
    // adds none.
    if (foods == 1) _tips += 1;
    else if (foods >= 2) _tips += 2;
}

// Drops a coin at the stand, then flies it to the mission icon. The tips are counted when the drop
// ends, the pay when the coin lands half a second later.
void Customer::CreatCoinPaymentObject(Engine::Transform* standMarker) {
    CustomerController* spawner = Spawner();
    GameplayController* level = Level();
    GameplayUI* ui = level ? level->GameplayUI() : nullptr;
    if (!spawner || spawner->profitObject.empty() || !standMarker) return;
    Engine::Transform* coin = Pool::Spawn(spawner->profitObject, PaymentParent(ui),
                                          TraverseExtension::TotalPositioEndNoChangeSelf(standMarker), {1, 1, 1});
    if (!coin) return;
    auto* drop = coin->gameObject().GetComponent<CoinProfitAnimationController>();
    // Copied now, because the customer may be reset for another visit before the coin arrives,
    // which would set both totals to zero.
    const int pay = _totalPay, tips = _tips;
    Engine::Ref<GameplayController> levelRef = level;
    Engine::Ref<Engine::GameObject> coinObject = &coin->gameObject();
    Engine::Ref<Customer> self = this;
    Engine::Ref<Engine::GameObject> marker = &standMarker->gameObject();
    auto arrived = [coinObject, levelRef, pay, tips, self, marker] {
        GameplayController* l = levelRef.Get();
        Engine::GameObject* c = coinObject.Get();
        if (!c) return;
        Engine::Transform* icon = l ? MissionIcon(l->GameplayUI()) : nullptr;
        // Without an icon the coin moves to its own position, so it stays in place for the same
        // time and the pay is still counted at the end.
        Engine::Vector3 to = icon ? icon->position() : c->transform().position();
        Engine::SequenceRef move = SequenceExtension::CreateSequence(&c->transform(), to, 0.5f, 2, 0.5f, 1,
                                                                     Engine::Ease::OutQuad, ESequenceType::Move);
        if (l) l->ListSequence.Add(move);
        if (Engine::Sequence* m = move.Get())
            m->OnComplete([coinObject, levelRef, pay, move] {
                if (Engine::GameObject* g = coinObject.Get()) Pool::Despawn(&g->transform());
                if (GameplayController* lv = levelRef.Get()) {
                    lv->UpdateCoin(pay);
                    lv->ListSequence.Remove(move);
                }
            });
        if (self && marker) self->CreatTipPanel(tips, &marker->transform());
        if (l) l->UpdateTips(tips);
    };
    if (drop) drop->PlayDropAnim(arrived);
    else arrived();  // a coin without its drop still pays
}

// Shows the tip amount: a punch, then a rise by 100 units, then back to the pool. It is display
// only, as UpdateTips counts the tips separately.
void Customer::CreatTipPanel(int tipValue, Engine::Transform* standMarker) {
    CustomerController* spawner = Spawner();
    GameplayController* level = Level();
    if (!spawner || spawner->tipObject.empty() || !standMarker) return;
    Engine::Transform* tip = Pool::Spawn(spawner->tipObject, PaymentParent(level ? level->GameplayUI() : nullptr),
                                         TraverseExtension::TotalPositioEndNoChangeSelf(standMarker), {1, 1, 1});
    if (!tip) return;
    if (auto* label = tip->gameObject().GetComponent<CustomerTip>()) label->SetValueText(tipValue);
    Engine::SequenceRef punch = SequenceExtension::CreateSequence(tip, {1, 1, 1}, 0.5f, 2, 0.5f, 1,
                                                                  Engine::Ease::InOutQuad, ESequenceType::PunchScale);
    Engine::Sequence* p = punch.Get();
    if (!p) return;
    AddSequence(punch);
    Engine::Ref<Engine::GameObject> tipObject = &tip->gameObject();
    Engine::Ref<GameplayController> levelRef = level;
    p->OnComplete([tipObject, levelRef, punch] {
        Engine::GameObject* g = tipObject.Get();
        if (!g) return;
        Engine::Vector3 up = g->transform().localPosition;
        up.y += 100;
        Engine::SequenceRef rise = SequenceExtension::CreateSequence(&g->transform(), up, 0.5f, 2, 0.5f, 1,
                                                                     Engine::Ease::OutQuad, ESequenceType::LocalMove);
        if (levelRef) levelRef->ListSequence.Add(rise);
        // Clears up after both animations. It also runs directly when the rise could not be
        // created, so the panel does not stay on screen.
        auto done = [tipObject, levelRef, punch, rise] {
            if (Engine::GameObject* t = tipObject.Get()) Pool::Despawn(&t->transform());
            if (GameplayController* l = levelRef.Get()) {
                l->ListSequence.Remove(punch);
                l->ListSequence.Remove(rise);
            }
        };
        if (Engine::Sequence* r = rise.Get()) r->OnComplete(done);
        else done();
    });
}

// Plays the end of a liked order: the icon punches for a second, then flies to the mission icon.
// The coins are added after the punch, the like when the flight ends.
void Customer::ScaleLikeObject() {
    Engine::GameObject* like = _likeObject.Get();
    GameplayController* level = Level();
    if (!like) return;
    // Takes the icon out of the patience bar, whose children ResetToDefault despawns, so that a
    // reset of the customer does not cut the flight short.
    like->transform().SetParent(PaymentParent(level ? level->GameplayUI() : nullptr), true);
    Engine::SequenceRef punch = SequenceExtension::CreateSequence(&like->transform(), {1, 1, 1}, 1.0f, 2, 0.5f, 1,
                                                                  Engine::Ease::InOutQuad, ESequenceType::PunchScale);
    Engine::Sequence* p = punch.Get();
    if (!p) return;
    AddSequence(punch);
    Engine::Ref<Customer> self = this;
    Engine::Ref<Engine::GameObject> likeRef = like;
    Engine::Ref<GameplayController> levelRef = level;
    Engine::Ref<Engine::GameObject> panel = OrderPanel;
    p->OnComplete([self, likeRef, levelRef, panel, punch] {
        GameplayController* l = levelRef.Get();
        if (l) l->UpdateCoin(l->CoinOfLikeDishMission);
        if (panel) panel->SetActive(false);
        Engine::GameObject* g = likeRef.Get();
        if (!g) return;
        Engine::Transform* icon = l ? MissionIcon(l->GameplayUI()) : nullptr;
        Engine::SequenceRef fly =
            SequenceExtension::CreateSequence(&g->transform(), icon ? icon->position() : g->transform().position(),
                                              0.5f, 2, 0.5f, 1, Engine::Ease::OutQuad, ESequenceType::Move);
        if (l) l->ListSequence.Add(fly);
        auto arrived = [self, likeRef, levelRef, punch, fly] {
            if (GameplayController* lv = levelRef.Get()) {
                lv->UpdateLike();
                lv->ListSequence.Remove(punch);
                lv->ListSequence.Remove(fly);
            }
            if (Engine::GameObject* i = likeRef.Get()) Pool::Despawn(&i->transform());
            // The customer may have been reset and given a new icon during the flight, so the
            // reference is cleared only if it still points to this one.
            if (self && self->_likeObject.Get() == likeRef.Get()) self->_likeObject = nullptr;
        };
        if (Engine::Sequence* f = fly.Get()) f->OnComplete(arrived);
        else arrived();
    });
}

// Sends a token from the tray to the mission icon for one served item. The dish is counted when
// the token arrives, not when it is served.
void Customer::CreatDishPaymentObject(Engine::Transform* tray) {
    GameplayController* level = Level();
    if (dishMissionTemplate.empty() || !tray) return;
    GameplayUI* ui = level ? level->GameplayUI() : nullptr;
    Engine::Transform* token = Pool::Spawn(dishMissionTemplate, PaymentParent(ui),
                                           TraverseExtension::TotalPositioEndNoChangeSelf(tray), {0, 0, 0});
    if (!token) return;
    Engine::Transform* icon = MissionIcon(ui);
    Engine::SequenceRef move =
        SequenceExtension::CreateSequence(token, icon ? icon->position() : token->position(), 0.5f, 2, 0.5f, 1,
                                          Engine::Ease::OutQuad, ESequenceType::Move);
    Engine::Ref<Engine::GameObject> tokenRef = &token->gameObject();
    Engine::Ref<GameplayController> levelRef = level;
    auto arrived = [tokenRef, levelRef, move] {
        if (Engine::GameObject* g = tokenRef.Get()) Pool::Despawn(&g->transform());
        if (GameplayController* l = levelRef.Get()) {
            l->UpdateDish();
            l->ListSequence.Remove(move);
        }
    };
    Engine::Sequence* m = move.Get();
    // With no animation to wait for, the token is returned and the dish counted at once.
    if (!m) {
        arrived();
        return;
    }
    AddSequence(move);
    m->OnComplete(arrived);
}

ENGINE_COMPONENT(Customer)
