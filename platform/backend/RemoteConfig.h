#pragma once
// Remote configuration stand-in: defaults, fetch, activate and typed reads by key. The local
// implementation fetches a JSON object of values from a file in the cloud folder, so a tester can change a
// switch without rebuilding. Completions run on the main loop.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/backend/ResponseControls.h"

namespace Platform::Backend {

using ConfigDefault = std::variant<std::string, bool, std::int64_t, double>;

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::int64_t fetchTimeTicks = 0;
};

class RemoteConfig {
public:
    static RemoteConfig& DefaultInstance();

    // Takes effect at once; `done` runs on the main loop.
    void SetDefaultsAsync(const std::vector<std::pair<std::string, ConfigDefault>>& defaults,
                          std::function<void()> done = {});
    // Reads the values file; values younger than `cacheExpirationSeconds` are not fetched again.
    void FetchAsync(double cacheExpirationSeconds, std::function<void(bool succeeded)> done);
    const ConfigInfo& Info() const { return info_; }
    // Makes the last fetched values the active ones; `done(changed)` on the main loop.
    void ActivateAsync(std::function<void(bool changed)> done = {});

    std::vector<std::string> Keys() const;
    bool HasValue(const std::string& key) const;
    // Active value, else default, else "", false, 0.
    std::string GetString(const std::string& key) const;
    bool GetBool(const std::string& key) const;
    std::int64_t GetLong(const std::string& key) const;
    double GetDouble(const std::string& key) const;

    // The local values file: "<cloud folder>/remote_config.json" unless set.
    std::filesystem::path ValuesFile() const;
    void SetValuesFile(const std::filesystem::path& file) { valuesFile_ = file; }
    ResponseControls controls;

private:
    const std::string* Lookup(const std::string& key) const;
    std::map<std::string, std::string> defaults_, fetched_, active_;
    bool hasFetched_ = false;
    ConfigInfo info_;
    std::filesystem::path valuesFile_;
};

}  // namespace Platform::Backend
