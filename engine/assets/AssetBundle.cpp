/*
 * Turns gzip-compressed JSON into a checked, read-only bundle and keeps the bundles of the run in
 * a registry where scenes are looked up. Read tests the packed size, inflates, parses and hands
 * the document to FromManifest, which walks all of it before copying it into the bundle. A failed
 * check throws Refusal, which those two entry points turn into null plus an error text. The
 * accessors rely on that walk and index the manifest without testing it again.
 */
#include "engine/assets/AssetBundle.h"

#include <zlib.h>

#include <climits>
#include <map>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

namespace Engine {
namespace {

std::map<std::string, std::shared_ptr<const AssetBundle>, std::less<>>& LoadedMap() {
    static std::map<std::string, std::shared_ptr<const AssetBundle>, std::less<>> m;
    return m;
}
// Bundle names in the order of registration, which decides who wins in FindScene. It must hold the
// same names as LoadedMap, because FindScene calls map.at for them and that throws on a missing
// one.
std::vector<std::string>& LoadOrder() {
    static std::vector<std::string> order;
    return order;
}
StaticReset reset{[] {
    LoadedMap().clear();
    LoadOrder().clear();
}};

// Carries bad bundle data out of nested checks. Read and FromManifest catch this type alone, so
// other exceptions, such as a failed allocation, still reach the caller.
struct Refusal {
    std::string why;
};
[[noreturn]] void Refuse(std::string why) { throw Refusal{std::move(why)}; }

std::string Inflate(std::string_view packed, std::size_t cap) {
    if (packed.empty()) Refuse("empty file");
    // avail_in is an unsigned int, so the cast below would cut a longer input short.
    if (packed.size() > UINT_MAX) Refuse("too large");
    z_stream zs{};
    // 15 is the largest window size; the added 16 makes zlib expect a gzip wrapper.
    if (inflateInit2(&zs, 15 + 16) != Z_OK) Refuse("gzip: cannot start the decompressor");
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    zs.avail_in = static_cast<uInt>(packed.size());
    std::string out;
    char buffer[64 * 1024];
    int ret = Z_OK;
    // Errors inside the loop are kept here and raised after inflateEnd, since throwing at once
    // would leak zlib's state.
    std::string failure;
    while (ret != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        ret = inflate(&zs, Z_NO_FLUSH);
        if (ret != Z_OK && ret != Z_STREAM_END) {
            failure = std::string("damaged gzip stream: ") + (zs.msg ? zs.msg : "unreadable data");
            break;
        }
        out.append(buffer, sizeof buffer - zs.avail_out);
        // Measures the bytes really produced. The text can pass the cap by at most one buffer,
        // 65536 bytes, before the loop stops.
        if (out.size() > cap) {
            failure = "inflated bundle is larger than " + std::to_string(cap) + " bytes";
            break;
        }
        // Input used up with room left in the buffer means no more output can come, yet the end of
        // the stream was not reached. With a full buffer the loop must go on, as zlib may still
        // hold output.
        if (ret == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            failure = "damaged gzip stream: it ends early";
            break;
        }
    }
    if (failure.empty() && zs.avail_in != 0) failure = "damaged gzip stream: bytes after its end";
    inflateEnd(&zs);
    if (!failure.empty()) Refuse(failure);
    return out;
}

// A path or name of plain segments.
void CheckPath(const std::string& p, const std::string& what) {
    if (p.empty()) Refuse(what + " is empty");
    if (p.front() == '/') Refuse(what + " \"" + p + "\" is absolute");
    std::size_t start = 0;
    while (true) {
        // In "bundles/paris/Cafe" the slashes are at 7 and 13, so the segments start at 0, 8 and
        // 14. A doubled or trailing slash gives an empty segment, which is refused.
        auto slash = p.find('/', start);
        std::string seg = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (seg.empty() || seg == "." || seg == "..") Refuse(what + " \"" + p + "\" has a '" + seg + "' segment");
        for (char ch : seg) {
            // Where char is signed, bytes from 0x80 up, as in UTF-8 letters, would be negative and
            // count as control characters without this cast.
            auto c = static_cast<unsigned char>(ch);
            if (c < 0x20 || c == 0x7f || ch == '\\' || ch == ':')
                Refuse(what + " \"" + p + "\" has a control character, backslash or colon");
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
}

const std::string& StringField(const Json& o, const char* key, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_string()) Refuse(where + ": \"" + key + "\" must be a string");
    return it->get_ref<const std::string&>();
}

// `o` must already be known to be an object, as key() works on object iterators only. A misspelt
// optional key, such as "object" in a scene, is thus reported instead of ignored.
void OnlyKeys(const Json& o, std::initializer_list<const char*> keys, const std::string& where) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) Refuse(where + ": unknown key \"" + it.key() + "\"");
    }
}

