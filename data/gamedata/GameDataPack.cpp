/*
 * Packs authored JSON into compressed text and unpacks it again. Packing parses the text, checks
 * it against the record type its kind names, then compresses it; unpacking reverses this and
 * indents the result.
 */
#include "data/gamedata/GameDataPack.h"

#include "data/CompressData.h"
#include "data/gamedata/CountryData.h"
#include "engine/base/Json.h"
#include "level/records/CustomerOrderData.h"

namespace Panterra::GameData {

namespace {

template <class T>
void Check(const Engine::Json& j, std::string_view asset) {
    // The record is thrown away: reading it is the whole check.
    T record{};
    Engine::FromJson(j, record, {.asset = std::string(asset), .strictUnknown = true});
}

}  // namespace

bool IsPackKind(std::string_view kind) {
    return kind == "CountryData" || kind == "RestaurantData" || kind == "CustomerOrderData";
}

std::string PackGameData(std::string_view jsonText, std::string_view asset, std::string_view kind) {
    Engine::Json j = Engine::ParseJson(jsonText, std::string(asset));
    // An empty kind skips the check. A kind added here must also be added to IsPackKind.
    if (kind == "CountryData") Check<CountryData>(j, asset);
    else if (kind == "RestaurantData") Check<RestaurantData>(j, asset);
    else if (kind == "CustomerOrderData") Check<CustomerOrderData>(j, asset);
    else if (!kind.empty())
        throw Engine::FieldError(std::string(asset) + ": unknown record kind '" + std::string(kind) + "'");
    // Packs the parsed JSON, not the checked record, so no default values are added.
    return CompressData::Compress(j.dump());
}

std::string UnpackGameData(std::string_view packedText, std::string_view asset) {
    std::string json;
    try {
        json = CompressData::UnCompress(packedText);
    } catch (const CompressData::Error& e) {
        // Rethrown to put the asset's name in the message.
        throw CompressData::Error(std::string(asset) + ": " + e.what());
    }
    return Engine::ParseJson(json, std::string(asset)).dump(2) + "\n";
}

}  // namespace Panterra::GameData
