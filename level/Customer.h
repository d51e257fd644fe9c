#pragma once
// A customer of the level, taken from the pool by the spawner, which gives it a stand, a look, an order
// mode and a number. It walks in to its stand, orders one to three products shown as pictures in its
// bubble, waits while its patience drains (the bar and its moods show it), is served by the give trays,
// pays by the level's mission when it leaves its stand, and walks out to a wall, which removes it.
// Every timer and sequence it starts is in the level's pause lists, so a paused level freezes it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/gamedata/Int2Serialize.h"
#include "data/gamedata/ProductData.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "foundation/sound/AudioStructSe.h"
#include "level/ECustomerRegisterFoodMode.h"
#include "level/ECustomerState.h"
#include "level/EDirection.h"

namespace Brasswick::Panterra::Core::Food {
class FoodProduct;
}
namespace Engine {
class Image;
class Text;
class SequenceRef;
}  // namespace Engine
namespace Panterra::Controller {
class GameplayController;
}
class BoosterController;
class CustomerAnimationController;
class CustomerController;

class Customer : public Engine::Component {
public:
    Customer();
    ~Customer() override;

    Engine::Ref<Engine::GameObject> OrderPanel;  // the order bubble; its animator has the trigger "scale"
    Engine::Ref<Engine::Image> fillTimeBG;
    Engine::Ref<Engine::Image> fillTimeCounter;  // the patience bar
    Engine::Ref<Engine::GameObject> orderContainer;
    Engine::Ref<Engine::GameObject> sticksContainer;
    Engine::Prefab stick;                             // tick mark left where a served item's picture was
    Engine::Prefab iconLikeTemplate;                  // like icon of Like levels
    Engine::Prefab dishMissionTemplate;               // dish token of Dish levels
    std::vector<std::string> fillTimeCounterSprites;  // above 40 %, 20 to 40 %, 20 % or less
    float totalWaitTime = 0;                          // patience capacity, seconds
    Engine::Ref<Engine::Text> debug_test;             // optional: the ordered product ids
    VeloraModule::Sound::AudioStructSe audioOrder;
    VeloraModule::Sound::AudioStructSe audioFinishOrder;
    Engine::Vector3 orderPanelPosition;  // the bubble's local position in the PatisserieTruck restaurant
    ENGINE_FIELDS(Customer, OrderPanel, fillTimeBG, fillTimeCounter, orderContainer, sticksContainer, stick,
                  iconLikeTemplate, dishMissionTemplate, fillTimeCounterSprites, totalWaitTime, debug_test, audioOrder,
                  audioFinishOrder, orderPanelPosition)

    ECustomerState customerState = ECustomerState::NONE;
    int idCustomer = -1;  // the look worn, given by the spawner
    EDirection _directionCome = EDirection::Right;
    EDirection _directionLeave = EDirection::Left;
    Engine::Ref<CustomerAnimationController> _customerAnimationController;
    Engine::TaskHandle _disposable;                                  // the walk-in or the patience tick
    float _waitTimeLeft = 0;                                         // within [0, totalWaitTime]
    std::vector<Engine::Ref<Engine::GameObject>> foodOrderPictures;  // parallel to FoodOrder
    std::vector<Engine::Ref<Engine::GameObject>> stickMarks;
    int _totalPay = 0;
    int _tips = 0;
    int OrdersLeft = 0;  // pictures not yet cleared; the customer leaves at 0
    Engine::Ref<Engine::GameObject> _likeObject;
    bool _isLike = false;
    bool _isAngryByTimerMission = false;
    bool _isMoveOut = false;
    std::vector<::Panterra::GameData::ProductData> FoodOrder;  // still to be served, in order
    ::Panterra::GameData::Int2Serialize StandPosition;         // key = stand number
    Engine::Ref<CustomerController> _customerController;
    Engine::Ref<::Panterra::Controller::GameplayController> Controller;
    Engine::Ref<BoosterController> boosterController;
    bool IsCanLeave = true;         // tutorials clear it: lost patience never sends the customer away
    std::function<void()> onOrder;  // fills the order; tutorials replace it
    bool IsAffectedByLollipop = false;
    bool isReceivingFood = false;  // from a hand-over until its completion
    bool isOrdered = false;
    int CustomerID = 0;  // its number in the level, from 1
    ECustomerRegisterFoodMode customerRegisterFoodType = ECustomerRegisterFoodMode::Auto;
    bool _isEnable = false;

    static constexpr float kWalkSpeed = 250;       // units per second
    static constexpr float kHandOverTime = 0.35f;  // seconds of receiving before the strike-off
    static constexpr float kStrikeOffTime = 0.8f;

