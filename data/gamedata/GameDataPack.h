#pragma once
// Authored game-data JSON <-> the compressed text asset the game loads.
#include <string>
#include <string_view>

namespace Panterra::GameData {

// Record kinds a file can be checked against: "CountryData", "RestaurantData", "CustomerOrderData".
bool IsPackKind(std::string_view kind);

// Reads the JSON (a FieldError naming `asset` when it is none), checks it against `kind` when one is
// given (unknown fields are errors there, to catch misspelt keys), and returns the compact JSON packed.
std::string PackGameData(std::string_view jsonText, std::string_view asset, std::string_view kind = {});
// The packed text back as indented JSON; CompressData::Error or FieldError when it cannot be read.
std::string UnpackGameData(std::string_view packedText, std::string_view asset);

}  // namespace Panterra::GameData
