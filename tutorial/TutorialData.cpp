/*
 * Prepares cached tutorial steps from live level objects and adds scripted customers to the level.
 * The listeners stay on the step between showings, so the preparing methods clear them before
 * adding new ones. The director and the level spawner are looked up at each call and may be
 * absent, in which case the request is dropped.
 */
#include "tutorial/TutorialData.h"

#include <stdexcept>

#include "data/gamedata/Int2Serialize.h"
#include "engine/base/Log.h"
#include "engine/task/Task.h"
#include "foundation/core/ServiceLocator.h"
#include "level/Customer.h"
#include "level/CustomerController.h"
#include "level/GameplayDataHandle.h"
#include "tutorial/StepScripts.h"
#include "tutorial/TutorialController.h"

namespace Root::Scripts {

void TutorialData::NextStep(const std::string& key) {
    auto* director = ServiceLocator::Instance().Resolve<VeloraModule::Tutorial::TutorialController>();
    if (!director) {
        Engine::LogError("TutorialData: no tutorial director to show '" + key + "'");
        return;
    }
    director->ShowTutorial(key, nullptr);
}

void TutorialData::ClearAllEvent() {
    messageClickEvent.RemoveAllListeners();
    highLightClickEvent.RemoveAllListeners();
    skipEvent.RemoveAllListeners();
}

namespace {
// About 115 days, far beyond the length of a level.
constexpr float kEndlessPatience = 10'000'000.0f;  // seconds: a scripted customer never leaves on its own
}

Customer* TutorialData::CreateCustomerSetPosition(int index, const std::vector<int>& idFoodOrder, bool isCustomerSad) {
    auto* spawner = FindCache<CustomerController>();
    auto* data = FindService<Panterra::GameData::GameplayDataHandle>();
    if (!spawner || !data) {
        Engine::LogError("TutorialData: no level spawner for a scripted customer");
        return nullptr;
    }
    // Index 2, for example, uses customerDestination[2] but claims the stand whose key is 3. Both
    // are checked before the spawner's counters change, so a bad index returns null with the
    // counts untouched.
    if (index < 0 || index >= static_cast<int>(spawner->customerDestination.size()) ||
        !spawner->customerDestination[index]) {
        Engine::LogError("TutorialData: no customer stand " + std::to_string(index));
        return nullptr;
    }
    Panterra::GameData::Int2Serialize stand;
    try {
        stand = GetCustomerStandPosition(*spawner, index);
    } catch (const std::out_of_range& e) {
        Engine::LogError(std::string("TutorialData: ") + e.what());
        return nullptr;
    }
    // Takes one off the queue count and adds one to both spawned counters, so the spawner's
    // bookkeeping includes the scripted customer.
    --spawner->queueCustomerSpawn;
    ++spawner->totalCustomerSpawned;
    ++spawner->customerSpawnedCounter;
    Customer* customer = spawner->CreateCustomer(spawner->customerContainer.Get(), stand,
                                                 spawner->customerDestination[index]->transform().localPosition);
    if (!customer) {
        Engine::LogError("TutorialData: the pool gave no customer for stand " + std::to_string(index));
        return nullptr;
    }
    customer->totalWaitTime = kEndlessPatience;
    customer->_waitTimeLeft = kEndlessPatience;
    Engine::Ref<Customer> self(customer);
    // Runs after this method's arguments may be gone, so the ids are copied and the customer is
    // held through a Ref that tests false once it is destroyed. OrdersLeft is taken from the
    // sorted list, not from the ids: unknown ids are skipped there, so the two sizes can differ.
    customer->onOrder = [self, ids = idFoodOrder] {
        auto* handle = FindService<Panterra::GameData::GameplayDataHandle>();
        if (!self || !handle) return;
        self->FoodOrder = handle->SortWaterFirst(ids);
        self->OrdersLeft = static_cast<int>(self->FoodOrder.size());
    };
    customer->Stand();
    // Must follow the patience assignments above, which would otherwise overwrite the sad value.
    if (isCustomerSad) customer->SetWaitTimeLeftToSad();
    return customer;
}

Panterra::GameData::Int2Serialize TutorialData::GetCustomerStandPosition(CustomerController& spawner, int index) {
    // Iterates by reference so that the taken mark lands in the spawner's own list; the caller
    // gets a copy.
    for (auto& s : spawner.CustomerStands)
        if (s.key == index + 1) {
            s.value = 1;
            return s;
        }
    throw std::out_of_range("no customer stand with key " + std::to_string(index + 1));
}

void TutorialData::AddKitchenHook(Engine::Component& owner, Engine::Event<>& event, std::function<void()> handler) {
    auto* director = ServiceLocator::Instance().Resolve<VeloraModule::Tutorial::TutorialController>();
    if (!director) {
        Engine::LogError("TutorialData: no tutorial director for a kitchen hook");
        return;
    }
    // The hook is bound to the name current at this moment, so currentTutorialName must already be
    // that of the tutorial it serves.
    director->AddTutorialHook(owner, event, director->currentTutorialName, std::move(handler));
}

void TutorialData::InitThrowTrash(Engine::Vector3 pos, Engine::Vector3 messagePos, std::function<void()> burnAction) {
    ClearAllEvent();
    highLightPosition = pos;
    handPosition = pos;
    messagePosition = messagePos;
    auto* director = FindService<VeloraModule::Tutorial::TutorialController>();
    if (!director) {
        Engine::LogError("TutorialData: no tutorial director for the throw-away step");
        return;
    }
    director->PauseGamePlay();
    Engine::Run(director->PauseCustomerSpawn(), director);
    auto finish = [] {
        auto* d = FindService<VeloraModule::Tutorial::TutorialController>();
        if (!d) return;
        d->SkipTutorial("feature/throw_trash");
        d->ResumeGamePlay();
        d->resumeSpawnCustomer();
    };
    messageClickEvent.AddListener(finish);
    skipEvent.AddListener(finish);
    // The frame's tap does not end the step by itself, unlike the bubble and the skip control;
    // that is left to burnAction.
    highLightClickEvent.AddListener([burnAction = std::move(burnAction)] {
        if (burnAction) burnAction();
    });
}

void TutorialData::InitLoseData(Engine::Vector3 pos) {
    ClearAllEvent();
    highLightPosition = pos;
    handPosition = pos;
}

void TutorialData::resumeSpawnCustomer() {
    if (auto* director = ServiceLocator::Instance().Resolve<VeloraModule::Tutorial::TutorialController>())
        director->resumeSpawnCustomer();
}

void TutorialData::RemoveSpecialEvent() {}

// Makes these scripts reachable by name from a step's startEvent.
TUTORIAL_STEP_SCRIPT(RemoveSpecialEvent)
TUTORIAL_STEP_SCRIPT(resumeSpawnCustomer)

}  // namespace Root::Scripts
