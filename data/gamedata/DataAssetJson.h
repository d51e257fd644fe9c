#pragma once
// The JSON binding of data assets, for the .cpp files that read them (the JSON library is parsed here).
#include <string>
#include <string_view>

#include "data/gamedata/DataAsset.h"
#include "engine/base/Json.h"

namespace Engine {

template <VeloraModule::DataStorage::DataAssetType T>
void JsonCodec<T>::Read(const Json& j, T& v, ReadContext& c) {
    v = T{};
    if (j.is_null()) return;
    if (j.is_string()) {
        auto key = j.get<std::string>();
        const Json& body = VeloraModule::DataStorage::Detail::LoadAssetJson(key, c);
        ReadContext inner;
        inner.asset = key;
        inner.strictUnknown = c.strictUnknown;
        ReadRecord(body, v, inner);
        v.assetKey = key;
        return;
    }
    ReadRecord(j, v, c);
}

template <VeloraModule::DataStorage::DataAssetType T>
Json JsonCodec<T>::Write(const T& v, WriteContext& c) {
    if (!v.assetKey.empty()) return Json(v.assetKey);
    return WriteRecord(v, c);
}

}  // namespace Engine

namespace VeloraModule::DataStorage {

template <DataAssetType T>
T LoadDataAsset(std::string_view key) {
    T out{};
    Engine::FromJson(Engine::Json(std::string(key)), out);
    return out;
}

}  // namespace VeloraModule::DataStorage
