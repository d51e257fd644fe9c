#pragma once
// The password of this install's backend account: random, made on the device the first time it is
// needed, and kept in a file only the user can read. It is never logged.
#include <filesystem>
#include <optional>
#include <string>

namespace Panterra::DataHelper {

class DeviceAccountSecret {
public:
    // The stored secret, made and stored first when there is none; nullopt (reason in `error`) when it can
    // be neither read nor stored.
    static std::optional<std::string> GetOrCreate(std::string* error = nullptr);
    // <data folder>/secrets/device_account
    static std::filesystem::path FilePath();
};

}  // namespace Panterra::DataHelper