// Every object of a document (and its children) names only registered component types.
void CheckObject(const Json& o, const std::string& where, std::size_t& count, std::size_t cap) {
    if (!o.is_object()) Refuse(where + ": an object must be a JSON object");
    // The count is shared by all entries and their nested children, so the cap limits the whole
    // bundle and not one tree.
    if (++count > cap) Refuse("more than " + std::to_string(cap) + " objects");
    if (auto prefab = o.find("prefab"); prefab != o.end())
        if (!prefab->is_string() || !Assets::IsSafeKey(prefab->get<std::string>()))
            Refuse(where + ": a prefab key must be a plain asset key");
    if (auto comps = o.find("components"); comps != o.end()) {
        if (!comps->is_array()) Refuse(where + ": \"components\" must be an array");
        for (const auto& c : *comps) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                Refuse(where + ": a component needs a \"type\"");
            const std::string type = c["type"].get<std::string>();
            const ComponentType* t = FindComponentType(type);
            if (!t || !t->create) Refuse(where + ": unknown component type \"" + type + "\"");
        }
    }
    if (auto kids = o.find("children"); kids != o.end()) {
        if (!kids->is_array()) Refuse(where + ": \"children\" must be an array");
        for (const auto& k : *kids) CheckObject(k, where, count, cap);
    }
}

}  // namespace

// Defined here because the header only forward-declares Json, and unique_ptr needs the complete
// type to delete it.
AssetBundle::~AssetBundle() = default;

std::shared_ptr<const AssetBundle> AssetBundle::Read(std::string_view packed, const std::string& source,
                                                     std::string* error, const BundleLimits& limits) {
    try {
        if (packed.size() > limits.maxPacked)
            Refuse("the file is larger than " + std::to_string(limits.maxPacked) + " bytes");
        const std::string text = Inflate(packed, limits.maxInflated);
        std::string parseError;
        auto doc = TryParseJson(text, source, &parseError);
        if (!doc) Refuse(parseError);
        // FromManifest catches its own refusals and has already put the source before the reason,
        // so its null passes through without a second prefix.
        return FromManifest(*doc, source, error, limits);
    } catch (const Refusal& r) {
        if (error) *error = source + ": " + r.why;
        return nullptr;
    }
}

std::shared_ptr<const AssetBundle> AssetBundle::FromManifest(const Json& doc, const std::string& source,
                                                             std::string* error, const BundleLimits& limits) {
    try {
        if (!doc.is_object()) Refuse("a bundle is a JSON object");
        OnlyKeys(doc, {"format", "version", "name", "kind", "objects", "scenes"}, "bundle");
        if (StringField(doc, "format", "bundle") != kFormat) Refuse("not a bundle (format)");
        auto version = doc.find("version");
        // The type test must come first: get<long long>() would turn 1.5 into 1. A version written
        // as 1.0 is a floating-point number in JSON terms here and is refused too.
        if (version == doc.end() || !version->is_number_integer() || version->get<long long>() != kVersion)
            Refuse("unsupported bundle version");
        std::shared_ptr<AssetBundle> b(new AssetBundle());
        b->name_ = StringField(doc, "name", "bundle");
        CheckPath(b->name_, "the bundle name");
        if (b->name_.find('/') != std::string::npos) Refuse("the bundle name has a '/'");
        const std::string& kind = StringField(doc, "kind", "bundle");
        if (kind == "assets") b->kind_ = BundleKind::Assets;
        else if (kind == "scenes") b->kind_ = BundleKind::Scenes;
        else Refuse("unknown bundle kind \"" + kind + "\"");
        const char* listKey = b->kind_ == BundleKind::Assets ? "objects" : "scenes";
        const char* otherKey = b->kind_ == BundleKind::Assets ? "scenes" : "objects";
        if (doc.contains(otherKey)) Refuse(std::string("an ") + kind + " bundle holds no \"" + otherKey + "\"");
        auto list = doc.find(listKey);
        if (list == doc.end() || !list->is_array()) Refuse(std::string("\"") + listKey + "\" must be an array");
        if (list->size() > limits.maxEntries) Refuse("more than " + std::to_string(limits.maxEntries) + " entries");
        std::set<std::string> seen;
        std::size_t objects = 0;
        // With the default 512 entries this gives 512 * 64 = 32768 objects; the next one is
        // refused.
        const std::size_t objectCap = limits.maxEntries * 64;
        for (const auto& entry : *list) {
            if (!entry.is_object()) Refuse("an entry must be an object");
            if (b->kind_ == BundleKind::Assets) {
                OnlyKeys(entry, {"name", "document"}, "entry");
                const std::string& n = StringField(entry, "name", "entry");
                CheckPath(n, "the object name");
                if (!seen.insert(n).second) Refuse("the object name \"" + n + "\" comes twice");
                auto d = entry.find("document");
                if (d == entry.end()) Refuse("\"" + n + "\": no \"document\"");
                CheckObject(*d, n, objects, objectCap);
            } else {
                OnlyKeys(entry, {"path", "scene"}, "entry");
                const std::string& p = StringField(entry, "path", "entry");
                CheckPath(p, "the scene path");
                if (!seen.insert(p).second) Refuse("the scene path \"" + p + "\" comes twice");
                auto s = entry.find("scene");
                if (s == entry.end() || !s->is_object()) Refuse("\"" + p + "\": \"scene\" must be an object");
                OnlyKeys(*s, {"name", "objects"}, p);
                if (auto objs = s->find("objects"); objs != s->end()) {
                    if (!objs->is_array()) Refuse(p + ": \"objects\" must be an array");
                    for (const auto& o : *objs) CheckObject(o, p, objects, objectCap);
                }
            }
        }
        // Copied last, once the checks have passed, so the bundle does not depend on the caller's
        // document. The pointers that LoadAsset and SceneDocument return lead into this copy and
        // live only as long as the bundle.
        b->doc_ = std::make_unique<Json>(doc);
        return b;
    } catch (const Refusal& r) {
        if (error) *error = source + ": " + r.why;
        return nullptr;
    }
}

