/*
 * Takes a request for a country's bundle through URL lookup, download, checks and storage of the
 * result. StartLoadAssetBundle resets the shared request state and asks the storage for a URL per
 * file; each good answer starts DownloadFile, a coroutine that polls once a frame and adds what it
 * loaded to lists that outlive the request. Successes meet in CheckFinishDownLoadAllFiles and
 * failures in Fail, while generation_ and isFailedLoad decide whether a late result still belongs
 * to the current request or is only logged by Stale.
 */
#include "app/AssetBundleManager.h"

#include <algorithm>
#include <cctype>

#include "app/PopupDownload.h"
#include "data/firebase/FirebaseStorageController.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleDownload.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "platform/backend/Storage.h"

namespace {

// The cast to unsigned char matters because std::tolower is undefined for negative values, which a
// plain char above 127 can hold.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The file name alone decides which checks DownloadFile applies: "parisbundlescene" is held to be
// a scenes bundle, "parisbundle" an assets bundle. A new assets file must therefore not have
// "scene" in its name, in any letter case.
bool IsSceneFile(const std::string& file) { return Lower(file).find("scene") != std::string::npos; }

}  // namespace

// Dereferences without a test, relying on DownloadFile to add an entry only after LoadAsset has
// found this name in the bundle.
const Engine::Json& AssetBundleManager::BundleObject::document() const { return *bundle->LoadAsset(name); }

Engine::GameObject* AssetBundleManager::BundleObject::Instantiate(Engine::Transform* parent) const {
    return Engine::InstantiateDocument(document(), bundle->name() + "/" + name, parent);
}

void AssetBundleManager::RequestCountryBundle(const std::string& who, const std::string& bundleName,
                                              std::function<void()> onFinishDownload, std::function<void()> onFailed) {
    auto* bundles = FindService<AssetBundleManager>();
    if (!bundles) {
        Engine::LogError(who + ": no bundle service to fetch \"" + bundleName + "\"");
        if (onFailed) onFailed();
        return;
    }
    bundles->StartLoadAssetBundle(bundleName, std::move(onFinishDownload), true, std::move(onFailed));
}

std::string AssetBundleManager::MenuObjectName(const std::string& bundleName) {
    if (bundleName == "parisbundle") return "ParisMenu";
    if (bundleName == "japanbundle") return "JapanMenu";
    if (bundleName == "italybundle") return "ItalyMenu";
    return {};
}

void AssetBundleManager::Awake() {
    // A file's position in its row is also the slider index it reports to the download popup. The
    // row names must match those in MenuObjectName, or the assets file fails its menu object
    // check.
    listBundles = {
        {"parisbundle", {"parisbundle", "parisbundlescene"}, ""},
        {"japanbundle", {"japanbundle", "japanbundlescene"}, ""},
        {"italybundle", {"italybundle", "italybundlescene"}, ""},
    };
    Engine::DontDestroyOnLoad(&gameObject());
}

void AssetBundleManager::OnEnable() {
    ServiceLocator::Instance().Register<AssetBundleManager>(this);
    TakeStorage();
}

void AssetBundleManager::Start() { ResetInit(); }

void AssetBundleManager::OnDestroy() { ServiceLocator::Instance().Remove<AssetBundleManager>(this); }

// The boot wakes this before the storage has started, so a request takes it again while it is missing.
void AssetBundleManager::TakeStorage() {
    if (storage) return;
    if (auto* controller = FindService<FirebaseStorageController>()) storage = controller->storage;
    if (storage) storageReference = kFolder;
}

// Callbacks are dropped here, not run, so starting a request while another is under way means the
// older one's callbacks are never called.
void AssetBundleManager::ResetInit() {
    totalfilesDownloadCount = 0;
    countFileFinishDownload = 0;
    onFinishDownloadAll = nullptr;
    onFailed = nullptr;
    isFinishLoadAll = false;
    isFailedLoad = false;
}

const AssetBundleManager::OneBundle* AssetBundleManager::FindBundle(const std::string& bundleName) const {
    for (const auto& b : listBundles)
        if (b.name == bundleName) return &b;
    return nullptr;
}

