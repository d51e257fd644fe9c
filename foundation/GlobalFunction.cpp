#include "foundation/GlobalFunction.h"

#include "data/userdata/UserDatabaseController.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "retention/LivesManager.h"
#include "shop/IAPManager.h"

namespace {
using Panterra::UserData::UserDatabaseController;

Engine::StaticReset reset{[] {
    GlobalFunction::RegisteredLiveManangerDone = false;
    GlobalFunction::InitLiveManagerDone = false;
}};
}  // namespace

bool GlobalFunction::IsNoAds() { return UserDatabaseController::IsNoAds(); }

bool GlobalFunction::IsVipSubscription() {
    auto& registry = ServiceLocator::Instance();
    auto* iap = registry.Contains<Panterra::Shop::IAPManager>() ? registry.Resolve<Panterra::Shop::IAPManager>() : nullptr;
    const bool vip = iap && iap->IsVipSubscriptionActive();
    UserDatabaseController::SetUserCoinIncreasePercent(vip ? 20.0f : 0.0f);
    return vip;
}

void GlobalFunction::CreatLivesManager() {
    RegisteredLiveManangerDone = false;
    auto& registry = ServiceLocator::Instance();
    auto* popups = registry.Contains<PopupController>() ? registry.Resolve<PopupController>() : nullptr;
    if (!popups) {
        Engine::LogError("GlobalFunction: no PopupController to make the lives manager with");
    } else if (!popups->LivesManager) {
        const Engine::Prefab& lives = popups->reference.livesManagerReference;
        Engine::GameObject* copy = nullptr;
        try {
            if (!lives.empty()) copy = Engine::Instantiate(lives);
        } catch (const std::exception& e) {
            Engine::LogError(std::string("GlobalFunction: the lives manager template: ") + e.what());
        }
        auto* manager = copy ? copy->GetComponent<Quillmoor::Common::LivesManager>() : nullptr;
        if (manager) popups->LivesManager = manager;
        else Engine::LogError("GlobalFunction: the popup reference holds no lives manager template");
    }
    RegisteredLiveManangerDone = true;
}