    float TotalWaitTime() const { return totalWaitTime; }
    float WaitTimeLeft() const { return _waitTimeLeft; }
    ECustomerState CustomerState() const { return customerState; }
    int IdCustomer() const { return idCustomer; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Every field of a fresh customer, the bubble hidden and its pictures, ticks and like back in the pool.
    void ResetToDefault();
    // Resets the customer and walks it in; nothing when no spawner is registered.
    void Initialized(::Panterra::GameData::Int2Serialize stand);
    // The same, then placed at `localPosition` (scripted customers).
    void Initialized(::Panterra::GameData::Int2Serialize stand, Engine::Vector3 localPosition);
    void Initialized(::Panterra::GameData::Int2Serialize stand, ECustomerRegisterFoodMode mode, int customerId);
    // Wears the look (a skeleton data set by asset key), playing idle once.
    void SetSkeleton(const std::string& skeletonDataAsset);
    // At the stand: orders (once), shows the bubble and starts the patience tick; may be called again.
    void Stand();
    // Places the order once: the like icon, the order sound, onOrder and the pictures.
    void Order();
    void RegisterOrder(ECustomerRegisterFoodMode mode);
    // Places picture `index` of `count` in the bubble.
    static void SortOrders(int count, int index, Engine::GameObject* picture);

    float GetWaitTime() const { return _waitTimeLeft; }
    // Patience left + seconds, kept within [0, totalWaitTime].
    void UpdateWaitTime(float seconds);
    // Leaves the stand once: frees it, is counted out, is paid off and the next customer is scheduled.
    void Leave();
    // Walks out to the side of its stand (stands 1 and 2 to the left, 3 and 4 to the right).
    void TransitionCustomer();
    // The end of the finish animation: walks out once the customer has left its stand, so a finish shorter
    // than the hand-over never keeps the stand taken.
    void WalkOutAfterLeaving();
    void UseCupcake();
    void SetWaitTimeLeftToSad();
    void SetAngryByTimerMission(bool value) { _isAngryByTimerMission = value; }
    bool IsMissionLike() const;
    // NewYork levels 1 to 3 played without stars: the customer never leaves from lost patience.
    bool IsInfinityStand() const;
    bool IsStandingForever() const { return infinityStand_; }

    // Patience bar fill and sprite for the patience left.
    void ChangeTimeSliderColor(float timeLeft);
    // Like levels: the like shows at half patience or more while items remain.
    void UpdateLikeStatus(float timeLeft);

    // Serving. The position of the first item equal to `item`, -1 when there is none.
    int IndexOfProductOrder(const ::Panterra::GameData::ProductData& item) const;
    // Serves the item at `index` with the product handed over from the tray at `position`. The item leaves
    // FoodOrder at once, so a second hand-over sees the order as this one left it. An index outside the
    // order is logged and serves nothing. The product stays the caller's.
    void ReceivedFood(int index, Brasswick::Panterra::Core::Food::FoodProduct* product, Engine::Transform* position);
    // The hand-over completes: the strike-off starts, patience comes back (not for the last item) and the
    // product is paid.
    void ReceivedFoodComplete(Engine::GameObject* picture, Brasswick::Panterra::Core::Food::FoodProduct* product);
    Engine::GameObject* CreatStick(Engine::Vector3 localPosition);
    void ReSortOrder(Engine::GameObject* picture, Engine::GameObject* tick);
    // Earnings of one served product (a product already gone earns what a Like or Dish level pays).
    void Payment(Brasswick::Panterra::Core::Food::FoodProduct* product);
    void CreatCoinPaymentObject(Engine::Transform* standMarker);
    void CreatTipPanel(int tipValue, Engine::Transform* standMarker);
    void ScaleLikeObject();
    void CreatDishPaymentObject(Engine::Transform* tray);

private:
    struct HandOver;
    CustomerController* Spawner();
    ::Panterra::Controller::GameplayController* Level();
    bool LevelPaused();
    CustomerAnimationController* Animation();
    void StartTick(Engine::Task<> routine);
    Engine::Task<> WalkIn();
    Engine::Task<> PatienceTick();
    Engine::Task<> WalkOut();
    Engine::Task<> WalkOutWhenLeft();
    void PatienceStep();
    void SetBarColor(int r, int g, int b);
    void DespawnChildren(Engine::GameObject* parent);
    void AddSequence(const Engine::SequenceRef& s);
    void RemoveSequence(const Engine::SequenceRef& s);

    bool infinityStand_ = false;
    bool tickEnded_ = false;  // a Leave-sub-mission failure ended the tick
    int barSprite_ = -1;
    Engine::TaskHandle walkOut_;
    std::vector<std::unique_ptr<HandOver>> handOvers_;
    std::vector<std::unique_ptr<HandOver>> retired_;  // freed later, never inside their own handlers
};
