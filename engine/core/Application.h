#pragma once
// What the game asks of the app around it: focus, pause and quit, frame-rate and background settings, the
// per-install data folder and device id, version and language settings, links and network reachability.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Enum.h"

namespace Engine {

ENGINE_ENUM(NetworkReachability, int, (NotReachable, 0), (ReachableViaCarrierDataNetwork, 1),
            (ReachableViaLocalAreaNetwork, 2))

class Application {
public:
    // App events: remembered here, then sent to every active component of the current world (if any).
    static void RaiseFocus(bool focus);
    static void RaisePause(bool paused);
    static void RaiseQuit();
    static bool isFocused();
    static bool isPaused();

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool runInBackground();
    static void SetRunInBackground(bool run);

    // The per-install data folder. Until one is set it is $XDG_DATA_HOME/panterra, else
    // ~/.local/share/panterra, created on first use.
    static std::string persistentDataPath();
    // Creates the folder; false (and logged) when it cannot be made.
    static bool SetPersistentDataPath(const std::filesystem::path& path);
    static std::filesystem::path DefaultPersistentDataPath();

    // Stable per install: made once, then kept in the data folder's "device_id" file.
    static std::string deviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(const std::string& id);  // tests

    static std::string version();
    static void SetVersion(const std::string& version);
    static std::string systemLanguage();
    static void SetSystemLanguage(const std::string& language);
    static bool isEditor();
    static void SetIsEditor(bool editor);
    static bool isDevelopBuild();
    static void SetIsDevelopBuild(bool develop);

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);  // tests

    // Opens a link with the opener a window backend installs; headless, the link is only logged.
    static void OpenURL(const std::string& url);
    static std::string lastOpenedURL();
    static void SetUrlOpener(std::function<void(const std::string&)> opener);

    // Asks the main loop to stop after the current frame.
    static void Quit();
    static bool quitRequested();
};

}  // namespace Engine