bool AssetBundleManager::CheckCache(const std::string& bundleName) const {
    const OneBundle* row = FindBundle(bundleName);
    // A row without files counts as not loaded; otherwise the loop below would pass it with
    // nothing checked.
    if (!row || row->listBundleChilds.empty()) return false;
    for (const auto& file : row->listBundleChilds)
        if (!loadedFiles_.count(file)) return false;
    return true;
}

// Prefers the controller that opened the popup for a request and falls back to the registered one
// when that is unset or gone.
PopupController* AssetBundleManager::Popups() const {
    if (popupController) return popupController.Get();
    return FindService<PopupController>();
}

void AssetBundleManager::StartLoadAssetBundle(const std::string& bundleName, std::function<void()> onFinishDownload,
                                              bool showPopup, std::function<void()> onFailedLoad) {
    // Raised before anything else, even for a request that fails at once or is already loaded, so
    // that answers still on their way for the previous request no longer match.
    ++generation_;
    currentBundle = {};
    ResetInit();
    const OneBundle* row = FindBundle(bundleName);
    // Stored before the row is tested so that an unknown name also reaches the caller's failure
    // callback.
    onFailed = std::move(onFailedLoad);
    if (!row) {
        Fail("Bundle is null");
        return;
    }
    currentBundle = *row;
    onFinishDownloadAll = std::move(onFinishDownload);
    // For loaded files the callback runs inside this call, with no popup and no need for the
    // storage.
    if (CheckCache(bundleName)) {
        if (onFinishDownloadAll) onFinishDownloadAll();
        isFinishLoadAll = true;
        return;
    }
    TakeStorage();
    if (!storage) {
        Fail("Fetch Firebase fail: the file storage has not started");
        return;
    }
    // Must be set before the first file is asked for, because CheckFinishDownLoadAllFiles compares
    // its count with it.
    totalfilesDownloadCount = static_cast<int>(currentBundle.listBundleChilds.size());
    if (showPopup) {
        popupController = FindService<PopupController>();
        if (popupController) popupController->ShowPopupDownload(totalfilesDownloadCount);
    }
    Engine::Ref<AssetBundleManager> self(this);
    for (int i = 0; i < totalfilesDownloadCount; ++i) {
        const std::string& file = currentBundle.listBundleChilds[static_cast<std::size_t>(i)];
        // The request carries its own copies, since currentBundle may already describe another
        // country when the answer comes.
        FileRequest request{generation_, i, currentBundle.name, file, IsSceneFile(file), showPopup};
        storage->GetDownloadUrl(storageReference + "/" + file,
                                [self, request](const Platform::Backend::UrlResult& answer) {
                                    if (!self.IsLive()) return;
                                    if (!answer.succeeded) {
                                        const std::string message = "Fetch Firebase fail: " + answer.error;
                                        if (self->IsCurrent(request)) self->Fail(message);
                                        else self->Stale(request, message);
                                        return;
                                    }
                                    Engine::Run(self->DownloadFile(request, answer.url, answer.md5), self.Get());
                                });
        // An answer can arrive inside GetDownloadUrl itself and destroy this object, start another
        // request or fail this one; in each case the remaining files are not asked for. IsLive is
        // tested first because the other tests read members.
        if (!self.IsLive() || generation_ != request.generation || isFailedLoad) return;
    }
}

