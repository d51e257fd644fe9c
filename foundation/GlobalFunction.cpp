#include "foundation/GlobalFunction.h"

#include "data/userdata/UserDatabaseController.h"
#include "engine/base/StaticReset.h"
#include "foundation/core/ServiceLocator.h"
#include "shop/IAPManager.h"

namespace {
using Panterra::UserData::UserDatabaseController;

// Nothing class-wide to clear yet; the lives-manager flags reset here.
Engine::StaticReset reset{[] {}};
}  // namespace

bool GlobalFunction::IsNoAds() { return UserDatabaseController::IsNoAds(); }

bool GlobalFunction::IsVipSubscription() {
    auto& registry = ServiceLocator::Instance();
    auto* iap = registry.Contains<Panterra::Shop::IAPManager>() ? registry.Resolve<Panterra::Shop::IAPManager>() : nullptr;
    const bool vip = iap && iap->IsVipSubscriptionActive();
    UserDatabaseController::SetUserCoinIncreasePercent(vip ? 20.0f : 0.0f);
    return vip;
}
