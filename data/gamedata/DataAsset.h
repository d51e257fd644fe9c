#pragma once
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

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
// The codec's bodies (DataAssetJson.h); free functions, because clang cannot match out-of-line members
// of a constrained partial specialization.
template <DataAssetType T>
void ReadDataAsset(const Engine::Json& j, T& v, Engine::ReadContext& c);
template <DataAssetType T>
Engine::Json WriteDataAsset(const T& v, Engine::WriteContext& c);
}  // namespace Detail

}  // namespace VeloraModule::DataStorage

namespace Engine {

// A data asset reads inline or from the asset its key names; written back the same way. Defined in
// DataAssetJson.h, which the .cpp files reading data assets include.
template <VeloraModule::DataStorage::DataAssetType T>
struct JsonCodec<T> {
    static void Read(const Json& j, T& v, ReadContext& c) { VeloraModule::DataStorage::Detail::ReadDataAsset(j, v, c); }
    static auto Write(const T& v, WriteContext& c) { return VeloraModule::DataStorage::Detail::WriteDataAsset(v, c); }
};

}  // namespace Engine
