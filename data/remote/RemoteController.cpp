/*
 * Publishes the remote-data service through the service locator when its component awakes, and
 * matches version texts. InitNewData loads nothing itself: it sets isInit and finishes without
 * suspending.
 */
#include "data/remote/RemoteController.h"

#include "data/remote/GameSetting.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"

void RemoteController::Awake() { ServiceLocator::Instance().Register<RemoteController>(this); }
void RemoteController::OnDestroy() {}

Engine::Task<> RemoteController::InitNewData() {
    isInit = true;
    co_return;
}

bool FirebaseRemote::NeedUpdate(const std::string& currentVersion, const std::string& remoteVersion) {
    std::size_t start = 0;
    while (true) {
        auto end = remoteVersion.find('#', start);
        // Whole entries are compared: in "1.0#1.1", "1.1" matches on the second pass and "1" never
        // does.
        if (remoteVersion.compare(start, end == std::string::npos ? std::string::npos : end - start, currentVersion) ==
            0)
            return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

ENGINE_COMPONENT(RemoteController)
ENGINE_COMPONENT(FirebaseRemote)
ENGINE_COMPONENT(GameSetting)
