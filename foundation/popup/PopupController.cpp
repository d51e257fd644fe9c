/*
 * Keeps the stack of open popups, the one dim layer that goes with them, and the shared message
 * popups. A show first asks CaculateOrderSorting for the popup below, which also moves the dim
 * just above it; the popup then pushes itself and takes the next order, and the dim is switched
 * on. Releasing removes an entry, resets its canvas and moves the dim under what is left. After
 * the remote data arrives, a version check may raise the update notice.
 */
#include "foundation/popup/PopupController.h"

#include <algorithm>
#include <climits>

#include "data/firebase/FirebaseHandler.h"
#include "data/gamedata/DataAssetJson.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupBase.h"
#include "foundation/popup/PopupControllerDetail.h"
#include "foundation/popup/PopupNotification.h"
#include "platform/backend/RemoteConfig.h"

namespace {
// A popup whose object was destroyed counts as gone at once, not only at the end of the frame.
bool Alive(const Engine::Ref<PopupController::IPopupOfController>& entry) {
    auto* p = entry.Get();
    if (!p) return false;
    // An entry that is no Engine::Object has no destroyed mark to ask, so a live pointer is
    // enough.
    auto* object = dynamic_cast<const Engine::Object*>(p);
    return !object || !object->IsDestroyed();
}
}  // namespace

void PopupController::Awake() {
    ServiceLocator::Instance().Register<PopupController>(this);
    // The object outlives scene changes, so the stack and the popups under it do too; ResetPopup
    // is what clears them.
    Engine::DontDestroyOnLoad(&gameObject());
}

void PopupController::OnDestroy() { ServiceLocator::Instance().Remove<PopupController>(this); }

void PopupController::Start() { Engine::Run(VersionGate(), this); }

// ---- stack and dim ------------------------------------------------------------------------------------

void PopupController::SetDim(int order) {
    if (canvasPopup) canvasPopup->sortingOrder = order;
}

void PopupController::SetDimOn(bool on) {
    if (block) block->SetEnabled(on);
}

void PopupController::DropDeadTop() {
    while (!stackPopup.empty() && !Alive(stackPopup.back())) stackPopup.pop_back();
}

void PopupController::Push(PopupBase* popup) {
    // A popup shown again while stacked keeps its old place instead of getting a second entry.
    if (!popup || IsInStack(popup)) return;
    stackPopup.push_back(Engine::Ref<IPopupOfController>::FromOwner(popup, popup));
}

bool PopupController::IsInStack(const IPopupOfController* popup) const {
    // Get() rules out an entry whose popup is gone, since its old address could by now belong to a
    // new object.
    return std::any_of(stackPopup.begin(), stackPopup.end(),
                       [popup](const auto& r) { return r.GetUnchecked() == popup && r.Get(); });
}

PopupController::IPopupOfController* PopupController::CaculateOrderSorting() {
    DropDeadTop();
    if (stackPopup.empty()) {
        SetDim(0);
        return nullptr;
    }
    IPopupOfController* top = stackPopup.back().Get();
    // A top at order 6 puts the dim at 7, and the new popup's Show then takes 8. A top without a
    // canvas leaves the dim where it was.
    if (auto* canvas = top->CanvasPopup()) SetDim(canvas->sortingOrder + 1);
    return top;
}

void PopupController::PlaceDimUnderRest() {
    // INT_MAX stands for no live canvas found. With canvases at 3 and 5 the dim goes to 2, behind
    // both; with none it is switched off.
    int lowest = INT_MAX;
    for (auto& entry : stackPopup)
        if (Alive(entry))
            if (auto* canvas = entry->CanvasPopup()) lowest = std::min(lowest, canvas->sortingOrder);
    if (lowest != INT_MAX) {
        SetDim(lowest - 1);
        return;
    }
    SetDimOn(false);
    SetDim(0);
}

void PopupController::ReleaseStack() {
    if (stackPopup.empty()) {
        SetDim(0);
        SetDimOn(false);
        return;
    }
    // Copied before the pop, which destroys the stored entry. The popup itself is neither hidden
    // nor destroyed here.
    auto top = stackPopup.back();
    stackPopup.pop_back();
    Engine::Canvas* canvas = Alive(top) ? top->CanvasPopup() : nullptr;
    if (!canvas) {
        SetDim(0);
        SetDimOn(false);
    } else {
        // Back to 0, so the next show with nothing below starts at 1; otherwise the order would
        // climb by one with each show.
        canvas->sortingOrder = 0;
    }
    PlaceDimUnderRest();
}

