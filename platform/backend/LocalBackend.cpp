#include "platform/backend/LocalBackend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/task/MainThread.h"
#include "platform/ServiceInstance.h"
#include "platform/backend/LocalAuth.h"
#include "platform/backend/LocalRealtimeDatabase.h"
#include "platform/backend/LocalStorage.h"
#include "platform/backend/WorkerState.h"

namespace Platform::Backend {
namespace {
// Live instances, for the frame systems. Each instance adds itself when made and leaves when destroyed,
// so there is nothing here for a reset to clear.
std::vector<LocalBackend*>& Live() {
    static std::vector<LocalBackend*> live;
    return live;
}

// Late in the frame's update phase, just before the main-thread queue is drained.
Engine::FrameSystem syncSystem{Engine::FramePhase::EveryUpdate, 1'000'000, &LocalBackend::FrameSync};
// Right after the drain, before routines resume: held-back answers that are now due.
Engine::FrameSystem tickSystem{Engine::FramePhase::Routines, -1'000'000, &LocalBackend::FrameTick};
}  // namespace

LocalBackend::LocalBackend(const BackendSettings& settings)
    : settings_(settings.Resolved()),
      completions_(std::make_shared<Completions>()),
      state_(std::make_unique<WorkerState>()),
      database_(std::make_unique<LocalRealtimeDatabase>(*this)),
      auth_(std::make_unique<LocalAuth>(*this)),
      storage_(std::make_unique<LocalStorage>(*this)) {
    Live().push_back(this);
    auth_->Start();
}

LocalBackend::~LocalBackend() {
    // Jobs refer to this instance: none may run once its parts start going away.
    worker_.Stop();
    std::erase(Live(), this);
}

IRealtimeDatabase& LocalBackend::Database() { return *database_; }
IAuth& LocalBackend::Auth() { return *auth_; }
IStorage& LocalBackend::Storage() { return *storage_; }

void LocalBackend::SetOffline(bool offline) {
    database_->Controls().SetOffline(offline);
    auth_->Controls().SetOffline(offline);
    storage_->Controls().SetOffline(offline);
}

bool LocalBackend::WaitForWorker(std::chrono::milliseconds limit) { return worker_.WaitIdle(limit); }

namespace {
// The database holds password hashes and salts: readable by the user only, in a folder only the user can
// list. SQLite gives its "-wal" and "-shm" files the database file's mode.
void PrepareDatabaseFile(const std::filesystem::path& file) {
    const auto folder = file.parent_path();
    // A folder that cannot be made (or is a link) is reported by the database's open, just after.
    if (Engine::Files::MakeFolders(folder)) ::chmod(folder.c_str(), 0700);
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    for (const char* companion : {"-wal", "-shm"}) {
        auto extra = file;
        extra += companion;
        ::chmod(extra.c_str(), 0600);
    }
    Engine::Files::RemoveStaleTemporaries(folder);
}
}  // namespace

WorkerState& LocalBackend::OpenState() {
    auto& s = *state_;
    if (!s.db.IsOpen()) {
        Engine::Db::OpenOptions o;
        o.busyTimeoutMs = settings_.busyTimeoutMs;
        s.tree.reset();
        s.accounts.reset();
        PrepareDatabaseFile(settings_.DatabaseFile());
        s.db.Open(settings_.DatabaseFile(), o);
        try {
            s.tree = std::make_unique<CloudTree>(s.db);
            s.accounts = std::make_unique<AccountStore>(s.db);
        } catch (...) {
            s.tree.reset();
            s.accounts.reset();
            s.db.Close();
            throw;
        }
    }
    return s;
}

void LocalBackend::Submit(std::function<void(WorkerState&)> work, std::function<void(const std::string&)> failed) {
    worker_.Submit([this, work = std::move(work), failed = std::move(failed)] {
        try {
            work(OpenState());
        } catch (const std::exception& e) {
            Engine::LogError(std::string("local backend (") + settings_.DatabaseFile().string() + "): " + e.what());
            if (failed) failed(e.what());
        }
    });
}

void LocalBackend::SubmitPlain(std::function<void()> work) { worker_.Submit(std::move(work)); }

void LocalBackend::FrameSync() {
    auto live = Live();
    auto wait = [](LocalBackend* b) {
        if (!b->settings_.frameSync) return;
        if (!b->WaitForWorker(std::chrono::milliseconds(b->settings_.frameSyncLimitMs))) {
            if (!b->slowWarned_)
                Engine::LogWarning("local backend: the worker is still busy after " +
                                   std::to_string(b->settings_.frameSyncLimitMs) + " ms; its answers will come later");
            b->slowWarned_ = true;
        } else {
            b->slowWarned_ = false;
        }
    };
    // Requests first, so that a poll of any instance sees what every instance wrote before this frame.
    for (auto* b : live) wait(b);
    for (auto* b : live) b->database_->SubmitPoll();
    for (auto* b : live) wait(b);
}

void LocalBackend::FrameTick() {
    auto live = Live();
    for (auto* b : live)
        if (std::find(Live().begin(), Live().end(), b) != Live().end()) b->completions_->Tick();
}

// ---- the process-wide instance ----
namespace {
using Global = Platform::ServiceInstance<BackendServices, LocalBackend, BackendSettings>;
Global& G() {
    // At exit the instance still finishes its worker's jobs, which post, log and leave the live list: those
    // statics are made before it, so they are destroyed after it.
    static const bool dependenciesFirst = (Engine::MainThread::Pending(), Engine::LogSink::Records(), Live(), true);
    static Global g;
    (void)dependenciesFirst;
    return g;
}
Engine::StaticReset reset{[] { ResetInstance(); }};
}  // namespace

BackendServices& Instance() { return G().Instance(); }
LocalBackend* LocalInstance() { return G().LocalInstance(); }
void Install(std::unique_ptr<BackendServices> instance) { G().Install(std::move(instance)); }
void Configure(const BackendSettings& settings) {
    G().Configure(settings);
    Engine::Files::AddWriteRoot(settings.cloudDir);
}
const BackendSettings& Settings() { return G().CurrentSettings(); }
void ResetInstance() { G().Reset(); }

}  // namespace Platform::Backend
