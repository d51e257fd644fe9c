#pragma once
// The rewards of a won level with continue, a double-coin ad and exit. Level 0 is the bonus level. The
// rewards come in stages bound to the popup's life (particles at 0.5 s, coins at 0.35 s, diamonds at 0.6 s,
// the ticket at 0.85 s), each punched and then moved into its place; Continue shows 1.5 s after the popup
// opens, or at once when the double-coin ad is not on offer. The popup credits nothing. Continue and exit
// show an interstitial when the pacing allows, then run their action and hide; the back key is exit.
#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "foundation/popup/PopupBase.h"

namespace Engine {
class Canvas;
class Image;
class Text;
}  // namespace Engine
namespace Panterra::Utility {
class BaseButton;
}
class AnimationGraphicController;
class LeaderboardController;

class PopupWin : public PopupBase {
public:
    static constexpr float kContinueDelay = 1.5f;

    Engine::Ref<Engine::Text> title;  // plain text, not a key
    Engine::Ref<Engine::GameObject> coinReward;
    Engine::Ref<Engine::Image> coinImage;
    Engine::Ref<Engine::Text> coinValue;
    Engine::Ref<Engine::GameObject> comboReward;
    Engine::Ref<Engine::Text> comboValue;
    Engine::Ref<Engine::GameObject> diamondReward;
    Engine::Ref<Engine::Text> diamondValue;
    Engine::Ref<Engine::GameObject> ticketReward;
    Engine::Ref<Engine::Text> ticketValue;
    Engine::Ref<Engine::GameObject> coinRewardTo, gemRewardTo, ticketRewardTo;
    Engine::Ref<Panterra::Utility::BaseButton> buttonContinue;
    Engine::Ref<Engine::Text> buttonContinueText;  // with a LanguageTextManager beside it
    Engine::Ref<Panterra::Utility::BaseButton> buttonDoubleCoin;
    Engine::Ref<Engine::Text> buttonDoubleCoinText;
    Engine::Ref<Panterra::Utility::BaseButton> buttonExit;
    Engine::Ref<AnimationGraphicController> mascotAnim;
    Engine::Ref<Engine::Canvas> canvasDish, canvasContent;
    Engine::Ref<LeaderboardController> leaderboard;
    Engine::Ref<Engine::GameObject> parentParticle;  // off until shown
    Engine::Ref<Engine::GameObject> vipBanner;
    Engine::Ref<Engine::Text> vipBonusText;
    std::string keyContinue;
    ENGINE_FIELDS_BASE(PopupWin, PopupBase, title, coinReward, coinImage, coinValue, comboReward, comboValue,
                       diamondReward, diamondValue, ticketReward, ticketValue, coinRewardTo, gemRewardTo,
                       ticketRewardTo, buttonContinue, buttonContinueText, buttonDoubleCoin, buttonDoubleCoinText,
                       buttonExit, mascotAnim, canvasDish, canvasContent, leaderboard, parentParticle, vipBanner,
                       vipBonusText, keyContinue)

    bool watchAdsButtonShown = true;  // the double-coin ad button
    int shownCoin = 0;                // the coin and combo values on show
    int shownCombo = 0;

    // What the last initialisation gave it.
    int level{};
    std::string titleText{};
    bool isDouble{};  // changes nothing here
    int valueCoin{};  // without the combo coins
    std::string coinSprite{};
    int valueCombo{};
    int valueDiamon{};
    bool haveTicket{};
    Action actionContinue{};
    Action actionDoubleCoin{};
    Action actionExit{};

    virtual void Initialized(int level, const std::string& title, bool isDouble, int valueCoin,
                             const std::string& coinSprite, int valueCombo, int valueDiamon, bool haveTicket,
                             Action actionContinue, Action actionDoubleCoin, Action actionExit);
    void Show(IPopupOfController* iPopup, PopupController* popupController, Action callback) override;
    using PopupBase::Show;
    void ActiveParticle();
    // Continue shown with keyContinue.
    void ActiveContinueButton();
    // Continue shown in place of the hidden double-coin button.
    virtual void HideButtonWatchAds();
    // The doubled coin and combo values after the ad; nothing for no coins.
    virtual void UpdateUIWithDoubleCoinByAds(int valueCoin, int valueCombo);
    // Puts the reward under positionTo and moves it there to (x, y, z) in 0.5 s, its scale back to 1.
    void MoveReward(Engine::GameObject* reward, Engine::GameObject* positionTo, float x, float y, float z);
    // The Continue key: "win_button_countinue" while a level of the restaurant is unplayed and one has fewer
    // than 3 stars, else "win_button_great".
    static std::string ContinueKey();

private:
    void Reward(Engine::GameObject* reward, Engine::GameObject* positionTo, Engine::Vector3 target);
    void SetVipText(long long coins);
};
