/*
 * Looks up the lives manager and the menu controller once loading is done, and opens the
 * get-more-lives popup through the lives manager on Display.
 */
#include "retention/LifeButton.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/GlobalFunction.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "map/RealMenuController.h"
#include "retention/LivesManager.h"

using Quillmoor::Common::LivesManager;

void LifeButton::Start() {
    BaseButton::Start();
    Engine::Run(Bind(), this);
}

// A menu reload while the lives manager loads again waits for it.
Engine::Task<> LifeButton::Bind() {
    auto ready = Engine::WaitUntil([] { return GlobalFunction::InitLiveManagerDone; });
    co_await ready;
    livesManager = FindService<LivesManager>();
    _realMenuController = FindService<RealMenuController>();
}

void LifeButton::Display() {
    // Display may run before Bind has finished, so a manager not yet bound is looked up on the
    // spot.
    auto* lives = livesManager.IsLive() ? livesManager.Get() : FindService<LivesManager>();
    auto* popups = FindService<PopupController>();
    if (!lives || !popups) {
        Engine::LogError("LifeButton: no lives manager or popup controller; the get-more-lives popup stays shut");
        return;
    }
    // The controller may be gone by the time the popup closes, so the exit checks its Ref before
    // resetting.
    lives->ShowGetMoreLive([popups = Engine::Ref<PopupController>(popups)] {
        if (popups.IsLive()) popups->ResetPopup();
    });
}

ENGINE_COMPONENT(LifeButton)
