#pragma once
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Json.h"

namespace VeloraModule::DataStorage {

// Base of the editor-made data assets. A field holding one is written inline ({"data": ...}) or names a
// shared asset by its key ("gamedata/BoosterTable"), so one table can serve several scenes.
struct DataAsset {
    std::string assetKey;  // the asset it was read from; empty when inline

    bool operator==(const DataAsset&) const = default;
};

template <class T>
concept DataAssetType = std::is_base_of_v<DataAsset, T>;

// Reads a data asset by key; a missing or unreadable asset is a FieldError naming it.
template <DataAssetType T>
T LoadDataAsset(std::string_view key);

namespace Detail {
const Engine::Json& LoadAssetJson(std::string_view key, Engine::ReadContext& c);
}

}  // namespace VeloraModule::DataStorage

namespace Engine {

template <VeloraModule::DataStorage::DataAssetType T>
struct JsonCodec<T> {
    static void Read(const Json& j, T& v, ReadContext& c) {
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
    static Json Write(const T& v, WriteContext& c) {
        if (!v.assetKey.empty()) return Json(v.assetKey);
        return WriteRecord(v, c);
    }
};

}  // namespace Engine

namespace VeloraModule::DataStorage {

template <DataAssetType T>
T LoadDataAsset(std::string_view key) {
    T out{};
    Engine::FromJson(Engine::Json(std::string(key)), out);
    return out;
}

}  // namespace VeloraModule::DataStorage
