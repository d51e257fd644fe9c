#pragma once
// Starts the backend's file storage, which the bundle download asks for download links.
#include "data/firebase/BackendDependencies.h"
#include "engine/core/GameObject.h"

namespace Platform::Backend {
class IStorage;
}

class FirebaseStorageController : public Engine::Component {
public:
    // The backend's storage; null until initialised, and again once this controller is destroyed.
    Platform::Backend::IStorage* storage = nullptr;
    Panterra::DataHelper::DependencyStatus dependencyStatus = Panterra::DataHelper::DependencyStatus::UnavailableOther;

    void Awake() override;
    void OnDestroy() override;
    // Asks for the dependency check; the answer comes on a later frame.
    void Init();
    bool IsInited() const { return isInited; }

private:
    bool isInited = false;
    bool checking_ = false;
};
