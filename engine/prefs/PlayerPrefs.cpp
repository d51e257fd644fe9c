#include "engine/prefs/PlayerPrefs.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <system_error>

#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Application.h"

namespace Engine {
namespace fs = std::filesystem;
namespace {

struct PrefsState {
    std::mutex mutex;
    bool loaded = false;
    std::string folder;  // the data folder the values belong to, as the application names it
    fs::path file;       // where the values came from and go back to
    Json values = Json::object();
    bool dirty = false;
    bool writeBlocked = false;   // a broken file could not be set aside: never overwrite it
    bool writeFailSaid = false;  // a folder that cannot be written is said once, not at every save

    void Forget() {
        loaded = false;
        folder.clear();
        file.clear();
        values = Json::object();
        dirty = false;
        writeBlocked = false;
        writeFailSaid = false;
    }
};

PrefsState& State() {
    static PrefsState s;
    return s;
}

StaticReset reset{[] {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.Forget();
}};

fs::path FileIn(const std::string& folder) { return fs::path(folder) / PlayerPrefs::kFileName; }
fs::path CurrentFile() { return FileIn(Application::persistentDataPath()); }

// `why` says what is wrong with the file; the line logged names where it was kept.
bool SetAside(PrefsState& s, const fs::path& file, const std::string& why) {
    if (Files::SetAside(file, why + "; starting with no stored preferences")) return true;
    // Logged; a file we could not move is never written over.
    s.writeBlocked = true;
    return false;
}

bool WriteLocked(PrefsState& s, Files::Durability durability = Files::Durability::Durable) {
    if (s.writeBlocked) {
        LogError("PlayerPrefs: not saved, '" + s.file.string() + "' is a broken file that could not be set aside");
        return false;
    }
    std::string text;
    try {
        text = Engine::JsonText(s.values, 2);
    } catch (const Json::exception&) {
        // A text that is not valid UTF-8: keep everything else, with the bad bytes replaced.
        LogWarning("PlayerPrefs: a stored text is not valid UTF-8; its bad bytes are replaced");
        text = Engine::JsonText(s.values, 2, true);
    }
    text += '\n';
    std::string why;
    if (!Files::WriteAtomic(s.file, text, Files::kShared, durability, &why)) {
        if (!s.writeFailSaid)
            LogError("PlayerPrefs: cannot write '" + s.file.string() + "': " + why + "; the values hold for this run");
        s.writeFailSaid = true;
        return false;
    }
    s.dirty = false;
    s.writeFailSaid = false;
    return true;
}

void LoadLocked(PrefsState& s, std::string folder) {
    s.Forget();
    s.loaded = true;
    s.file = FileIn(folder);
    s.folder = std::move(folder);
    const fs::path& file = s.file;
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    auto text = Assets::ReadFile(file);
    if (!text) {
        SetAside(s, file, "cannot be read");
        return;
    }
    Json doc;
    try {
        doc = ParseJson(*text, "stored preferences");
    } catch (const FieldError& e) {
        SetAside(s, file, std::string("is corrupt (") + e.what() + ")");
        return;
    }
    if (!doc.is_object()) {
        SetAside(s, file, "holds no object of values");
        return;
    }
    s.values = std::move(doc);
}

// The values of the current data folder, loaded on first use. A folder switch writes what was changed
// back to the folder it belongs to before the new folder's values are read. Every accessor passes here, so
// the check compares the folder's name only; no path is built unless the folder changed.
PrefsState& Loaded(std::unique_lock<std::mutex>& lock) {
    auto& s = State();
    lock = std::unique_lock(s.mutex);
    std::string folder = Application::persistentDataPath();
    if (!s.loaded || s.folder != folder) {
        if (s.loaded && s.dirty) WriteLocked(s);
        LoadLocked(s, std::move(folder));
    }
    return s;
}

const Json* Find(PrefsState& s, std::string_view key) {
    auto it = s.values.find(std::string(key));
    return it == s.values.end() ? nullptr : &*it;
}

// The float as a double with the float's shortest digits, so the file reads "0.1", not "0.100000001".
double FloatForJson(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    auto back = std::from_chars(buf, r.ptr, d);
    if (back.ec == std::errc() && static_cast<float>(d) == v) return d;
    return static_cast<double>(v);
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    std::unique_lock<std::mutex> lock;
    auto& s = Loaded(lock);
    const Json* v = Find(s, key);
    if (!v || !v->is_number_integer()) return defaultValue;
    if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : defaultValue;
    }
    auto i = v->get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(i);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    std::unique_lock<std::mutex> lock;
    auto& s = Loaded(lock);
    s.values[std::string(key)] = value;
    s.dirty = true;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    std::unique_lock<std::mutex> lock;
    auto& s = Loaded(lock);
    const Json* v = Find(s, key);
    if (!v || !v->is_number_float()) return defaultValue;
    return static_cast<float>(v->get<double>());
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    std::unique_lock<std::mutex> lock;
    auto& s = Loaded(lock);
    if (!std::isfinite(value)) {
        // JSON has no such number: it would come back as nothing.
        LogWarning("PlayerPrefs: '" + std::string(key) + "' is not a finite number and is not stored");
        return;
    }
    s.values[std::string(key)] = FloatForJson(value);
    s.dirty = true;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::unique_lock<std::mutex> lock;
    auto& s = Loaded(lock);
    const Json* v = Find(s, key);
    if (!v || !v->is_string()) return std::string(defaultValue);
    return v->get<std::string>();
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    std::unique_lock<std::mutex> lock;
    auto& s = Loaded(lock);
    s.values[std::string(key)] = std::string(value);
    s.dirty = true;
}

bool PlayerPrefs::HasKey(std::string_view key) {
    std::unique_lock<std::mutex> lock;
    auto& s = Loaded(lock);
    return Find(s, key) != nullptr;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    std::unique_lock<std::mutex> lock;
    auto& s = Loaded(lock);
    if (s.values.erase(std::string(key)) > 0) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    std::unique_lock<std::mutex> lock;
    auto& s = Loaded(lock);
    if (!s.values.empty()) {
        s.values = Json::object();
        s.dirty = true;
    }
}

bool PlayerPrefs::Save() {
    std::unique_lock<std::mutex> lock;
    auto& s = Loaded(lock);
    if (!s.dirty) return true;
    return WriteLocked(s);
}

bool PlayerPrefs::SaveUnsynced() {
    std::unique_lock<std::mutex> lock;
    auto& s = Loaded(lock);
    if (!s.dirty) return true;
    return WriteLocked(s, Files::Durability::ProcessCrash);
}

fs::path PlayerPrefs::FilePath() { return CurrentFile(); }

}  // namespace Engine
