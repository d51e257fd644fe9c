#pragma once
// The JSON binding of data assets, for the .cpp files that read them (the JSON library is parsed here).
#include <string>
#include <string_view>

#include "data/gamedata/DataAsset.h"
#include "engine/base/Json.h"

namespace VeloraModule::DataStorage::Detail {

using Engine::Json;
using Engine::ReadContext;
using Engine::WriteContext;

template <DataAssetType T>
void ReadDataAsset(const Json& j, T& v, ReadContext& c) {
    v = T{};
    if (j.is_null()) return;
    if (j.is_string()) {
        auto key = j.get<std::string>();
        const Json& body = LoadAssetJson(key, c);
        ReadContext inner;
        inner.asset = key;
        inner.strictUnknown = c.strictUnknown;
        Engine::ReadRecord(body, v, inner);
        v.assetKey = key;
        return;
    }
    Engine::ReadRecord(j, v, c);
}

template <DataAssetType T>
Json WriteDataAsset(const T& v, WriteContext& c) {
    if (!v.assetKey.empty()) return Json(v.assetKey);
    return Engine::WriteRecord(v, c);
}

}  // namespace VeloraModule::DataStorage::Detail

namespace VeloraModule::DataStorage {

template <DataAssetType T>
T LoadDataAsset(std::string_view key) {
    T out{};
    Engine::FromJson(Engine::Json(std::string(key)), out);
    return out;
}

}  // namespace VeloraModule::DataStorage
