/*
 * Waits until the lives manager is ready, then subscribes to its two events and redraws from its
 * current state at each one. The lives event drives the marks, the sprite and the infinity sign;
 * the time event drives the text. OnDestroy drops both subscriptions.
 */
#include "retention/LivesController.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/GlobalFunction.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"
#include "retention/LivesManager.h"

using Quillmoor::Common::LivesManager;

void LivesController::Awake() { Engine::Run(Bind(), this); }

Engine::Task<> LivesController::Bind() {
    auto ready = Engine::WaitUntil([] { return GlobalFunction::InitLiveManagerDone; });
    co_await ready;
    auto* lives = FindService<LivesManager>();
    if (!lives) co_return;
    livesManager = lives;
    // The handlers capture this, so the ids are kept for Unbind to remove them before the object
    // goes.
    livesId_ = lives->OnLivesChanged.Subscribe([this] { OnLivesChanged(); });
    timeId_ = lives->OnRecoveryTimeChanged.Subscribe([this] { OnTimeToNextLifeChanged(); });
    // Events raised before the subscription were missed, so both parts are drawn once by hand.
    OnLivesChanged();
    OnTimeToNextLifeChanged();
}

void LivesController::Unbind() {
    if (!livesManager.IsLive()) return;
    livesManager->OnLivesChanged.Unsubscribe(livesId_);
    livesManager->OnRecoveryTimeChanged.Unsubscribe(timeId_);
    livesManager = nullptr;
}

void LivesController::OnDestroy() { Unbind(); }

void LivesController::OnLivesChanged() {
    if (!livesManager.IsLive()) return;
    const bool infinite = livesManager->HasInfiniteLives();
    // Infinite lives light the marks up to the maximum, whatever the real count is.
    UpdateUIHealth(infinite ? livesManager->MaxLives() : livesManager->lives);
    if (UILiveImage.IsLive()) UILiveImage->sprite = infinite ? spriteLiveInfinity : spriteLiveNormal;
    if (infinity.IsLive()) infinity->SetActive(infinite);
}

// At full lives the text is a language key (the full-lives title); otherwise the countdown as it stands.
void LivesController::OnTimeToNextLifeChanged() {
    if (!livesManager.IsLive() || !TimeToNextLifeText.IsLive()) return;
    std::string text = livesManager->RemainingTimeString();
    auto* localised = TimeToNextLifeText->gameObject().GetComponent<LanguageTextManager>();
    if (localised && livesManager->HasMaxLives() && !livesManager->HasInfiniteLives()) localised->SetLanguageId(text);
    else TimeToNextLifeText->SetText(std::move(text));
}

void LivesController::UpdateUIHealth(int value) {
    // A value of 3 lights indices 0 to 2; a value above the number of marks lights them all.
    for (std::size_t i = 0; i < iconHealthActive.size(); ++i)
        if (iconHealthActive[i].IsLive()) iconHealthActive[i]->SetActive(static_cast<int>(i) < value);
}

ENGINE_COMPONENT(LivesController)
