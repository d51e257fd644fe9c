#pragma once
// The backend stand-in as the tests configure it: a cloud and an install folder of the test's own, and a cheap
// password hash (its cost is the backend's concern, not the tests').
#include <filesystem>

#include "platform/backend/BackendServices.h"
#include "platform/backend/BackendSettings.h"

namespace TestBackend {

inline Platform::Backend::BackendSettings Settings(const std::filesystem::path& cloud,
                                                   const std::filesystem::path& install) {
    Platform::Backend::BackendSettings s;
    s.cloudDir = cloud;
    s.installDir = install;
    s.passwordIterations = 1000;
    return s;
}

// The usual layout under a test world's data folder: "cloud" and "backend".
inline void ConfigureIn(const std::filesystem::path& dataDir) {
    Platform::Backend::Configure(Settings(dataDir / "cloud", dataDir / "backend"));
}

}  // namespace TestBackend
