#pragma once
// What a local backend's worker thread owns: its connection to the cloud database and what it keeps
// between jobs. Touched only by jobs on that thread.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/db/Database.h"
#include "platform/backend/AccountStore.h"
#include "platform/backend/BackendPath.h"
#include "platform/backend/CloudTree.h"
#include "platform/backend/RealtimeDatabase.h"

namespace Platform::Backend {

struct WorkerListener {
    BackendPath path;
    bool delivered = false;           // the first value has been sent
    std::optional<std::string> last;  // the value last sent (nullopt: the node held nothing)
    std::string lastError;
};

struct WorkerState {
    Engine::Db::Database db;
    std::unique_ptr<CloudTree> tree;
    std::unique_ptr<AccountStore> accounts;
    std::map<ListenerId, WorkerListener> listeners;
    std::int64_t seenVersion = -1;
};

}  // namespace Platform::Backend
