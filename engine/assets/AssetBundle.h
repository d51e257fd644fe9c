#pragma once
// A bundle: data that arrives after the game was built, never code. On disk it is gzip-compressed JSON:
//   {"format": "panterra-bundle", "version": 1, "name": "parisbundle", "kind": "assets" | "scenes",
//    "objects": [{"name": "ParisMenu", "document": <prefab document>}],        (assets bundles)
//    "scenes":  [{"path": "bundles/paris/Cafe", "scene": <scene document>}]}   (scenes bundles)
// Reading checks everything before anything is used: the packed and the inflated size, the JSON depth
// limit, the number of entries, entry paths and names (plain segments: no absolute path, "..", ".",
// backslash or control character; each name once), and that every component names a registered type.
// A bundle that fails any check is refused whole.
//
// Bundles the game has loaded are kept for the run (Register); the scene manager finds their scenes by
// path and by name (the path's last segment), after its builders and the built-in scenes.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/JsonFwd.h"

namespace Engine {

enum class BundleKind { Assets, Scenes };

struct BundleLimits {
    std::size_t maxPacked = 32u << 20;
    std::size_t maxInflated = 64u << 20;
    std::size_t maxEntries = 512;
};

class AssetBundle {
public:
    static constexpr const char* kFormat = "panterra-bundle";
    static constexpr int kVersion = 1;

    // The checked bundle, or null with the reason in `error` (prefixed by `source`).
    static std::shared_ptr<const AssetBundle> Read(std::string_view packed, const std::string& source,
                                                   std::string* error, const BundleLimits& limits = {});
    // The same checks on a manifest that is not packed (a packer's own check before it writes).
    static std::shared_ptr<const AssetBundle> FromManifest(const Json& manifest, const std::string& source,
                                                           std::string* error, const BundleLimits& limits = {});
    // The manifest gzip-compressed, as Read takes it. No checks: pack what FromManifest accepted.
    static std::string Pack(const Json& manifest);
    static std::string PackText(std::string_view text);

    ~AssetBundle();
    const std::string& name() const { return name_; }
    BundleKind kind() const { return kind_; }
    // A named object's prefab document; null when the bundle has none of that name.
    const Json* LoadAsset(std::string_view name) const;
    std::vector<std::string> GetAllAssetNames() const;
    // The scene paths in the bundle's order.
    std::vector<std::string> GetAllScenePaths() const;
    const Json* SceneDocument(std::string_view path) const;
    const Json& manifest() const { return *doc_; }

    // ---- the bundles loaded in this run ----
    // Keeps the bundle; a bundle of the same name replaces the one before. A scene that a builder or a
    // built-in scene already answers to keeps that one (logged).
    static void Register(std::shared_ptr<const AssetBundle> bundle);
    // The scene document a loaded bundle holds at `path`, else the first one whose last path segment is
    // `path`; null when none. `foundPath` (may be null) receives its path.
    static const Json* FindScene(std::string_view path, std::string* foundPath = nullptr);
    static std::shared_ptr<const AssetBundle> Loaded(std::string_view name);

private:
    AssetBundle() = default;
    std::string name_;
    BundleKind kind_ = BundleKind::Assets;
    std::unique_ptr<Json> doc_;
};

}  // namespace Engine
