#pragma once
// Data assets by key: a path relative to the asset folder, with or without ".json"
// ("scenes/menu", "prefabs/Patty"). Keys never leave the asset folder.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Engine::Assets {

void SetRoot(const std::filesystem::path& root);
const std::filesystem::path& Root();
// A key that names a file inside the asset folder (no "..", not absolute).
bool IsSafeKey(std::string_view key);
std::optional<std::filesystem::path> Resolve(std::string_view key);
bool Exists(std::string_view key);
std::optional<std::string> ReadText(std::string_view key);
// Parsed and cached for the life of the world; a missing or broken asset is a FieldError naming it.
const Json& LoadJson(std::string_view key);
void ClearCache();
// Loads the asset and, through its text, every asset it names (prefab keys, skeleton data, nested
// prefabs), so that instantiating it later reads nothing from the disk. A key that names no asset is
// skipped; a broken asset is a FieldError, as LoadJson reports it.
void Preload(std::string_view key);
// Test hook: called with the key of each LoadJson that reads the disk (not served from the cache). Null in
// the game; a test world's reset clears it.
void SetLoadProbe(std::function<void(std::string_view key)> probe);

// Reads a whole file; nullopt when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);
// Engine::Files::WriteAtomic, durable and shared: kept for the callers that write game files.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content);

}  // namespace Engine::Assets
