/*
 * Turns an asset key into its parsed JSON, reporting an unsafe or missing key through the caller's
 * read context.
 */
#include "data/gamedata/DataAsset.h"

#include "engine/assets/Assets.h"
#include "engine/base/Json.h"

namespace VeloraModule::DataStorage::Detail {

const Engine::Json& LoadAssetJson(std::string_view key, Engine::ReadContext& c) {
    // Tested before any lookup uses the key.
    if (!Engine::Assets::IsSafeKey(key)) c.Fail("'" + std::string(key) + "' is not an asset key");
    if (!Engine::Assets::Exists(key)) c.Fail("missing data asset '" + std::string(key) + "'");
    return Engine::Assets::LoadJson(key);
}

}  // namespace VeloraModule::DataStorage::Detail
