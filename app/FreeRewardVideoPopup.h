#pragma once
// What the two gift popups share: a watch button that cools down for 60 seconds after the last claim
// ("mm:ss" on its text, the "cooldown" animation), then turns tappable ("watch_video2", "ready"); a claim
// that shows a rewarded video and opens the claim popup with a random gift within the day's limits.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/task/Task.h"
#include "foundation/popup/PopupBase.h"

namespace Engine {
class SkeletonGraphic;
class Text;
}  // namespace Engine
struct FreeRewardAds;
namespace Panterra::Utility {
class BaseButton;
}

class FreeRewardVideoPopup : public PopupBase {
public:
    static constexpr int kCoolDownSeconds = 60;

    Engine::Ref<Engine::SkeletonGraphic> watchButton;  // carries the BaseButton of the claim
    Engine::Ref<Engine::Text> watchText;
    Engine::Ref<Panterra::Utility::BaseButton> buttonClose;  // and the back key: OnCloseButtonClick
    ENGINE_FIELDS_BASE(FreeRewardVideoPopup, PopupBase, watchButton, watchText, buttonClose)

    void Start() override;
    virtual void OnClaimButtonClick() = 0;
    void OnCloseButtonClick();
    // Seconds of cool-down left after a claim at `lastClaimTicks`, within [0, 60] (a clock set back gives
    // no longer wait).
    static int SecondsLeft(std::int64_t lastClaimTicks);
    // A gift within [min(minValue, left), min(maxValue, left)) where left is what the day still allows;
    // the lower bound when that range is empty.
    static int Gift(const FreeRewardAds& record, int givenToday);
    // The record under `key`; the defaults given when it cannot be read (logged).
    static FreeRewardAds ReadRecord(const std::string& key, const FreeRewardAds& defaults);
    // The gift of the record under `key` for what was given today; 0 (logged, naming `what`) when the day's
    // limit leaves none.
    static int TodaysGift(const std::string& key, const FreeRewardAds& defaults, int givenToday, const char* what);
    // The notice that the video was not watched; its close releases the popup stack, then runs `after`.
    static void ShowNotWatched(std::function<void()> after);

protected:
    virtual std::int64_t LastClaimTicks() const = 0;
    Engine::Task<> CountDown();
    void SetTappable(bool tappable);
};
