/*
 * Fills one reused popup instance for each kind of notice: texts are bound by language key, the
 * buttons get new handlers, and exitAction is pointed at what the back key should do. Where the
 * needed button exists, exitAction presses that button, so the back key and a tap take the same
 * path. The handlers hold the popup and its buttons through Engine::Ref and test them, as these
 * may be gone by the time they run.
 */
#include "foundation/popup/PopupNotification.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/popup/PopupController.h"
#include "platform/backend/RemoteConfig.h"

// Call this before Initialized or InitializedUpdate, which copy the lists when they bind the
// texts. The lists stay stored until they are replaced.
void PopupNotification::SetMultiLanguageParam(Params titleParam, Params messageParam) {
    titleMultilangueParams = std::move(titleParam);
    messageMultilangueParams = std::move(messageParam);
}

// The text is set through a LanguageTextManager on the same object, which is added on first use
// and found again on later notices. A text part missing from the template is skipped.
void PopupNotification::Bind(const Engine::Ref<Engine::Text>& text, const std::string& key, Params params) {
    if (!text) return;
    auto* localised = text->GetComponent<LanguageTextManager>();
    if (!localised) localised = text->gameObject().AddComponent<LanguageTextManager>();
    localised->SetLanguageId(key, std::move(params));
}

void PopupNotification::BindMessage(const std::string& keyMessage, Params params) {
    // The instance is shared: a container hidden by an earlier empty message shows again.
    if (container) container->SetActive(!keyMessage.empty());
    if (!keyMessage.empty()) Bind(message, keyMessage, std::move(params));
}

void PopupNotification::ShowCloseButton(bool show) {
    if (closeButton) closeButton->gameObject().SetActive(show);
}

void PopupNotification::SetCloseListener() {
    if (!closeButton) {
        Engine::LogError("popup '" + gameObject().name + "' has no close button");
        return;
    }
    // Without this removal a third notice would leave three listeners, and one tap would release
    // the stack three times. Id 0 means none has been added yet.
    if (closeListener_) closeButton->onClick.RemoveListener(closeListener_);
    Engine::Ref<PopupNotification> self(this);
    closeListener_ = closeButton->onClick.AddListener([self] {
        if (auto* controller = FindService<PopupController>()) controller->ReleaseStack();
        if (self) self->Hide({});
    });
    // Replaces any exitAction the initialiser has set. Invoking onClick runs the same listeners as
    // a real tap.
    exitAction = [button = closeButton] {
        if (button) button->onClick.Invoke();
    };
}

void PopupNotification::Initialized(const std::string& keyTitle, const std::string& keyMessage, Action actionOk,
                                    bool haveItem) {
    ShowCloseButton(false);
    // Remains in force only for a template without an OK button; otherwise the end of this method
    // replaces it. It has to be copied here, before actionOk is moved into the button's handler.
    exitAction = actionOk;
    Bind(title, keyTitle, titleMultilangueParams);
    BindMessage(keyMessage, messageMultilangueParams);
    if (imageItem) {
        if (!sprite.empty()) imageItem->sprite = sprite;
        imageItem->gameObject().SetActive(haveItem);
        if (auto* parent = imageItem->gameObject().parent())
            if (auto* layout = parent->GetComponent<Engine::VerticalLayoutGroup>()) layout->spacing = -50;
    }
    // Shared instance: the effect of an earlier notice with an item does not stay on.
    if (particleObj) particleObj->SetActive(haveItem);
    if (!buttonOk) {
        Engine::LogError("popup '" + gameObject().name + "' has no OK button");
        return;
    }
    Engine::Ref<PopupNotification> self(this);
    buttonOk->taskRelease = [self, actionOk = std::move(actionOk)] {
        // Hiding comes first: done after the action, it would also hide a new notice that the
        // action has just set up on this same instance.
        if (self) self->Hide({});
        if (actionOk) actionOk();
    };
    exitAction = [ok = buttonOk] {
        if (ok) ok->ButtonCall();
    };
}

void PopupNotification::InitializedUpdate(const std::string& keyTitle, const std::string& keyMessage,
                                          const std::string& okButton, Action actionOk) {
    Bind(title, keyTitle, titleMultilangueParams);
    BindMessage(keyMessage, messageMultilangueParams);
    Bind(okText, okButton, {});
    if (buttonOk) buttonOk->taskRelease = std::move(actionOk);
    // The flag is read while the notice is set up, so a later change of the remote value shows
    // only at the next call.
    ShowCloseButton(!Platform::Backend::RemoteConfig::DefaultInstance().GetBool("VERSION_FORCE_UPDATE"));
    SetCloseListener();
}

void PopupNotification::Initialize(const std::string& keyTitle, const std::string& keyMessage,
                                   const std::string& keyBtnOk, Action actionOk) {
    ShowCloseButton(false);
    exitAction = actionOk;
    // Empty lists are passed here, so values stored by SetMultiLanguageParam do not reach these
    // texts.
    Bind(title, keyTitle, {});
    BindMessage(keyMessage, {});
    if (buttonOk) {
        Bind(okText, keyBtnOk, {});
        Engine::Ref<PopupNotification> self(this);
        buttonOk->taskRelease = [self, actionOk = std::move(actionOk)] {
            if (self) self->Hide({});
            if (actionOk) actionOk();
        };
    }
    ShowCloseButton(true);
    // Comes last because it overrides exitAction: with a close button the back key closes, and
    // without one the plain actionOk set above stays.
    SetCloseListener();
}

void PopupNotification::InitializedConflict(Action local, Action remote) {
    Bind(title, "conflict_title", {});
    BindMessage("conflict_description", {});
    // Both buttons are checked before either handler is set, so one half of the choice is never
    // wired alone.
    if (!buttonOk || !button2) {
        Engine::LogError("popup '" + gameObject().name + "' needs both buttons for the conflict choice");
        return;
    }
    Engine::Ref<PopupNotification> self(this);
    buttonOk->taskRelease = [self, local = std::move(local)] {
        // The choice runs before the popup closes, the reverse of the order in the notices. self
        // is tested afterwards, since the choice itself may have removed the popup.
        if (local) local();
        if (self) self->Close({});
    };
    button2->taskRelease = [self, remote = std::move(remote)] {
        if (remote) remote();
        if (self) self->Close({});
    };
    exitAction = [second = button2] {
        if (second) second->ButtonCall();
    };
}

ENGINE_COMPONENT(PopupNotification)
