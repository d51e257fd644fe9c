#pragma once
// The one message popup behind every notice: title, message, OK button and, by template, a close button,
// a second button and an item picture with its effect. Each initialiser sets the popup up afresh, since one
// instance serves every notice; every optional part may be missing from a template.
#include <string>
#include <vector>

#include "engine/base/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "foundation/button/BaseButton.h"
#include "foundation/popup/PopupBase.h"

class PopupNotification : public PopupBase {
public:
    using Params = std::vector<Engine::FormatArg>;

    Engine::Ref<Engine::Text> title;    // with a LanguageTextManager beside it
    Engine::Ref<Engine::Text> message;  // likewise
    Engine::Ref<Panterra::Utility::BaseButton> buttonOk;
    Engine::Ref<Engine::Text> okText;
    Engine::Ref<Panterra::Utility::BaseButton> button2;
    Engine::Ref<Engine::Text> button2Text;
    Engine::Ref<Engine::GameObject> container;  // holds the message; hidden for an empty message key
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Image> imageItem;
    std::string sprite;  // the item picture; empty keeps what imageItem shows
    Engine::Ref<Engine::GameObject> particleObj;
    ENGINE_FIELDS(PopupNotification, canvasPopup, title, message, buttonOk, okText, button2, button2Text, container,
                  closeButton, imageItem, sprite, particleObj)

    Params titleMultilangueParams;
    Params messageMultilangueParams;

    void SetMultiLanguageParam(Params titleParam, Params messageParam);
    // Generic and coming-soon notices: OK hides the notice and runs actionOk; the back key presses OK.
    void Initialized(const std::string& keyTitle, const std::string& keyMessage, Action actionOk, bool haveItem);
    // The update notice: OK only runs actionOk; the close button (absent while "VERSION_FORCE_UPDATE" is
    // true) releases the stack and hides the notice, and the back key acts as it.
    void InitializedUpdate(const std::string& keyTitle, const std::string& keyMessage, const std::string& okButton,
                           Action actionOk);
    // The quit confirmation: OK hides and runs actionOk; close releases the stack and hides.
    void Initialize(const std::string& keyTitle, const std::string& keyMessage, const std::string& keyBtnOk,
                    Action actionOk);
    // The save conflict: each button runs its choice, then closes the popup; the back key chooses remote.
    void InitializedConflict(Action local, Action remote);

private:
    void Bind(const Engine::Ref<Engine::Text>& text, const std::string& key, Params params);
    void BindMessage(const std::string& keyMessage, Params params);
    void ShowCloseButton(bool show);
    // One listener of ours on the close button, replaced on every initialisation.
    void SetCloseListener();
    Engine::UIEvent<>::Id closeListener_ = 0;
};
