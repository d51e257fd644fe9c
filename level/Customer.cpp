#include "level/Customer.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/task/Routines.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/ServiceLocator.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"

namespace {
bool LevelPaused() {
    auto& registry = ServiceLocator::Instance();
    if (!registry.ContainsCache<Panterra::Controller::GameplayController>()) return false;
    auto* level = registry.ResolveCache<Panterra::Controller::GameplayController>();
    return level && level->GameState == Panterra::Controller::EGameplayState::NotPlaying;
}
}  // namespace

int Customer::IndexOfProductOrder(const ::Panterra::GameData::ProductData& item) const {
    for (std::size_t i = 0; i < FoodOrder.size(); ++i)
        if (FoodOrder[i] == item) return static_cast<int>(i);
    return -1;
}

void Customer::ReceivedFood(int index, Brasswick::Panterra::Core::Food::FoodProduct* product,
                            Engine::Transform* position) {
    if (index < 0 || static_cast<std::size_t>(index) >= FoodOrder.size()) {
        Engine::LogError(fmt::format("Customer '{}': no order item {} to serve (order holds {})", name(), index,
                                     FoodOrder.size()));
        return;
    }
    FoodOrder.erase(FoodOrder.begin() + index);
}

CustomerController* Customer::Spawner() const {
    auto& registry = ServiceLocator::Instance();
    return registry.ContainsCache<CustomerController>() ? registry.ResolveCache<CustomerController>() : nullptr;
}

void Customer::OnDisable() { _isMoveOut = false; }

void Customer::Initialized(::Panterra::GameData::Int2Serialize stand) {
    CustomerController* spawner = Spawner();
    if (!spawner) return;
    Engine::Routines::Stop(walk_);
    customerState = ECustomerState::NONE;
    _directionCome = Engine::Random::Range(0, 2) == 1 ? EDirection::Right : EDirection::Left;
    _isAngryByTimerMission = false;
    _isMoveOut = false;
    FoodOrder.clear();
    StandPosition = stand;
    auto& registry = ServiceLocator::Instance();
    if (registry.Contains<Panterra::GameData::GameplayDataHandle>())
        if (auto* data = registry.Resolve<Panterra::GameData::GameplayDataHandle>())
            totalWaitTime = _waitTimeLeft = data->LevelMission.orderTimePool;
    if (!spawner->ListTotalCustomer.Contains(this)) spawner->ListTotalCustomer.Add(this);

    Engine::Vector3 start{0, 0, 0};
    if (Engine::GameObject* container = spawner->customerContainer.Get())
        if (auto* rect = container->GetComponent<Engine::RectTransform>())
            start.x = rect->size().x * static_cast<float>(static_cast<int>(_directionCome)) * 0.5f;
    start.y = spawner->StandLocalPosition(stand.key).y;
    transform().localPosition = start;
    customerState = ECustomerState::GoToPosition;
    walk_ = Engine::Routines::Run(WalkIn(), this);
}

void Customer::Initialized(::Panterra::GameData::Int2Serialize stand, Engine::Vector3 localPosition) {
    Initialized(stand);
    transform().localPosition = localPosition;
}

Engine::Task<> Customer::WalkIn() {
    for (;;) {
        co_await Engine::NextFrame();
        if (LevelPaused()) continue;
        CustomerController* spawner = Spawner();
        if (!spawner) co_return;
        const float target = spawner->StandLocalPosition(StandPosition.key).x;
        Engine::Vector3& p = transform().localPosition;
        const float step = Engine::Time::deltaTime * kWalkSpeed;
        const bool fromRight = _directionCome == EDirection::Right;
        p.x += fromRight ? -step : step;
        if (fromRight ? p.x <= target : p.x >= target) {
            p.x = target;
            p.z = 0;
            Stand();
            co_return;
        }
    }
}

void Customer::SetSkeleton(const std::string& skeletonDataAsset) {
    auto* skeleton = GetComponent<Engine::SkeletonAnimation>();
    if (!skeleton) return;
    skeleton->ClearState();
    skeleton->SetSkeletonDataAsset(skeletonDataAsset);
    skeleton->Initialize(true);
    skeleton->timeScale = 1;
    if (auto* state = skeleton->GetAnimationState()) state->SetAnimation(0, "idle", false);
}

void Customer::Stand() {
    Engine::Routines::Stop(walk_);
    customerState = ECustomerState::Standing;
    transform().localScale = {1, 1, 1};
    if (CustomerController* spawner = Spawner(); spawner && !spawner->ListStandingCustomer.Contains(this))
        spawner->ListStandingCustomer.Add(this);
}

void Customer::Leave() {
    if (customerState == ECustomerState::Leave) return;
    Engine::Routines::Stop(walk_);
    customerState = ECustomerState::Leave;
    CustomerController* spawner = Spawner();
    if (!spawner) return;
    spawner->ClearPosition(StandPosition);
    spawner->DecreaseCustomer();
    spawner->ListStandingCustomer.Remove(this);
    spawner->SpawnCustomer();
}

void Customer::TransitionCustomer() {
    customerState = ECustomerState::Leave;
    Engine::Routines::Stop(walk_);
    _directionLeave = StandPosition.key <= 2 ? EDirection::Left : EDirection::Right;
    if (_isMoveOut) return;
    _isMoveOut = true;
    walk_ = Engine::Routines::Run(WalkOut(), this);
}

Engine::Task<> Customer::WalkOut() {
    while (_isMoveOut) {
        co_await Engine::NextFrame();
        if (LevelPaused()) continue;
        transform().localPosition.x += static_cast<float>(static_cast<int>(_directionLeave)) * Engine::Time::deltaTime * kWalkSpeed;
    }
}

ENGINE_COMPONENT(Customer)
