/*
 * Keeps the application's process-wide state in one AppState: texts and the URL opener behind a
 * mutex, simple flags as atomics. The Raise functions store a flag where there is one and pass the
 * event on to the current World, if one exists. The data folder is settled on first use, and the
 * device id is cached from a file inside it, so a change of folder also drops an id that came from
 * the old one.
 */
#include "engine/core/Application.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <random>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/World.h"

namespace Engine {
namespace fs = std::filesystem;
namespace {

constexpr const char* kDeviceIdFile = "device_id";

struct AppState {
    std::mutex mutex;  // the texts below; data folder and device id are read from worker threads
    std::string dataPath;
    std::string deviceId;
    // True while an id given through SetDeviceUniqueIdentifier is in force; such an id survives a
    // change of data folder.
    bool deviceIdSetByTest = false;
    std::string version = "1.0.0";
    std::string systemLanguage = "English";
    std::string lastUrl;
    std::function<void(const std::string&)> opener;

    // Read and written without the mutex. Each is consistent by itself, but two of them read in a
    // row may come from different moments.
    std::atomic<bool> focused{true};
    std::atomic<bool> paused{false};
    std::atomic<int> targetFrameRate{60};
    std::atomic<bool> runInBackground{false};
    std::atomic<bool> editor{false};
    std::atomic<bool> developBuild{false};
    std::atomic<NetworkReachability> reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
    std::atomic<bool> quitRequested{false};

    // Repeats the initial values above, so a new field has to be added in both places. Files on
    // disk are left alone: a stored device id is read again afterwards.
    void Reset() {
        std::lock_guard lock(mutex);
        dataPath.clear();
        deviceId.clear();
        deviceIdSetByTest = false;
        version = "1.0.0";
        systemLanguage = "English";
        lastUrl.clear();
        opener = nullptr;
        focused = true;
        paused = false;
        targetFrameRate = 60;
        runInBackground = false;
        editor = false;
        developBuild = false;
        reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
        quitRequested = false;
    }
};

AppState& State() {
    static AppState s;
    return s;
}

StaticReset reset{[] { State().Reset(); }};

// Creates the folder along with missing parents; one that already exists is fine. Clearing out old
// temporaries and adding the write root happen only once the path is known to be a directory.
bool MakeFolder(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path, ec)) {
        LogError("Application: cannot create the data folder '" + path.string() + "': " + ec.message());
        return false;
    }
    // What a killed run was writing when it died.
    Files::RemoveStaleTemporaries(path);
    Files::AddWriteRoot(path);
    return true;
}

// Caller holds the lock.
const std::string& DataPathLocked(AppState& s) {
    // The default is remembered even if its folder could not be made, so the attempt and its error
    // message are not repeated on each call.
    if (s.dataPath.empty()) {
        fs::path def = Application::DefaultPersistentDataPath();
        MakeFolder(def);
        s.dataPath = def.string();
    }
    return s.dataPath;
}

// Accepts 1 to 128 ASCII letters, digits, '-' and '_', which covers the 32 hex digits from
// NewDeviceId.
bool IsValidDeviceId(const std::string& id) {
    if (id.empty() || id.size() > 128) return false;
    for (char c : id) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string NewDeviceId() {
    // An identity, not a game draw: it must differ between installs, so it never comes from the seeded
    // game generator.
    std::random_device rd;
    static constexpr char hex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {  // 128 bits
        std::uint32_t v = static_cast<std::uint32_t>(rd());
        // Lowest byte first, high half of each byte before the low half: 0x12345678 becomes
        // "78563412".
        for (int k = 0; k < 4; ++k) {
            id += hex[(v >> (k * 8 + 4)) & 0xF];
            id += hex[(v >> (k * 8)) & 0xF];
        }
    }
    return id;
}

// Removes, among other blanks, the newline that deviceUniqueIdentifier writes after the id.
std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

void Application::RaiseFocus(bool focus) {
    // Stored before the world is told, so code that runs in response and asks isFocused sees the
    // new value.
    State().focused = focus;
    if (World::HasCurrent()) World::Current().SendApplicationFocus(focus);
}

void Application::RaisePause(bool paused) {
    State().paused = paused;
    if (World::HasCurrent()) World::Current().SendApplicationPause(paused);
}

void Application::RaiseQuit() {
    if (World::HasCurrent()) World::Current().SendApplicationQuit();
}

bool Application::isFocused() { return State().focused; }
bool Application::isPaused() { return State().paused; }

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
bool Application::runInBackground() { return State().runInBackground; }
void Application::SetRunInBackground(bool run) { State().runInBackground = run; }

// Only works out the path and creates nothing. The order is XDG_DATA_HOME, HOME, the user's passwd
// entry, then the current folder. HOME=/home/user gives /home/user/.local/share/panterra.
fs::path Application::DefaultPersistentDataPath() {
    // A relative XDG_DATA_HOME is to be ignored, as the XDG rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / "panterra";
    const char* home = std::getenv("HOME");
    std::string homeDir = home && home[0] ? home : "";
    if (homeDir.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) homeDir = pw->pw_dir;
    }
    // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
    if (homeDir.empty()) homeDir = ".";
#pragma GCC diagnostic pop
    return fs::path(homeDir) / ".local" / "share" / "panterra";
}

