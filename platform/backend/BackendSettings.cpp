#include "platform/backend/BackendSettings.h"

#include "engine/core/Application.h"
#include "engine/base/Log.h"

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

BackendSettings BackendSettings::OtherInstall(const std::filesystem::path& otherInstallDir) const {
    BackendSettings s = Resolved();
    s.installDir = otherInstallDir;
    return s;
}

std::vector<std::string> BackendSettings::ApplyCommandLine(const std::vector<std::string>& args, bool* ok) {
    static const std::string kOpt = "--cloud-dir";
    std::vector<std::string> rest;
    bool good = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == kOpt) {
            if (i + 1 < args.size() && !args[i + 1].empty()) {
                cloudDir = args[++i];
            } else {
                Engine::LogError("--cloud-dir needs a folder");
                good = false;
            }
        } else if (a.rfind(kOpt + "=", 0) == 0) {
            std::string v = a.substr(kOpt.size() + 1);
            if (v.empty()) {
                Engine::LogError("--cloud-dir needs a folder");
                good = false;
            } else {
                cloudDir = v;
            }
        } else {
            rest.push_back(a);
        }
    }
    if (ok) *ok = good;
    return rest;
}

}  // namespace Platform::Backend
