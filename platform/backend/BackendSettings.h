#pragma once
// Where the local backend keeps its state and how it behaves. The cloud folder holds what a real backend
// would hold for every install (the database tree, accounts, stored files); two installs pointed at one
// cloud folder share it. The install folder holds what stays on this device (the signed-in session).
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/PasswordHash.h"

namespace Platform::Backend {

struct BackendSettings {
    std::filesystem::path cloudDir;    // empty: <data folder>/cloud
    std::filesystem::path installDir;  // empty: <data folder>/backend
    int busyTimeoutMs = 5000;
    int passwordIterations = PasswordHash::kDefaultIterations;
    // Each frame waits (up to the limit) for the worker to finish what was asked before the frame, so
    // that answers arrive the frame after the request: a quick backend, and a deterministic one.
    bool frameSync = true;
    int frameSyncLimitMs = 10000;

    // Empty folders replaced by their defaults under the current data folder.
    BackendSettings Resolved() const;
    std::filesystem::path DatabaseFile() const;  // of resolved settings
    std::filesystem::path StorageRoot() const;
    // The same cloud as these settings, seen from another install with its own folder.
    BackendSettings OtherInstall(const std::filesystem::path& otherInstallDir) const;
};

}  // namespace Platform::Backend
