/*
 * Answers player-entitlement questions from the user database and the purchase service, and sets
 * up the single lives manager that the PopupController holds. CreatLivesManager needs the
 * PopupController registered first. It logs its failures and does not throw them, so its outcome
 * is read from RegisteredLiveManangerDone.
 */
#include "foundation/GlobalFunction.h"

#include <exception>
#include <string>

#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "retention/LivesManager.h"
#include "shop/IAPManager.h"

namespace {
using Panterra::UserData::UserDatabaseController;

Engine::StaticReset reset{[] {
    GlobalFunction::RegisteredLiveManangerDone = false;
    GlobalFunction::InitLiveManagerDone = false;
    GlobalFunction::IsCanExecuteOnLoaded = false;
}};
}  // namespace

bool GlobalFunction::IsNoAds() { return UserDatabaseController::IsNoAds(); }

bool GlobalFunction::IsVipSubscription() {
    auto* iap = FindService<Panterra::Shop::IAPManager>();
    const bool vip = iap && iap->IsVipSubscriptionActive();
    // Written on each call for both answers, so a lapsed subscription loses the bonus the next
    // time the question is asked.
    UserDatabaseController::SetUserCoinIncreasePercent(vip ? 20.0f : 0.0f);
    return vip;
}

// Clears the flag first, so after a return it is true only if popups->LivesManager holds a live
// manager. A second call finds that manager and makes no other copy.
void GlobalFunction::CreatLivesManager() {
    using Quillmoor::Common::LivesManager;
    RegisteredLiveManangerDone = false;
    PopupController* popups = FindService<PopupController>();
    if (!popups) {
        Engine::LogError("CreatLivesManager: no PopupController is running");
        return;
    }
    if (popups->LivesManager.IsLive()) {
        RegisteredLiveManangerDone = true;
        return;
    }
    const Engine::Prefab& prefab = popups->reference.livesManagerReference;
    if (prefab.empty()) {
        Engine::LogError("CreatLivesManager: the popup reference names no lives-manager template");
        return;
    }
    try {
        Engine::GameObject* copy = Engine::Instantiate(prefab);  // at the scene root: its start-up keeps it
        auto* lives = copy->GetComponent<LivesManager>();
        if (!lives) {
            // The copy is already in the scene by now, so it is destroyed and not left behind
            // without a manager.
            Engine::Destroy(copy);
            Engine::LogError("CreatLivesManager: the template '" + prefab.key + "' holds no LivesManager");
            return;
        }
        popups->LivesManager = lives;
        RegisteredLiveManangerDone = true;
    } catch (const std::exception& e) {
        Engine::LogError(std::string("CreatLivesManager: the lives manager cannot be made: ") + e.what());
    }
}
