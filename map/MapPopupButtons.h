#pragma once
// The buttons of the road map's ticket and badge popups: a release first hides the popup (it stays in its
// slot and on the stack until the caller releases it), then runs the caller's action when one is given.
// A release while the popup scales out does nothing, so a double tap runs the action once.
#include <functional>

#include "engine/core/Object.h"

class PopupBase;
namespace Panterra::Utility {
class BaseButton;
}

namespace MapPopup {

using Action = std::function<void()>;

// Hides the popup, then runs action (when given). Nothing once the popup is gone.
Action HideThen(PopupBase& popup, Action action);
// The button's release runs `run`, except while the popup scales out. Nothing without a button.
void OnRelease(PopupBase& popup, const Engine::Ref<Panterra::Utility::BaseButton>& button, Action run);

}  // namespace MapPopup
