#pragma once
// More lives: refill, ask friends, watch an ad, and exit. It says how long a life takes to come back and
// counts down to the next one while it shows. The exit button (and the back key, which presses it) hides
// it and runs the exit action. Refill, ask and the video are hidden until their flows exist.
#include <functional>

#include "foundation/popup/PopupBase.h"

namespace Engine {
class Text;
}
namespace Panterra::Utility {
class BaseButton;
}
namespace Quillmoor::Common {
class LivesManager;
}
class LanguageTextManager;

class PopupGetMoreLife : public PopupBase {
public:
    Engine::Ref<Panterra::Utility::BaseButton> buttonRefill, buttonFacebookAsk, buttonWatchAd, buttonExit;
    Engine::Ref<LanguageTextManager> textDescription;
    Engine::Ref<Engine::Text> displayTime;  // the countdown to the next life
    ENGINE_FIELDS_BASE(PopupGetMoreLife, PopupBase, buttonRefill, buttonFacebookAsk, buttonWatchAd, buttonExit,
                       textDescription, displayTime)

    // What the last initialisation gave it.
    Action actionRefill{};
    Action actionFacebookAsk{};
    Action actionWatchAd{};
    Action actionExit{};

    virtual void Initialized(Action actionRefill, Action actionFacebookAsk, Action actionWatchAd, Action actionExit);
    // Hides the popup and runs the exit action.
    void Exit();
    void Update() override;

private:
    Engine::Ref<Quillmoor::Common::LivesManager> livesManager_;
};
