#pragma once
// Data assets by key: a path relative to the asset folder, with or without ".json"
// ("scenes/menu", "prefabs/Patty"). Keys never leave the asset folder.
#include <filesystem>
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

// Reads a whole file; nullopt when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);
// How far a write is pushed before it counts as done.
enum class WriteDurability {
    // Synced to the disk before the rename: the file survives a power loss.
    Synced,
    // Written and renamed, not synced: it survives a crash of the process (the system holds it), not
    // necessarily a power loss; for a file that pairs with a store kept to the same promise.
    ProcessCrash,
};
// Writes via a temporary file, flush and rename, so a reader never sees half a file.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content,
                     WriteDurability durability = WriteDurability::Synced);

}  // namespace Engine::Assets
