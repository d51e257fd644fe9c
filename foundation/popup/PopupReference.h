/*
 * Pure data: the templates are named here and turned into popups elsewhere, by code such as
 * PopupController::Create. An entry left empty does no harm on loading, but Create then logs an
 * error and returns null for that popup.
 */
#pragma once
// The editor-made asset that holds one popup template per popup kind (prefab assets), and the lives
// manager's template.
#include "data/gamedata/DataAsset.h"
#include "engine/core/GameObject.h"

namespace VeloraModule::DataStorage {

// A new popup kind takes two edits, the Prefab member and its name in ENGINE_FIELDS below. A
// member left out of that list still compiles, but the field list does not know it.
struct PopupReference : DataAsset {
    using Prefab = Engine::Prefab;
    // Notices.
    Prefab notificationReference;  // the generic notice
    // A template set up by PopupNotification::InitializedUpdate needs a close button even when
    // updates are forced, because SetCloseListener logs an error without one.
    Prefab notificationUpdate;     // the update notice of the version gate
    // PopupNotification::Initialized serves this notice as well as the generic one, and it logs an
    // error if the template has no OK button.
    Prefab commingSoon;
    // Needs both buttonOk and button2 when set up by PopupNotification::InitializedConflict, which
    // otherwise logs an error and wires neither.
    Prefab popupConflict;
    // With PopupNotification::Initialize the back key presses the close button, so the template
    // should have one beside OK.
    Prefab notiQuit;
    Prefab livesManagerReference;  // the lives manager, made once per run
    // Upgrades and the map.
    Prefab notEnoughCoinReference, confirmUpgradeReference, upgradeMaxReference, lockedUpgradereReference;
    Prefab startLevelReference, upgradeReference;
    Prefab giftLevelReference, findTicketEndMapReference, badgeLevelReference, newTruckDishesReference,
        truckCompleteReference;
    // Boosters.
    Prefab confirmBuyBoosterReference, boosterInfoReference, confirmBuySupportBoosterReference;
    // Shop and offers.
    Prefab diamondIBShop, subscriptionDetail, freeDiamondShop, freeCoinUpgrade, diamondSaleEvent;
    Prefab starterPack, diamondPack, bundlePack, vipPack, newStarterPack, shopReference;
    // Lives, rewards, cupcakes, social.
    Prefab rewardOnline, getMoreLifeReference, infinityLiveReference, cupcakeLevelUp, cupcakeNotActive,
        popupFullCupcake, PopupCupcakeReachLimit;
    Prefab LoginFacebookRewardPopup, signinaccountpopup, popupReceiveDailyGift, popupDoubleDailyGift, claimFreeReward,
        AvatarSelect, FriendPopup, FreeReward1;
    // Settings and its sub-popups.
    Prefab settingReference, credit, language, help, PopupNotificationSetting, popupFeedback, popupFeedbackStar,
        popupRating, popupDownload;
    // The running level.
    Prefab pauseInGameReference, quitInGameReference, outOfGoalReference, winReference, loseReference;

    // The names stand in the order of their declarations, which makes a forgotten one easy to
    // spot. The macro takes the identifiers as spelled, so a renamed member must be renamed here
    // too.
    ENGINE_FIELDS(PopupReference, notificationReference, notificationUpdate, commingSoon, popupConflict, notiQuit,
                  livesManagerReference, notEnoughCoinReference, confirmUpgradeReference, upgradeMaxReference,
                  lockedUpgradereReference, startLevelReference, upgradeReference, giftLevelReference,
                  findTicketEndMapReference, badgeLevelReference, newTruckDishesReference, truckCompleteReference,
                  confirmBuyBoosterReference, boosterInfoReference, confirmBuySupportBoosterReference, diamondIBShop,
                  subscriptionDetail, freeDiamondShop, freeCoinUpgrade, diamondSaleEvent, starterPack, diamondPack,
                  bundlePack, vipPack, newStarterPack, shopReference, rewardOnline, getMoreLifeReference,
                  infinityLiveReference, cupcakeLevelUp, cupcakeNotActive, popupFullCupcake, PopupCupcakeReachLimit,
                  LoginFacebookRewardPopup, signinaccountpopup, popupReceiveDailyGift, popupDoubleDailyGift,
                  claimFreeReward, AvatarSelect, FriendPopup, FreeReward1, settingReference, credit, language, help,
                  PopupNotificationSetting, popupFeedback, popupFeedbackStar, popupRating, popupDownload,
                  pauseInGameReference, quitInGameReference, outOfGoalReference, winReference, loseReference)
};

}  // namespace VeloraModule::DataStorage
