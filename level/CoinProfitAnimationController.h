#pragma once
// The coin that drops at a paying customer: at the drop's completion event it runs what was asked and
// plays its take. Pooled coins wake once and are activated many times: each activation reads the
// animation names and the country's skin again and joins the level's animation list only when absent.
#include <functional>
#include <string>
#include <vector>

#include "foundation/animation/AnimationController.h"

class CoinProfitAnimationController : public AnimationController {
public:
    std::string onDropCompleteEventName = "drop_complete";
    ENGINE_FIELDS_BASE(CoinProfitAnimationController, AnimationController, onDropCompleteEventName)

    std::string dropAnimName;  // the last animation whose name holds "drop"
    std::string takeAnimName;  // the last holding "take"
    std::vector<std::function<void()>> onDropComplete;

    static constexpr float kTimeScale = 2;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void HandleEvent(Engine::TrackEntry& trackEntry, const Engine::SkeletonEvent& e) override;

    void PlayDropAnim(std::function<void()> action);
    void PlayTakeAnim();

private:
    void WakeUp();
    bool woken_ = false;
};