// Parameters are taken by value because the coroutine goes on after its caller's arguments are
// gone.
Engine::Task<> AssetBundleManager::DownloadFile(FileRequest request, std::string url, std::string md5) {
    auto download = Engine::BundleDownload::Start(url, request.file, kVersion, md5);
    // Starting below zero makes a first progress of 0 count as an advance.
    float shown = -1;
    std::size_t bytes = 0;
    float still = 0;
    while (!download->Poll()) {
        const float progress = download->progress();
        if (request.showPopup && IsCurrent(request))
            if (auto* popups = Popups(); popups && popups->popupDownload)
                popups->popupDownload->UpdateSliderValue(request.index, progress);
        // Either a higher progress or more received bytes restarts the stall clock. With the
        // default limit of 30 and frames of 0.05 s, about 600 frames in a row without an advance
        // cancel the download. Unscaled time keeps the clock running while the game's time is
        // stopped.
        if (progress > shown || download->received() > bytes) {
            shown = progress;
            bytes = download->received();
            still = 0;
        } else if ((still += Engine::Time::unscaledDeltaTime) >= downloadTimeoutSeconds) {
            download->Cancel();
            break;
        }
        auto frame = Engine::NextFrame();
        co_await frame;
    }
    std::string error = download->error();
    // Replaces the bare "cancelled" with the cause when the stall limit was what ended the
    // download.
    if (error == "cancelled" && still >= downloadTimeoutSeconds)
        error = "no progress for " + Engine::Format("{0}", downloadTimeoutSeconds) + " s";
    auto bundle = download->bundle();
    const std::string menuName = MenuObjectName(request.bundleName);
    // Each check tests error first, so the bundle is read only after a download without error and
    // the first problem found is the one reported. For "parisbundle" the object looked for is
    // "ParisMenu".
    if (error.empty() && !request.isScene && !bundle->LoadAsset(menuName))
        error = request.file + ": no object \"" + menuName + "\" in the bundle";
    if (error.empty() && request.isScene && bundle->kind() != Engine::BundleKind::Scenes)
        error = request.file + ": not a scenes bundle";
    if (error.empty() && !request.isScene && bundle->kind() != Engine::BundleKind::Assets)
        error = request.file + ": not an assets bundle";
    if (!error.empty()) {
        const std::string message = "WWW download had an error: " + error;
        if (IsCurrent(request)) Fail(message);
        else Stale(request, message);
        co_return;
    }
    // The loop ends without showing the last step, so the slider is filled here.
    if (request.showPopup && IsCurrent(request))
        if (auto* popups = Popups(); popups && popups->popupDownload)
            popups->popupDownload->UpdateSliderValue(request.index, 1);
    if (request.isScene) {
        // Paths already known are skipped, so fetching a bundle again does not grow the list.
        for (const auto& path : bundle->GetAllScenePaths())
            if (std::find(scenePaths.begin(), scenePaths.end(), path) == scenePaths.end()) scenePaths.push_back(path);
        Engine::AssetBundle::Register(bundle);
    } else {
        // A later copy of the same object (a cache set aside and fetched again) replaces the earlier one.
        std::erase_if(list_object_LoadFromAssetBundle, [&](const BundleObject& o) { return o.name == menuName; });
        list_object_LoadFromAssetBundle.push_back({menuName, bundle});
    }
    // Recorded before the completion check, so a finish callback that calls CheckCache already
    // sees this file.
    loadedFiles_.insert(request.file);
    if (request.generation == generation_ && !isFailedLoad) CheckFinishDownLoadAllFiles();
}

// With two files the first arrival makes the count 1 and returns; the second makes it 2 and
// completes the request. Calling this for a file of another request would complete the current one
// too early.
void AssetBundleManager::CheckFinishDownLoadAllFiles() {
    ++countFileFinishDownload;
    if (countFileFinishDownload < totalfilesDownloadCount) return;
    isFinishLoadAll = true;
    if (onFinishDownloadAll) onFinishDownloadAll();
}

// The flag is set before the callback runs and makes IsCurrent false for the request's other
// files. If both files of a country fail, the first comes here and the second goes to Stale, so
// onFailed runs once.
void AssetBundleManager::Fail(const std::string& message) {
    Engine::LogError(message);
    isFailedLoad = true;
    if (auto* popups = Popups(); popups && popups->popupDownload) popups->popupDownload->Close();
    if (auto failed = std::move(onFailed)) failed();
    onFinishDownloadAll = nullptr;
}

void AssetBundleManager::Stale(const FileRequest& r, const std::string& message) {
    Engine::Log("bundle " + r.file + " of a request that has ended: " + message);
}

ENGINE_COMPONENT(AssetBundleManager)
