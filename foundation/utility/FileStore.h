#pragma once
// The ".zq" file store: one record's JSON text per file "<folder>/<name>.zq", held as one string in the
// binary serialisation format earlier versions of the game wrote (header, string object, message end).
#include <optional>
#include <string>
#include <string_view>

namespace VeloraModule::Utility::FileStore {

std::string PathOf(const std::string& folder, const std::string& name);
bool Exists(const std::string& folder, const std::string& name);
// The stored text; nullopt when the file is missing, or (logged) when it is foreign, truncated or too big.
std::optional<std::string> ReadText(const std::string& folder, const std::string& name);
// Creates the folder when missing; replaces the file atomically. False (logged) on failure.
bool WriteText(const std::string& folder, const std::string& name, std::string_view json);
// Deletes when present, logging "File  <folder>/<name>.zq Deleted Successful!" as a warning.
void Delete(const std::string& folder, const std::string& name);

// The byte format, for tests and the old-save migration.
std::string Encode(std::string_view text);
std::optional<std::string> Decode(std::string_view bytes, std::string* error = nullptr);

}  // namespace VeloraModule::Utility::FileStore
