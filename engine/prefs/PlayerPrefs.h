#pragma once
// Stored preferences: small typed values by key, kept in memory and written to "prefs.json" in the data
// folder by Save. Like the platform's, a value set but not saved is gone after a restart; the app saves on
// quit and wherever the game flushes. The file is read on first use from the current data folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class PlayerPrefs {
public:
    static constexpr const char* kFileName = "prefs.json";

    // A key missing, or holding another kind of value, reads as the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the values to the file (atomically) when anything changed; false, logged, when it cannot.
    // SaveUnsynced writes the same way without waiting for the disk: the file survives a crash of the
    // process but is not promised across a power loss (for values that pair with a store kept to that).
    static bool Save();
    static bool SaveUnsynced();

    static std::filesystem::path FilePath();
};

}  // namespace Engine
