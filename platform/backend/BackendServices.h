#pragma once
// The backend the game talks to, and the process-wide instance. By default that is a LocalBackend made
// from Settings() at first use; tests may configure it, or install another implementation. The instance is
// dropped by the engine's static reset, so every test world starts with a fresh one.
#include <memory>

#include "platform/backend/Auth.h"
#include "platform/backend/BackendSettings.h"
#include "platform/backend/RealtimeDatabase.h"
#include "platform/backend/Storage.h"

namespace Platform::Backend {

class BackendServices {
public:
    virtual ~BackendServices() = default;
    virtual IRealtimeDatabase& Database() = 0;
    virtual IAuth& Auth() = 0;
    virtual IStorage& Storage() = 0;
};

class LocalBackend;

BackendServices& Instance();
// The instance when it is the default local one (made here), else null.
LocalBackend* LocalInstance();
void Install(std::unique_ptr<BackendServices> services);
// Settings for the instance made at first use; drops the current one so the next use takes them.
void Configure(const BackendSettings& settings);
const BackendSettings& Settings();
void ResetInstance();

}  // namespace Platform::Backend
