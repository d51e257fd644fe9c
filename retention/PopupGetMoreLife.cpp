/*
 * Offers a way out when lives run short, showing how long a life takes and the time left.
 * Initialized stores the callbacks, looks up the lives manager and binds the exit button; from
 * then on Update copies the manager's time text to the label.
 */
#include "retention/PopupGetMoreLife.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"
#include "retention/LivesManager.h"

void PopupGetMoreLife::Initialized(Action actionRefill, Action actionFacebookAsk, Action actionWatchAd,
                                   Action actionExit) {
    this->actionRefill = std::move(actionRefill);
    this->actionFacebookAsk = std::move(actionFacebookAsk);
    this->actionWatchAd = std::move(actionWatchAd);
    this->actionExit = std::move(actionExit);
    // The manager is optional: without it the description falls back to 30 minutes and the
    // countdown label is left alone.
    auto& registry = ServiceLocator::Instance();
    livesManager_ = registry.Contains<Quillmoor::Common::LivesManager>()
                        ? registry.Resolve<Quillmoor::Common::LivesManager>()
                        : nullptr;
    if (textDescription) {
        const double minutes = livesManager_ ? livesManager_->MinutesToRecover : 30.0;
        // The cast drops fractions, so 7.5 minutes would be shown as 7.
        textDescription->SetLanguageId("get_more_live_description", {static_cast<int>(minutes)});
    }
    // Their flows (the diamond refill, friends, the rewarded video) are not in the game yet.
    for (auto* hidden : {buttonRefill.Get(), buttonFacebookAsk.Get(), buttonWatchAd.Get()})
        if (hidden) hidden->gameObject().SetActive(false);
    Engine::Ref<PopupGetMoreLife> self(this);
    BindExit(buttonExit, [self] {
        if (self) self->Exit();
    });
    // Fills the countdown at once rather than on the next frame.
    Update();
}

void PopupGetMoreLife::Exit() {
    // Copied before Hide, so the call does not depend on the popup's member afterwards.
    const Action exit = actionExit;
    Hide({});
    if (exit) exit();
}

void PopupGetMoreLife::Update() {
    if (displayTime && livesManager_) displayTime->SetText(livesManager_->RemainingTimeString());
}

ENGINE_COMPONENT(PopupGetMoreLife)