void PopupController::ReleaseStack(IPopupOfController* popup) {
    auto it = std::find_if(stackPopup.begin(), stackPopup.end(),
                           [popup](const auto& r) { return r.GetUnchecked() == popup && r.Get(); });
    // Null, an unstacked popup and one already released all end here without touching the dim.
    if (it == stackPopup.end()) return;
    stackPopup.erase(it);
    // The match required a live reference, so popup can still be used after its entry is erased.
    if (auto* canvas = popup->CanvasPopup()) canvas->sortingOrder = 0;
    PlaceDimUnderRest();
}

void PopupController::CloseLatestPopup() {
    DropDeadTop();
    if (stackPopup.empty()) return;
    auto* canvas = stackPopup.back()->CanvasPopup();
    auto* popup = canvas ? canvas->GetComponent<PopupBase>() : nullptr;
    // During a stacked show's scale-in finishShow is still false, so the key does nothing rather
    // than reach the popup beneath.
    if (!popup || !popup->finishShow || !popup->exitAction) return;
    auto exit = popup->exitAction;  // the action may re-initialise the popup
    exit();
}

void PopupController::ResetPopup() {
    SetDimOn(false);
    stackPopup.clear();
    // Destruction takes effect at the end of the frame, so the child count and indexes hold during
    // the loop.
    for (std::size_t i = 0; i < transform().childCount(); ++i) Engine::Destroy(&transform().GetChild(i)->gameObject());
    LockScene2(false);
    LockScene(false);
}

void PopupController::LockScene(bool value) {
    if (lockScene) lockScene->gameObject().SetActive(value);
}

void PopupController::LockScene2(bool value) {
    if (lockSceneLoaData) lockSceneLoaData->gameObject().SetActive(value);
}

// ---- app events -----------------------------------------------------------------------------------------

bool PopupController::AnyPopupActive() const {
    // Looks at the children, not the stack: a hidden popup that kept its stack entry does not
    // count, and an active child that was never stacked does.
    for (std::size_t i = 0; i < transform().childCount(); ++i) {
        const auto& child = transform().GetChild(i)->gameObject();
        if (child.activeSelf() && !child.IsDestroyed()) return true;
    }
    return false;
}

void PopupController::OnApplicationQuit() { Engine::PlayerPrefs::SetString(PauseTimeKey, ""); }

// ---- version gate ---------------------------------------------------------------------------------------

bool PopupController::IsVersionAccepted(const std::string& installed, const std::string& remoteVersions) {
    // A whole piece has to match: with "1.2#1.3" the installed "1.3" is accepted, while "1.30" or
    // a newer "1.4" is not.
    for (auto& piece : Engine::TextUtil::Split(remoteVersions, '#'))
        if (piece == installed) return true;
    return false;
}

Engine::Task<> PopupController::VersionGate() {
    // The version list is read only after the fetch flag is up; until then no update notice shows.
    auto fetched = Engine::WaitUntil([] { return Panterra::DataHelper::FirebaseHandler::isDataFetch; });
    co_await fetched;
    const std::string remote = Platform::Backend::RemoteConfig::DefaultInstance().GetString("VERSION");
    if (IsVersionAccepted(Engine::Application::version(), remote)) {
        isForceUpdate = false;
        co_return;
    }
    isForceUpdate = true;
    // The action holds its own copy of the page's address and only opens it; it does not release
    // the stack.
    ShowNotification("noti_update_title", {}, "noti_update_description", {}, "noti_update_update_button", {},
                     [url = storePageUrl] { Engine::Application::OpenURL(url); });
}

// ---- message popups -------------------------------------------------------------------------------------

PopupNotification* PopupController::SharedNotice(const Engine::Prefab& prefab, const char* kind) {
    if (Notification.IsLive()) return Notification.Get();  // reused, whatever template it came from
    auto* notice = Create<PopupNotification>(prefab, kind);
    Notification = notice;
    return notice;
}

