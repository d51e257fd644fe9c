#pragma once
// The country bundles: Paris, Japan and Italy keep their road-map menu object and their restaurant scenes
// in two files each in the backend's file storage ("AssetBundle_Android/<file>"). A request fetches the
// files of one country through the engine's bundle cache, optionally with the download popup, and what it
// loaded stays for the run: the menu objects (list_object_LoadFromAssetBundle) and the scene paths
// (scenePaths, whose scenes the scene manager then finds by path and by name).
//
// A request always ends: with success (isFinishLoadAll, onFinishDownload) or with a failure (one error in
// the log, the popup closed, isFailedLoad, onFailed). Each request has a generation: a file of an older
// request that arrives later still adds what it loaded, but never counts toward the current request. A
// bundle counts as loaded only when its own menu object and its own scene file are. Downloaded files are
// data only (see Engine::AssetBundle). Registered as the AssetBundleManager service while enabled; main
// thread only.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/JsonFwd.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

namespace Engine {
class AssetBundle;
}
namespace Platform::Backend {
class IStorage;
}
class PopupController;

class AssetBundleManager : public Engine::Component {
public:
    static constexpr const char* kFolder = "AssetBundle_Android";
    static constexpr int kVersion = 0;

    struct OneBundle {
        std::string name;
        std::vector<std::string> listBundleChilds;  // the file names in the storage folder
        std::string url;                            // always empty
    };
    // A menu object loaded from a bundle: a prefab document kept with its bundle.
    struct BundleObject {
        std::string name;
        std::shared_ptr<const Engine::AssetBundle> bundle;
        const Engine::Json& document() const;
        // A copy under `parent`, woken before it returns; a broken document throws a FieldError.
        Engine::GameObject* Instantiate(Engine::Transform* parent = nullptr) const;
    };

    // ---- settings ----
    float downloadTimeoutSeconds = 30;  // a file whose progress stands still this long fails
    ENGINE_FIELDS(AssetBundleManager, downloadTimeoutSeconds)

    // ---- state ----
    std::vector<OneBundle> listBundles;
    OneBundle currentBundle;
    Platform::Backend::IStorage* storage = nullptr;
    std::string storageReference;  // the folder of the bundles in the storage
    std::vector<BundleObject> list_object_LoadFromAssetBundle;
    std::vector<std::string> scenePaths;
    Engine::Ref<PopupController> popupController;
    int totalfilesDownloadCount = 0;
    int countFileFinishDownload = 0;
    std::function<void()> onFinishDownloadAll;
    bool isFinishLoadAll = false;
    bool isFailedLoad = false;
    std::function<void()> onFailed;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // Requests the country bundle `bundleName` ("parisbundle", "japanbundle", "italybundle").
    // onFinishDownload (may be empty) runs once all its files are in, or at once when it is loaded already;
    // onFailed (may be empty) runs when the request fails. showPopup opens the download popup.
    void StartLoadAssetBundle(const std::string& bundleName, std::function<void()> onFinishDownload, bool showPopup,
                              std::function<void()> onFailed = nullptr);
    // StartLoadAssetBundle with the download popup on the registered manager; with none, logs an error naming
    // `who` and runs onFailed.
    static void RequestCountryBundle(const std::string& who, const std::string& bundleName,
                                     std::function<void()> onFinishDownload, std::function<void()> onFailed);
    // Whether the bundle's own menu object and its own scene file are loaded.
    bool CheckCache(const std::string& bundleName) const;
    // Clears both counters, the callbacks and the request's end flags.
    void ResetInit();
    // One file of the current request is in; the request completes with its last file.
    void CheckFinishDownLoadAllFiles();

    // The menu object's name of a bundle row ("ParisMenu"); empty for an unknown row.
    static std::string MenuObjectName(const std::string& bundleName);
    const OneBundle* FindBundle(const std::string& bundleName) const;

private:
    struct FileRequest {
        unsigned generation;
        int index;
        std::string bundleName;  // the row the file belongs to
        std::string file;
        bool isScene;
        bool showPopup;
    };
    void TakeStorage();
    Engine::Task<> DownloadFile(FileRequest request, std::string url, std::string md5);
    bool IsCurrent(const FileRequest& r) const { return r.generation == generation_ && !isFailedLoad; }
    // Ends the current request as failed (the message is logged once).
    void Fail(const std::string& message);
    // The message of a failure of an older request: logged, nothing else.
    void Stale(const FileRequest& r, const std::string& message);
    PopupController* Popups() const;

    unsigned generation_ = 0;
    std::set<std::string> loadedFiles_;
};
