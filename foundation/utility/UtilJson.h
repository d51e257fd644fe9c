#pragma once
// Util's record templates, for the .cpp files that load or save records (the JSON library is parsed here).
#include <exception>
#include <string>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "foundation/utility/FileStore.h"
#include "foundation/utility/Util.h"

namespace VeloraModule::Utility {

template <class T>
void Util::LoadPersident(const std::string& folder, const std::string& name, T& target) {
    auto text = FileStore::ReadText(folder, name);
    if (!text) return;
    const std::string where = FileStore::PathOf(folder, name);
    try {
        T copy = target;
        Engine::FromJson(Engine::ParseJson(*text, where), copy, Engine::ReadOptions{where});
        target = std::move(copy);
    } catch (const std::exception& e) {
        Engine::LogError("LoadPersident " + where + ": " + e.what());
    }
}
template <class T>
void Util::SavePersident(const std::string& folder, const std::string& name, const T& record) {
    FileStore::WriteText(folder, name, Engine::ToJsonText(record));
}

}  // namespace VeloraModule::Utility
