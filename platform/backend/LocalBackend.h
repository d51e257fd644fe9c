#pragma once
// The backend stand-in that works offline: the realtime database, accounts and stored files kept in a
// cloud folder on this machine (see BackendSettings). Requests are carried out in order on one worker
// thread; answers reach the game on the main loop. Two instances on one cloud folder behave like two
// installs of the game: each sees what the other writes, within a frame.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/BackendServices.h"
#include "platform/backend/BackendSettings.h"
#include "platform/backend/Completions.h"
#include "platform/backend/Worker.h"

namespace Platform::Backend {

class LocalRealtimeDatabase;
class LocalAuth;
class LocalStorage;
struct WorkerState;

class LocalBackend : public BackendServices {
public:
    explicit LocalBackend(const BackendSettings& settings = {});
    ~LocalBackend() override;
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    IRealtimeDatabase& Database() override;
    IAuth& Auth() override;
    IStorage& Storage() override;
    LocalRealtimeDatabase& LocalDatabase() { return *database_; }
    LocalAuth& LocalAuthService() { return *auth_; }
    LocalStorage& LocalStorageService() { return *storage_; }

    const BackendSettings& settings() const { return settings_; }
    // Every service of this instance at once (each also has its own controls).
    void SetOffline(bool offline);
    // Blocks until the worker has done what was asked so far; false when `limit` passed first.
    bool WaitForWorker(std::chrono::milliseconds limit = std::chrono::seconds(10));

    // For the services of this instance.
    Completions& completions() { return *completions_; }
    // `work` runs on the worker with its state (the database opened on first use); when it or the opening
    // throws, `failed` runs there instead with the reason, which is also logged.
    void Submit(std::function<void(WorkerState&)> work, std::function<void(const std::string&)> failed);
    void SubmitPlain(std::function<void()> work);

    // Run by the frame loop for every live instance: the end-of-update wait for the worker and the listener
    // poll, then (after the main-thread drain) the answers whose delay is over.
    static void FrameSync();
    static void FrameTick();

private:
    WorkerState& OpenState();  // worker thread only

    BackendSettings settings_;
    std::shared_ptr<Completions> completions_;
    std::unique_ptr<WorkerState> state_;
    std::unique_ptr<LocalRealtimeDatabase> database_;
    std::unique_ptr<LocalAuth> auth_;
    std::unique_ptr<LocalStorage> storage_;
    bool slowWarned_ = false;
    Worker worker_;
};

}  // namespace Platform::Backend
