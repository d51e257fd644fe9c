#pragma once
// Makes the country bundles from folders of documents, for the bundle tool and the tests' fixtures.
//
// An assets folder: every "<name>.json" is a prefab document, the object <name>. A scenes folder: every
// "<path>.json" is a scene document and every "<path>.kitchen.json" a KitchenLayout description (turned
// into its scene), each at the scene path <path> (relative to the folder, '/'-separated). Files are taken
// in path order, so the same folder always packs the same bundle.
#include <filesystem>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::App {

class BundlePacker {
public:
    static constexpr const char* kKitchenSuffix = ".kitchen.json";

    // The bundle's manifest; a document that does not read is a FieldError naming its file.
    static Engine::Json PackFolder(const std::filesystem::path& folder, const std::string& name,
                                   Engine::BundleKind kind);
    // The manifest packed, once it passes every check a download must pass (else a runtime_error).
    static std::string PackChecked(const Engine::Json& manifest);
    // Writes a packed bundle into a cloud folder's storage, where the bundle manager asks for it
    // ("<cloud>/storage/AssetBundle_Android/<bundle name>"); the path written. The bundle is checked first.
    static std::filesystem::path Publish(const std::string& packed, const std::filesystem::path& cloudDir);
};

}  // namespace Panterra::App