std::string Application::persistentDataPath() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Returned as a copy made under the lock, since the reference is to a field another thread may
    // change.
    return DataPathLocked(s);
}

bool Application::SetPersistentDataPath(const fs::path& path) {
    if (path.empty()) {
        LogError("Application: an empty data folder path was given");
        return false;
    }
    std::error_code ec;
    // Made absolute so that a later change of working directory does not move the data folder.
    fs::path abs = fs::absolute(path, ec);
    if (ec) abs = path;
    // Done before taking the lock, so disk work does not hold up other threads. On failure the
    // previous folder stays in use.
    if (!MakeFolder(abs)) return false;
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.dataPath = abs.lexically_normal().string();
    if (!s.deviceIdSetByTest) s.deviceId.clear();  // belongs to the folder it was read from
    return true;
}

// Looks in the cache, then in the file, and makes a new id last. The lock is held throughout, so
// two threads asking first cannot each make their own id. The mutex is not recursive, hence
// DataPathLocked and not persistentDataPath.
std::string Application::deviceUniqueIdentifier() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.deviceId.empty()) return s.deviceId;
    fs::path file = fs::path(DataPathLocked(s)) / kDeviceIdFile;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        auto text = Assets::ReadFile(file);
        std::string id = text ? Trim(*text) : std::string();
        if (text && IsValidDeviceId(id)) {
            s.deviceId = id;
            return s.deviceId;
        }
        Files::SetAside(file, text ? "holds no valid device id; a new id is made"
                                   : "cannot be read as the device id; a new id is made");
    }
    std::string id = NewDeviceId();
    std::string why;
    if (!Files::WriteAtomic(file, id + "\n", Files::kShared, Files::Durability::Durable, &why))
        LogError("Application: cannot write the device id file '" + file.string() + "' (" + why +
                 "); the id holds for this run only");
    // Cached even when the write failed, so the id stays the same for the rest of the run.
    s.deviceId = id;
    return s.deviceId;
}

// The id is neither checked nor written to disk. An empty one ends the override, and the next
// query goes back to the file.
void Application::SetDeviceUniqueIdentifier(const std::string& id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.deviceId = id;
    s.deviceIdSetByTest = !id.empty();
}

std::string Application::version() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.version;
}
void Application::SetVersion(const std::string& version) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.version = version;
}

// Gives "English" until SetSystemLanguage is called; the environment's locale is not consulted.
std::string Application::systemLanguage() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.systemLanguage;
}
void Application::SetSystemLanguage(const std::string& language) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.systemLanguage = language;
}

bool Application::isEditor() { return State().editor; }
void Application::SetIsEditor(bool editor) { State().editor = editor; }
bool Application::isDevelopBuild() { return State().developBuild; }
void Application::SetIsDevelopBuild(bool develop) { State().developBuild = develop; }

// Returns the value last set, at first the local area network; no connection is tested here.
NetworkReachability Application::internetReachability() { return State().reachability; }
void Application::SetInternetReachability(NetworkReachability reachability) { State().reachability = reachability; }

void Application::OpenURL(const std::string& url) {
    std::function<void(const std::string&)> opener;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        s.lastUrl = url;
        // Copied so that it can be called after the lock is released; an opener that calls
        // lastOpenedURL or SetUrlOpener would otherwise deadlock.
        opener = s.opener;
    }
    if (opener) {
        opener(url);
    } else {
        Log("OpenURL: " + url);
    }
}

std::string Application::lastOpenedURL() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.lastUrl;
}

// An empty function brings back the default, which only logs the address.
void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.opener = std::move(opener);
}

// Only records the request: it neither ends the process nor calls RaiseQuit, so the code that
// polls quitRequested has to act on it.
void Application::Quit() { State().quitRequested = true; }
bool Application::quitRequested() { return State().quitRequested; }

}  // namespace Engine
