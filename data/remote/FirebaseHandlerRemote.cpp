// The remote-configuration half of FirebaseHandler: defaults, the one fetch of the run, and what follows it.
#include "data/firebase/AnswerDeadline.h"
#include "data/firebase/FirebaseHandler.h"
#include "data/gamedata/Constant.h"
#include "data/remote/AdjustSdkManager.h"
#include "data/remote/GameSetting.h"
#include "data/remote/RemoteConfigDefaults.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "foundation/core/ServiceLocator.h"
#include "platform/backend/Analytics.h"
#include "platform/backend/RemoteConfig.h"

namespace Panterra::DataHelper {
namespace {
Engine::StaticReset reset{[] {
    FirebaseHandler::dependencyCheckTimeoutSeconds = 10.0f;
    FirebaseHandler::fetchTimeoutSeconds = 30.0f;
}};

// Steps after the fetch run in order; a failing step ends the sequence quietly, keeping what was set.
template <class F>
bool Step(const char* what, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Engine::LogWarning(std::string("remote configuration: ") + what + ": " + e.what());
        return false;
    }
}

void FinishFetch() {
    auto& rc = Platform::Backend::RemoteConfig::DefaultInstance();
    FirebaseHandler::isDataFetch = true;
    if (!Step("interstitial values", [&] {
            GameData::Constant::interstitialRule = rc.GetString("INTERSTITIAL_RULE");
            GameData::Constant::isShowInterstitial = rc.GetBool("INTERSTITIAL_SHOW");
        }))
        return;
    Step("attribution", [] {
        auto* adjust = ServiceLocator::Instance().Resolve<Root::Scripts::AdjustSdkManager>();
        if (!adjust) throw std::runtime_error("the attribution manager is gone");
        adjust->Init();
    });
}
}  // namespace

void FirebaseHandler::Init() {
    // A check that never answers must not hold the start-up: after the time-out it counts as failed.
    auto done = AnswerDeadline::Wrap<DependencyStatus>(
        dependencyCheckTimeoutSeconds,
        [](const DependencyStatus& status) {
            dependencyStatus = status;
            if (status != DependencyStatus::Available)
                Engine::LogError("Could not resolve all backend dependencies: " + Engine::EnumName(status));
            Platform::Backend::Analytics::SetAnalyticsCollectionEnabled(!GameSetting::DevelopBuild());
            InitRemoteConfig();
            isFirebaseInitialized = true;
        },
        [] { return DependencyStatus::UnavailableOther; });
    BackendDependencies::CheckAndFixDependenciesAsync([done](DependencyStatus s) { done(s); });
}

void FirebaseHandler::InitRemoteConfig() {
    auto& rc = Platform::Backend::RemoteConfig::DefaultInstance();
    rc.SetDefaultsAsync(RemoteConfigDefaults());
    auto done = AnswerDeadline::Wrap<bool>(
        fetchTimeoutSeconds, [](const bool&) { RemoteDataFetched(); }, [] { return false; });
    rc.FetchAsync(0, [done](bool ok) { done(ok); });
}

void FirebaseHandler::RemoteDataFetched() {
    auto& rc = Platform::Backend::RemoteConfig::DefaultInstance();
    if (rc.Info().lastFetchStatus == Platform::Backend::LastFetchStatus::Success) {
        // Readers that wait for isDataFetch must see the fetched values, so it is set once they are active.
        rc.ActivateAsync([](bool) { FinishFetch(); });
        return;
    }
    Engine::LogWarning("remote configuration: fetch did not succeed; the defaults stay in force");
    FinishFetch();
}

}  // namespace Panterra::DataHelper