std::string AssetBundle::Pack(const Json& manifest) { return PackText(manifest.dump()); }

std::string AssetBundle::PackText(std::string_view text) {
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: cannot start the compressor");
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    std::string out;
    char buffer[64 * 1024];
    int ret = Z_OK;
    while (ret != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        // The whole input is there from the start, so each call asks to finish. Z_OK means the
        // buffer filled up first, and the loop drains it and calls again.
        ret = deflate(&zs, Z_FINISH);
        if (ret == Z_STREAM_ERROR) break;
        out.append(buffer, sizeof buffer - zs.avail_out);
    }
    deflateEnd(&zs);
    if (ret != Z_STREAM_END) throw std::runtime_error("gzip: the compressor did not finish");
    return out;
}

const Json* AssetBundle::LoadAsset(std::string_view name) const {
    // The kind test comes before the lookup because a scenes bundle has no "objects" list;
    // FromManifest refuses one that has.
    if (kind_ != BundleKind::Assets) return nullptr;
    for (const auto& e : (*doc_)["objects"])
        if (e["name"].get_ref<const std::string&>() == name) return &e["document"];
    return nullptr;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    if (kind_ == BundleKind::Assets)
        for (const auto& e : (*doc_)["objects"]) out.push_back(e["name"].get<std::string>());
    return out;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> out;
    if (kind_ == BundleKind::Scenes)
        for (const auto& e : (*doc_)["scenes"]) out.push_back(e["path"].get<std::string>());
    return out;
}

const Json* AssetBundle::SceneDocument(std::string_view path) const {
    if (kind_ != BundleKind::Scenes) return nullptr;
    for (const auto& e : (*doc_)["scenes"])
        if (e["path"].get_ref<const std::string&>() == path) return &e["scene"];
    return nullptr;
}

void AssetBundle::Register(std::shared_ptr<const AssetBundle> bundle) {
    if (!bundle) return;
    for (const auto& path : bundle->GetAllScenePaths()) {
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as
        // the last segment.
        const std::string last = path.substr(path.rfind('/') + 1);
        if (SceneManager::HasBuilder(last) || Assets::Exists("scenes/" + last))
            Log("bundle " + bundle->name() + ": the scene \"" + path + "\" loads by its path only; the name \"" + last +
                "\" stays with the game's own scene");
    }
    auto& order = LoadOrder();
    // A bundle that replaces another of its name goes to the end of the order. If two bundles hold
    // the same scene path, the one nearer the front answers.
    std::erase(order, bundle->name());
    order.push_back(bundle->name());
    LoadedMap()[bundle->name()] = std::move(bundle);
}

// The result points into a registered bundle's manifest. It dangles once Register replaces that
// bundle, unless someone else still holds it, for instance through Loaded.
const Json* AssetBundle::FindScene(std::string_view path, std::string* foundPath) {
    const auto& map = LoadedMap();
    // Full paths are tried in all bundles first, so an exact match in a late bundle beats a
    // last-segment match in an early one.
    for (const auto& name : LoadOrder())
        if (const Json* doc = map.at(name)->SceneDocument(path)) {
            if (foundPath) *foundPath = std::string(path);
            return doc;
        }
    if (path.find('/') != std::string_view::npos) return nullptr;
    for (const auto& name : LoadOrder()) {
        const auto& b = *map.at(name);
        // For "Cafe" and "bundles/paris/Cafe" the sizes are 4 and 18: the tail from 14 matches and
        // index 13 is a slash, so it is found. "bundles/paris/NetCafe" also ends in "Cafe", but
        // the character before it is 't', so it is passed over.
        for (const auto& p : b.GetAllScenePaths())
            if (p.size() > path.size() && p.compare(p.size() - path.size(), path.size(), path) == 0 &&
                p[p.size() - path.size() - 1] == '/') {
                if (foundPath) *foundPath = p;
                return b.SceneDocument(p);
            }
    }
    return nullptr;
}

std::shared_ptr<const AssetBundle> AssetBundle::Loaded(std::string_view name) {
    auto& map = LoadedMap();
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

}  // namespace Engine
