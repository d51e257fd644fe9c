#pragma once
// The JSON text of a saved record, for the .cpp files that write records (the JSON library is parsed here).
#include <string>

#include "data/userdata/MainPlayerData.h"
#include "engine/base/Json.h"

namespace Panterra::UserData {

template <class T>
std::string RecordJson(const T& record) {
    return Engine::WrittenJsonText(&record, Engine::CodecOf<T>(), -1, true);
}

}  // namespace Panterra::UserData
