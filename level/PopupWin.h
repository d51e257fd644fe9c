#pragma once
// The rewards of a won level with continue, a double-coin ad and exit. Level 0 is the bonus level.
#include <functional>
#include <string>

#include "foundation/popup/PopupBase.h"

class PopupWin : public PopupBase {
public:
    bool watchAdsButtonShown = true;  // the double-coin ad button
    int shownCoin = 0;                 // the coin and combo values on show
    int shownCombo = 0;

    // What the last initialisation gave it.
    int level{};
    std::string title{};
    bool isDouble{};
    int valueCoin{};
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
    // Hides the double-coin ad button; continue takes its place.
    virtual void HideButtonWatchAds();
    // The doubled coin and combo values after the ad.
    virtual void UpdateUIWithDoubleCoinByAds(int valueCoin, int valueCombo);
};
