#pragma once
// Reading the player rows back out of a damaged database file before it is set aside: first a plain scan of
// the player table through SQLite (no index, so a damaged index is never read), then a scan of every page of
// the file for table cells whose record is a key and a JSON object (the schema, the header and the indexes
// may all be gone). Read-only; never throws.
#include <filesystem>
#include <map>
#include <string>

namespace PlayerSalvage {

// Player documents by id. Where the page scan finds one id more than once (an older copy in a freed page),
// the last one in the file stands; a row the table scan read stands over any the page scan found. The page
// scan cannot tell tables apart: cells under `skipKey` (the other table's one row) are left out.
std::map<std::string, std::string> Rows(const std::filesystem::path& file, const char* table, const char* skipKey);

}  // namespace PlayerSalvage
