/*
 * Init starts an asynchronous dependency check, whose answer sets the storage pointer and the
 * inited flag only when the status is Available. Awake registers the controller with the
 * ServiceLocator, where other code can find it.
 */
#include "data/firebase/FirebaseStorageController.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "platform/backend/BackendServices.h"

using Panterra::DataHelper::DependencyStatus;

void FirebaseStorageController::Awake() {
    isInited = false;
    ServiceLocator::Instance().Register<FirebaseStorageController>(this);
}

void FirebaseStorageController::OnDestroy() { storage = nullptr; }

void FirebaseStorageController::Init() {
    // Calls are ignored while a check runs or after success. A failed check clears checking_, so
    // Init can be called again.
    if (isInited || checking_) return;
    checking_ = true;
    Engine::Ref<FirebaseStorageController> self(this);
    Panterra::DataHelper::BackendDependencies::CheckAndFixDependenciesAsync([self](DependencyStatus status) {
        // The component may be destroyed before the answer comes.
        if (!self.IsLive()) return;
        self->checking_ = false;
        self->dependencyStatus = status;
        if (status == DependencyStatus::Available) {
            self->storage = &Platform::Backend::Instance().Storage();
            self->isInited = true;
        } else {
            Engine::LogError("Could not resolve all Firebase dependencies: " + Engine::EnumName(status));
        }
    });
}

ENGINE_COMPONENT(FirebaseStorageController)
