#pragma once
// The reader of addressable records, for the .cpp files that load records (the JSON library is parsed here).
#include <memory>
#include <string>

#include "engine/assets/Addressables.h"
#include "engine/base/Json.h"

namespace Engine::Addressables::detail {

template <class T>
LoadedAsset ReadFieldsAsset(const std::string& assetKey) {
    auto out = std::make_shared<T>();
    FromJson(ReadJson(assetKey), *out, {.asset = assetKey});
    return LoadedAsset{typeid(T), std::shared_ptr<const void>(std::move(out))};
}

}  // namespace Engine::Addressables::detail
