/*
 * Maps asset keys to files under one root folder and keeps the parsed JSON in a cache. A load goes
 * from the cache to Resolve, which vets the key and finds the file, then to the read and the
 * parse. The root, the cache and the load probe are shared, unlocked state, and StaticReset puts
 * all three back to their defaults.
 */
#include "engine/assets/Assets.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/StaticReset.h"

namespace Engine::Assets {
namespace fs = std::filesystem;
namespace {
// PANTERRA_ASSETS, else the assets folder beside the executable (the build copies it there, so a build
// that is moved keeps working), else the source tree the build was made from.
fs::path DefaultRoot() {
    if (const char* env = std::getenv("PANTERRA_ASSETS"); env && *env) return env;
    std::error_code ec;
    // The error_code overloads do not throw, so a system without this link falls through to the
    // source tree.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside, ec)) return beside;
    }
    return fs::path(PANTERRA_SOURCE_DIR) / "assets";
}
fs::path& RootRef() {
    static fs::path root = DefaultRoot();
    return root;
}
std::map<std::string, Json, std::less<>>& Cache() {
    static std::map<std::string, Json, std::less<>> c;
    return c;
}
std::function<void(std::string_view)>& LoadProbe() {
    static std::function<void(std::string_view)> probe;
    return probe;
}
StaticReset reset{[] {
    Cache().clear();
    RootRef() = DefaultRoot();
    LoadProbe() = nullptr;
}};
}  // namespace

void SetRoot(const fs::path& root) {
    RootRef() = root;
    // Cached documents came from the old root. Clearing them also ends every reference LoadJson
    // has handed out.
    Cache().clear();
}
const fs::path& Root() { return RootRef(); }

bool IsSafeKey(std::string_view key) {
    // A NUL is refused because system calls stop at it, and the file opened would not be the key
    // that was checked.
    if (key.empty() || key.front() == '/' || key.find('\\') != std::string_view::npos ||
        key.find('\0') != std::string_view::npos)
        return false;
    for (auto& part : fs::path(std::string(key)))
        if (part == ".." || part == ".") return false;
    return true;
}

std::optional<fs::path> Resolve(std::string_view key) {
    if (!IsSafeKey(key)) return std::nullopt;
    fs::path p = Root() / std::string(key);
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p;
    fs::path withExt = p;
    // The suffix is appended, not swapped: "scenes/menu" becomes "scenes/menu.json" and "a.b"
    // becomes "a.b.json".
    withExt += ".json";
    if (fs::is_regular_file(withExt, ec)) return withExt;
    return std::nullopt;
}

bool Exists(std::string_view key) { return Resolve(key).has_value(); }

std::optional<std::string> ReadText(std::string_view key) {
    auto p = Resolve(key);
    if (!p) return std::nullopt;
    return ReadFile(*p);
}

const Json& LoadJson(std::string_view key) {
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (LoadProbe()) LoadProbe()(key);
    auto text = ReadText(key);
    if (!text) throw FieldError(std::string(key) + ": missing asset");
    // std::map never moves its elements, so earlier references stay valid while more assets load.
    // If the read or the parse throws, nothing is cached and the next call tries the disk again.
    auto [it, _] = cache.emplace(std::string(key), ParseJson(*text, std::string(key)));
    return it->second;
}

void ClearCache() { Cache().clear(); }

namespace {
void PreloadNamed(const Json& j, std::set<std::string, std::less<>>& seen) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        // Asset keys are folder paths ("prefabs/level/Coin"); plain texts and names are left alone.
        if (s.find('/') == std::string::npos || s.find(' ') != std::string::npos || seen.count(s) || !IsSafeKey(s))
            return;
        // Marked before the descent, so two prefabs that name each other do not recurse forever.
        seen.insert(s);
        if (!Exists(s)) return;
        // Keys of other file types, such as images, are not parsed.
        if (auto p = Resolve(s); !p || p->extension() != ".json") return;
        PreloadNamed(LoadJson(s), seen);
    } else if (j.is_structured()) {
        for (const auto& item : j) PreloadNamed(item, seen);
    }
}
}  // namespace

void Preload(std::string_view key) {
    if (!Exists(key)) return;
    std::set<std::string, std::less<>> seen{std::string(key)};
    PreloadNamed(LoadJson(key), seen);
}
void SetLoadProbe(std::function<void(std::string_view key)> probe) { LoadProbe() = std::move(probe); }

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file gives an empty string, not nullopt: copying nothing sets a fail bit on `ss`,
    // while `in` is not bad.
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool WriteFileAtomic(const fs::path& path, std::string_view content) {
    return Files::WriteAtomic(path, content, Files::kShared, Files::Durability::Durable);
}

}  // namespace Engine::Assets
