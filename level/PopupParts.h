#pragma once
// What the level's offer popups share in binding their parts: a localised text, a button that hides the
// popup and then runs its action, and the back key pressing the exit button. A part a template leaves out
// is skipped.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Format.h"
#include "engine/core/GameObject.h"

namespace Engine {
class Text;
}
namespace Panterra::Utility {
class BaseButton;
}
class PopupBase;
class PopupController;

class PopupParts {
public:
    using Action = std::function<void()>;

    PopupParts() = delete;

    // Binds the text to the localisation key with its parameters (a LanguageTextManager is added when the
    // text has none).
    static void Localise(const Engine::Ref<Engine::Text>& text, const std::string& key,
                         std::vector<Engine::FormatArg> params = {});
    // The button's release hides the popup, then runs action.
    static void HideThen(PopupBase& popup, const Engine::Ref<Panterra::Utility::BaseButton>& button, Action action);
    // The back-key action: presses the button as a tap would (without its sound); with no button, hides the
    // popup and runs action.
    static Action Press(PopupBase& popup, const Engine::Ref<Panterra::Utility::BaseButton>& button, Action action);
    // The button's release takes the detour through the diamond shop: the top of the popup stack closes,
    // the popup hides and, once hidden, the diamond shop opens; leaving the shop closes the top of the
    // stack and runs reopen, which opens the popup again with the same arguments.
    static void DiamondDetour(PopupBase& popup, const Engine::Ref<Panterra::Utility::BaseButton>& button,
                              Action reopen);
    // The registered popup controller, or nullptr.
    static PopupController* Controller();
};
