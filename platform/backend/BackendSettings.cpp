/*
 * Fills in unset folders and derives the cloud's file locations; the data folder is asked for only
 * when a folder is empty.
 */
#include "platform/backend/BackendSettings.h"

#include "engine/core/Application.h"

namespace Platform::Backend {

BackendSettings BackendSettings::Resolved() const {
    BackendSettings s = *this;
    if (s.cloudDir.empty() || s.installDir.empty()) {
        std::filesystem::path data = Engine::Application::persistentDataPath();
        if (s.cloudDir.empty()) s.cloudDir = data / "cloud";
        if (s.installDir.empty()) s.installDir = data / "backend";
    }
    return s;
}

std::filesystem::path BackendSettings::DatabaseFile() const { return cloudDir / "cloud.db"; }
std::filesystem::path BackendSettings::StorageRoot() const { return cloudDir / "storage"; }

// Resolving first pins down the cloud folder, so both installs share it even when these settings
// left it empty.
BackendSettings BackendSettings::OtherInstall(const std::filesystem::path& otherInstallDir) const {
    BackendSettings s = Resolved();
    s.installDir = otherInstallDir;
    return s;
}

}  // namespace Platform::Backend
