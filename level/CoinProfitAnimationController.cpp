/*
 * Plays a coin's drop, runs the actions waiting for it, then plays its take. PlayDropAnim queues
 * an action, and the drop's event makes HandleEvent run the queue and go on to PlayTakeAnim.
 * Events are registered only while the coin is enabled.
 */
#include "level/CoinProfitAnimationController.h"

#include "data/userdata/UserDatabaseController.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "level/GameplayController.h"

using Panterra::Controller::GameplayController;

void CoinProfitAnimationController::Awake() {
    WakeUp();
    woken_ = true;
}

void CoinProfitAnimationController::OnEnable() {
    // The wake-up step already ran for this activation.
    if (!woken_) WakeUp();
    // Clearing the flag makes the next activation, which has no Awake, do the wake-up step itself.
    woken_ = false;
    RegisterEvent();
}

void CoinProfitAnimationController::OnDisable() { UnRegisterEvent(); }

void CoinProfitAnimationController::WakeUp() {
    if (!skeletonAnim) return;
    GameplayController* level = nullptr;
    if (isInGame) level = FindCache<GameplayController>();
    // Null is passed for a coin outside a level and for one already in its list.
    InitAnimation(level && !level->ListAnimation.Contains(this) ? level : nullptr);
    for (const std::string& n : animationName) {
        if (n.find("drop") != std::string::npos) dropAnimName = n;
        if (n.find("take") != std::string::npos) takeAnimName = n;
    }
    ChangeSkins(UserDatabaseController::UserAssetCurrentCountry());
}

void CoinProfitAnimationController::HandleEvent(Engine::TrackEntry&, const Engine::SkeletonEvent& e) {
    if (e.name != onDropCompleteEventName) return;
    // The queue is moved out first, so an action that calls PlayDropAnim cannot change the vector
    // being walked.
    auto actions = std::move(onDropComplete);
    onDropComplete.clear();
    for (auto& a : actions)
        if (a) a();
    PlayTakeAnim();
}

void CoinProfitAnimationController::PlayDropAnim(std::function<void()> action) {
    onDropComplete.push_back(std::move(action));
    if (Engine::SkeletonAnimation* skel = SkeletonAnim()) skel->timeScale = kTimeScale;
    PlayAnimationWithName(dropAnimName, false);
}

void CoinProfitAnimationController::PlayTakeAnim() {
    // A take started before the drop's event discards the waiting actions without running them.
    onDropComplete.clear();
    if (Engine::SkeletonAnimation* skel = SkeletonAnim()) skel->timeScale = kTimeScale;
    PlayAnimationWithName(takeAnimName, false);
}

ENGINE_COMPONENT(CoinProfitAnimationController)