void PopupController::ShowStacked(PopupBase& popup, Action callback) {
    // Has to come before Show, which pushes the popup: afterwards the popup itself would be the
    // top.
    auto* below = CaculateOrderSorting();
    popup.Show(below, this, std::move(callback));
    SetDimOn(true);
}

void PopupController::ShowNotification(const std::string& keyTitle, Params titleMultilangParams,
                                       const std::string& keyMessage, Params messageMultilangParams, Action actionOk,
                                       bool haveItem) {
    // A request made while a notice is visible is dropped, not queued, and its actionOk never
    // runs.
    if (Notification.IsLive() && Notification->gameObject().activeSelf()) return;
    auto* notice = SharedNotice(reference.notificationReference, "notice");
    if (!notice) return;
    notice->SetMultiLanguageParam(std::move(titleMultilangParams), std::move(messageMultilangParams));
    notice->Initialized(keyTitle, keyMessage, std::move(actionOk), haveItem);
    ShowStacked(*notice);
}

void PopupController::ShowNotification(const std::string& keyTitle, Params titleMultilangParams,
                                       const std::string& keyMessage, Params messageMultilangParams,
                                       const std::string& button, Params, Action actionOk) {
    if (Notification.IsLive() && Notification->gameObject().activeSelf()) return;
    auto* notice = SharedNotice(reference.notificationUpdate, "update notice");
    if (!notice) return;
    notice->SetMultiLanguageParam(std::move(titleMultilangParams), std::move(messageMultilangParams));
    notice->InitializedUpdate(keyTitle, keyMessage, button, std::move(actionOk));
    ShowStacked(*notice);
}

void PopupController::ShowReleasingNotice(const std::string& keyTitle, const std::string& keyMessage, bool comingSoon) {
    Engine::Ref<PopupController> self(this);
    // The action pops whatever is on top then, which is this notice as long as nothing was stacked
    // over it.
    auto release = [self] {
        if (self) self->ReleaseStack();
    };
    if (comingSoon) ShowComingSoonNotification(keyTitle, {}, keyMessage, {}, release);
    else ShowNotification(keyTitle, {}, keyMessage, {}, release, false);
}

void PopupController::ShowNoInternetNotice() {
    ShowReleasingNotice("noti_no_internet_title", "noti_no_internet_message");
}

void PopupController::ShowComingSoonNotification(const std::string& keyTitle, Params titleMultilangParams,
                                                 const std::string& keyMessage, Params messageMultilangParams,
                                                 Action actionOk) {
    if (Notification.IsLive() && Notification->gameObject().activeSelf()) return;
    auto* notice = SharedNotice(reference.commingSoon, "coming-soon notice");
    if (!notice) return;
    notice->SetMultiLanguageParam(std::move(titleMultilangParams), std::move(messageMultilangParams));
    notice->Initialized(keyTitle, keyMessage, std::move(actionOk), false);
    ShowStacked(*notice);
}

void PopupController::ShowConflict(Action local, Action remote) {
    // A fresh popup rather than the shared notice, so an open notice does not block the choice.
    auto* popup = Create<PopupNotification>(reference.popupConflict, "save conflict");
    if (!popup) return;
    Engine::Ref<PopupController> self(this);
    auto choice = [self](Action action) {
        return [self, action = std::move(action)] {
            if (action) action();
            if (!self) return;
            self->ReleaseStack();
            // Raised after either choice; ResetPopup or another conflict lowers it again.
            self->LockScene2(true);
        };
    };
    popup->InitializedConflict(choice(std::move(local)), choice(std::move(remote)));
    auto* below = CaculateOrderSorting();
    popup->Show(below, this, {});
    LockScene2(false);
    SetDimOn(true);
}

void PopupController::ShowQuit() {
    auto* popup = Create<PopupNotification>(reference.notiQuit, "quit confirmation");
    // Without a popup this call does nothing; it never quits unasked.
    if (!popup) return;
    popup->Initialize("", "quit_popup_description", "quit_button", [] { Engine::Application::Quit(); });
    ShowStacked(*popup);
}

ENGINE_COMPONENT(PopupController)
