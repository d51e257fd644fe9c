/*
 * Turns a folder of JSON documents into a bundle file in three steps: PackFolder builds the
 * manifest, PackChecked packs it and reads it back, and Publish writes the packed bytes into the
 * storage folder. Each step throws on failure, so a bad document stops the work before anything is
 * written.
 */
#include "app/BundlePacker.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "app/AssetBundleManager.h"
#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "kitchen/KitchenLayout.h"

namespace Panterra::App {
namespace fs = std::filesystem;

namespace {
// The size test must come first, since the unsigned subtraction would wrap for a string shorter
// than the ending.
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

Engine::Json BundlePacker::PackFolder(const fs::path& folder, const std::string& name, Engine::BundleKind kind) {
    if (!fs::is_directory(folder)) throw std::runtime_error(folder.string() + ": not a folder");
    std::vector<std::string> files;
    // extension() is only the last suffix, so ".kitchen.json" files are collected here too.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path().lexically_relative(folder).generic_string());
    // Directory iteration has no specified order; sorting is what makes the output repeatable.
    std::sort(files.begin(), files.end());
    Engine::Json manifest{{"format", Engine::AssetBundle::kFormat},
                          {"version", Engine::AssetBundle::kVersion},
                          {"name", name},
                          {"kind", kind == Engine::BundleKind::Assets ? "assets" : "scenes"}};
    Engine::Json entries = Engine::Json::array();
    for (const auto& rel : files) {
        const fs::path path = folder / rel;
        auto text = Engine::Assets::ReadFile(path);
        if (!text) throw std::runtime_error(path.string() + ": cannot be read");
        Engine::Json doc = Engine::ParseJson(*text, path.string());
        if (kind == Engine::BundleKind::Assets) {
            if (EndsWith(rel, kKitchenSuffix))
                throw std::runtime_error(path.string() + ": a kitchen belongs in a scenes bundle");
            // Five is the length of ".json". Subfolders stay in the name: "menus/ParisMenu.json"
            // becomes "menus/ParisMenu".
            entries.push_back({{"name", rel.substr(0, rel.size() - 5)}, {"document", std::move(doc)}});
        } else if (EndsWith(rel, kKitchenSuffix)) {
            // Tested before the plain case, which would leave ".kitchen" in the path.
            // "paris/one.kitchen.json" has 22 characters, and taking off 13 gives "paris/one".
            const std::string scenePath = rel.substr(0, rel.size() - std::string(kKitchenSuffix).size());
            entries.push_back({{"path", scenePath},
                               {"scene", Brasswick::Panterra::Core::KitchenLayout::ToScene(doc, path.string())}});
        } else {
            entries.push_back({{"path", rel.substr(0, rel.size() - 5)}, {"scene", std::move(doc)}});
        }
    }
    manifest[kind == Engine::BundleKind::Assets ? "objects" : "scenes"] = std::move(entries);
    return manifest;
}

std::string BundlePacker::PackChecked(const Engine::Json& manifest) {
    std::string packed = Engine::AssetBundle::Pack(manifest);
    std::string error;
    if (!Engine::AssetBundle::Read(packed, "packed bundle", &error)) throw std::runtime_error(error);
    return packed;
}

// The file is named after the name stored inside the bundle, so that name must equal the file name
// the bundle manager asks for, such as "japanbundle".
fs::path BundlePacker::Publish(const std::string& packed, const fs::path& cloudDir) {
    std::string error;
    auto bundle = Engine::AssetBundle::Read(packed, "bundle to publish", &error);
    if (!bundle) throw std::runtime_error(error);
    const fs::path target = cloudDir / "storage" / AssetBundleManager::kFolder / bundle->name();
    if (!Engine::Files::WriteAtomic(target, packed, Engine::Files::kShared, Engine::Files::Durability::Durable, &error))
        throw std::runtime_error(target.string() + ": " + error);
    return target;
}

}  // namespace Panterra::App
