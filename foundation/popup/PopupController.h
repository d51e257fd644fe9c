#pragma once
// Opens every popup, keeps the open ones in a stack and places their canvases: a new popup lies two
// sorting orders above the top one, with the dim layer between them. It owns the two input locks, runs the
// top popup's exit action for the back key once that popup has finished showing, pauses a running level
// when the app loses focus, and checks at its first frame whether the installed version is still accepted.
// One instance lives for the whole run; its own object is the popup root, the parent of every popup and of
// nothing else. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "foundation/popup/IPopup.h"
#include "foundation/popup/PopupReference.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

class PopupBase;
class PopupNotification;
namespace Quillmoor::Common {
class LivesManager;
}

class PopupController : public Engine::Component {
public:
    using Action = std::function<void()>;
    using Params = std::vector<Engine::FormatArg>;
    using IPopupOfController = VeloraModule::Popup::IPopup<PopupController>;
    static constexpr const char* PauseTimeKey = "pause_time";
    static constexpr const char* DefaultKeyLoading = "loading_lock_scene";

    Engine::Ref<Engine::Image> block;          // the dim; its enabled flag turns it on and off
    Engine::Ref<Engine::Canvas> canvasPopup;   // carries the dim
    VeloraModule::DataStorage::PopupReference reference;
    Engine::Ref<Engine::Canvas> lockScene;         // swallows input while a popup is being built
    Engine::Ref<Engine::Canvas> lockSceneLoaData;  // swallows input while account or save data resolve
    std::string keyLoading = DefaultKeyLoading;
    std::string storePageUrl = "market://details?id=com.panterra.game";  // the update notice's OK opens it
    ENGINE_FIELDS(PopupController, block, canvasPopup, reference, lockScene, lockSceneLoaData, keyLoading,
                  storePageUrl)

    bool isForceUpdate = false;  // the installed version is not accepted (fixed once the gate has run)
    std::vector<Engine::Ref<IPopupOfController>> stackPopup;  // top = back
    Engine::Ref<PopupNotification> Notification;             // the shared notice
    Engine::Ref<Quillmoor::Common::LivesManager> LivesManager;  // made once per run by GlobalFunction

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

    // Puts the dim just above the top popup and returns that popup (dim at 0 and none when empty).
    IPopupOfController* CaculateOrderSorting();
    // Pops the top popup, whichever it is, and re-places or hides the dim.
    void ReleaseStack();
    // Removes this popup's own entry, wherever it lies, and re-places or hides the dim; nothing when it is
    // not on the stack.
    void ReleaseStack(IPopupOfController* popup);
    // The back key: the top popup's exitAction, once it has finished showing.
    void CloseLatestPopup();
    // Destroys every popup, empties the stack, hides the dim and both locks.
    void ResetPopup();
    // The build lock and the data-loading lock: full-screen overlays that swallow input while shown.
    virtual void LockScene(bool value);
    virtual void LockScene2(bool value);

    // Pushes a popup unless it is on the stack already (the stacked show calls it).
    void Push(PopupBase* popup);
    bool IsInStack(const IPopupOfController* popup) const;

    // Notices: dropped while the shared notice is on screen. OK hides the notice without releasing its
    // stack entry, so actionOk is where a caller releases it.
    void ShowNotification(const std::string& keyTitle, Params titleMultilangParams, const std::string& keyMessage,
                          Params messageMultilangParams, Action actionOk, bool haveItem);
    // The update notice; buttonParams is not used.
    void ShowNotification(const std::string& keyTitle, Params titleMultilangParams, const std::string& keyMessage,
                          Params messageMultilangParams, const std::string& button, Params buttonParams,
                          Action actionOk);
    void ShowComingSoonNotification(const std::string& keyTitle, Params titleMultilangParams,
                                    const std::string& keyMessage, Params messageMultilangParams, Action actionOk);
    // The save conflict: each choice runs its action, releases the stack and shows the data lock again.
    void ShowConflict(Action local, Action remote);
    void ShowQuit();

    // Whether the installed version is one of the '#'-separated entries (exact text).
    static bool IsVersionAccepted(const std::string& installed, const std::string& remoteVersions);

private:
    template <class P>
    P* Create(const Engine::Prefab& prefab, const char* kind);
    PopupNotification* SharedNotice(const Engine::Prefab& prefab, const char* kind);
    // Steps 3 to 5 of every show: sort, the stacked show, the dim on.
    void ShowStacked(PopupBase& popup);
    void DropDeadTop();
    void PlaceDimUnderRest();
    void SetDim(int order);
    void SetDimOn(bool on);
    bool AnyPopupActive() const;
    Engine::Task<> VersionGate();
};
