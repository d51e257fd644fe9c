// The popup controller's Show methods of every popup kind outside the running level.
#include <fmt/format.h>

#include <memory>
#include <stdexcept>

#include "app/FeedBackPopup.h"
#include "app/HelpPopup.h"
#include "app/LanguagePopup.h"
#include "app/PopupConfirmUpgrade.h"
#include "app/PopupCredit.h"
#include "app/PopupDownload.h"
#include "app/PopupFreeCoinUpgrade.h"
#include "app/PopupFreeDiamond.h"
#include "app/PopupNotEnoughCoin.h"
#include "app/PopupSetting.h"
#include "app/PopupUpgrade.h"
#include "app/PopupUpgradeLock.h"
#include "app/PopupUpgradeMax.h"
#include "app/RatingPopup.h"
#include "app/RestaurantUpgradeController.h"
#include "data/gamedata/DataAssetJson.h"
#include "data/gamedata/IdentifiSpriteData.h"
#include "data/social/PopupLoginFacebookReward.h"
#include "data/social/PopupSignInOption.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/assets/AddressablesJson.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "foundation/assets/AddressableManager.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupControllerDetail.h"
#include "level/PopupConfirmBuyBooster.h"
#include "level/PopupConfirmBuySupportBooster.h"
#include "map/BonusLevelHandle.h"
#include "map/PopupBadgeLevel.h"
#include "map/PopupFindTicketEndMap.h"
#include "map/PopupGiftLevel.h"
#include "map/PopupNewTruckDishes.h"
#include "map/PopupStartLevel.h"
#include "map/PopupTruckComplete.h"
#include "map/RealMenuController.h"
#include "platform/backend/RemoteConfig.h"
#include "retention/ClaimRewardPopup.h"
#include "retention/FreeRewardPopup.h"
#include "retention/PopUpReceiveDailyGift.h"
#include "retention/PopupCupcakeLevelUp.h"
#include "retention/PopupCupcakeNotActive.h"
#include "retention/PopupCupcakeReachLimit.h"
#include "retention/PopupDoubleDailyGift.h"
#include "retention/PopupFriend.h"
#include "retention/PopupFullCupcake.h"
#include "retention/PopupGetMoreLife.h"
#include "retention/PopupInfinityLive.h"
#include "retention/PopupNotificationSetting.h"
#include "retention/PopupRewardOnline.h"
#include "retention/PopupSelectAvatar.h"
#include "retention/records/FreeReward.h"
#include "shop/AppLovinManager.h"
#include "shop/DiamondEventPopup.h"
#include "shop/OfferBundlePopup.h"
#include "shop/OfferDiamondPackPopup.h"
#include "shop/OfferVip.h"
#include "shop/OldStarterPackPopup.h"
#include "shop/PopupDiamondIBShop.h"
#include "shop/PopupShop.h"
#include "shop/ScupscriptionDetails.h"
#include "shop/StarterPackPopup.h"
#include "tutorial/TutorialController.h"

using Panterra::UserData::UserDatabaseController;

namespace {
using Action = PopupController::Action;
using Fallback = PopupController::MenuFallback;

// The guard that ShowR1, ShowR3 and IsUpgradeShowing share. A slot may hold a popup that was built
// and then hidden; that one counts as not visible, so a later call can bring it back instead of
// building another.
template <class P>
bool Visible(const Engine::Ref<P>& slot) {
    // Liveness is tested first because the popup may have been destroyed since the slot was
    // filled; the && then stops before the slot is dereferenced.
    return slot.IsLive() && slot->gameObject().activeSelf();
}

// R1: nothing while visible; built when absent, initialised and shown.
template <class P, class Init>
void ShowR1(PopupController& c, Engine::Ref<P>& slot, const Engine::Prefab& prefab, const char* kind, Init init) {
    // A call that arrives while the popup is up is dropped whole: init does not run, so the new
    // values are lost, the new actions are not called, and the popup keeps what it was given
    // first.
    if (Visible(slot)) return;
    // The slot is a reference to the owner's field, so the assignment is what lets the next call
    // find this popup and reuse it once it is hidden. A failed build leaves the slot without a
    // popup, and the next call tries again.
    if (!slot.IsLive()) slot = c.Create<P>(prefab, kind);
    P* popup = slot.Get();
    if (!popup) return;
    // init runs here, before the Show method returns. That is why the callers' lambdas may capture
    // their parameters by reference and move the actions out of them; an init kept for later would
    // read parameters that are gone.
    init(*popup);
    c.ShowStacked(*popup);
}

// R3: nothing while visible; initialised only when built, a hidden one only shown again.
template <class P, class Init>
void ShowR3(PopupController& c, Engine::Ref<P>& slot, const Engine::Prefab& prefab, const char* kind, Init init) {
    // The difference from ShowR1 shows on the second call. Built with the value 3, hidden, then
    // called with 5, the popup comes back still set up with 3 and the first call's actions; the 5
    // and the new actions are dropped. Use this kind only where the first values may stand for the
    // popup's whole life.
    if (Visible(slot)) return;
    if (!slot.IsLive()) {
        slot = c.Create<P>(prefab, kind);
        if (!slot.IsLive()) return;
        // Inside the build branch on purpose: moved below it, this would turn R3 into R1.
        init(*slot.Get());
    }
    c.ShowStacked(*slot.Get());
}

// N: a new popup each call.
template <class P, class Init>
P* ShowNew(PopupController& c, const Engine::Prefab& prefab, const char* kind, Init init, Action callback = {}) {
    // No slot remembers the popup, so nothing here stops two calls from putting up two of the same
    // kind. When the build fails, init is skipped and null is returned, which means the actions
    // that init would have handed over are not called either.
    P* popup = c.Create<P>(prefab, kind);
    if (!popup) return nullptr;
    init(*popup);
    c.ShowStacked(*popup, std::move(callback));
    return popup;
}

// A slot of the registered menu, or this controller's stand-in while no menu controller lives.
template <class P>
Engine::Ref<P>& MenuSlot(PopupController& c, Engine::Ref<P> RealMenuController::*field,
                         Engine::Ref<P> Fallback::*fallback) {
    // The choice is made afresh on each call. A popup built while no menu was registered stays in
    // menuFallback, and a call after a menu has registered looks in the menu's own slot instead.
    // The returned reference points into the menu or the controller, so it must not be kept past
    // the life of either.
    if (auto* menu = c.RegisteredMenu()) return menu->*field;
    return c.menuFallback.*fallback;
}

// Has to come before any use of a field of the menu, since forming menu->GiftLevel and the like
// already needs a live object. A refusal is logged and the caller returns without calling any of
// its actions.
bool GivenMenu(RealMenuController* menu, const char* kind) {
    if (menu && !menu->IsDestroyed()) return true;
    Engine::LogError(std::string("popup: the ") + kind + " needs the menu controller it was not given");
    return false;
}

void StoreCurrentRestaurant(Panterra::GameData::ERestaurant restaurant) {
    // A failure to store is logged and swallowed, so the popup that the caller is about to show
    // still opens; the stored restaurant is then whatever it was before.
    try {
        UserDatabaseController::SetUserAssetCurrentRestaurant(Engine::EnumName(restaurant));
    } catch (const std::exception& e) {
        Engine::LogError(std::string("popup: the current restaurant cannot be stored: ") + e.what());
    }
}

// Answers a rewarded-video request at most once.
struct RewardRequest {
    // One request is shared by the ad's callback and by DisarmWhenClosed; armed is the flag
    // through which each learns that the other has finished with it.
    PopupController::BoolAction onCloseAd;
    bool armed = true;
    void Answer(bool earned) {
        if (!armed) return;
        // Cleared before the callback runs, so that a callback which leads back into Answer finds
        // the request already spent and cannot pay out twice.
        armed = false;
        if (onCloseAd) onCloseAd(earned);
    }
};

// Once the ad has shown and gone without an answer, it was closed before its reward: nothing more is heard.
Engine::Task<> DisarmWhenClosed(std::shared_ptr<RewardRequest> request,
                                Engine::Ref<Panterra::Shop::AppLovinManager> ads) {
    // The first wait is needed because the ad may not be on screen yet when this starts. Without
    // it the second wait, which looks for an ad that is not showing, could end at once and disarm
    // the request before the video had begun. Both waits also end when the request has been
    // answered or the ad manager is gone.
    auto shown = Engine::WaitUntil([request, ads] { return !request->armed || !ads || ads->IsShowingAd(); });
    co_await shown;
    auto over = Engine::WaitUntil([request, ads] { return !request->armed || !ads || !ads->IsShowingAd(); });
    co_await over;
    // Harmless after an answer, which has cleared the flag already. Otherwise this closes the
    // request without calling onCloseAd, so an answer that comes later finds it disarmed and is
    // dropped.
    request->armed = false;
}
}  // namespace

// Callers must test for null, as there may be no settings popup; one that is returned may also be
// hidden, so a result does not mean that the settings are on screen.
PopupSetting* PopupController::GetPopupSetting() const { return _setting.Get(); }

// ---- R1, menu (registered) -----------------------------------------------------------------------------

void PopupController::ShowNotEnoughCoin(const std::string& title, int coin, int coinUpgrade,
                                        const std::string& coinSprite, int diamon, Action actionUpgrade,
                                        Action actionExit) {
    ShowR1(*this, MenuSlot(*this, &RealMenuController::NotEnoughCoin, &Fallback::NotEnoughCoin),
           reference.notEnoughCoinReference, "not-enough-coin popup", [&](PopupNotEnoughCoin& p) {
               p.Initialized(title, coin, coinUpgrade, coinSprite, diamon, std::move(actionUpgrade),
                             std::move(actionExit));
           });
}

void PopupController::ShowConfirmUpgrade(const std::string& type, int level, const std::string& title, int cost,
                                         const std::string& costSprite, const std::vector<int>& profits,
                                         const std::vector<int>& amounts, const std::vector<float>& timeCooks,
                                         Action actionUpgrade, Action actionExit) {
    ShowR1(*this, MenuSlot(*this, &RealMenuController::ConfirmUpgrade, &Fallback::ConfirmUpgrade),
           reference.confirmUpgradeReference, "upgrade confirmation", [&](PopupConfirmUpgrade& p) {
               p.Initialized(type, level, title, cost, costSprite, profits, amounts, timeCooks,
                             std::move(actionUpgrade), std::move(actionExit));
           });
}

void PopupController::ShowMaxInfoUpgrade(const std::string& type, int level, const std::string& title,
                                         const std::string& costSprite, const std::vector<int>& profits,
                                         const std::vector<int>& amounts, const std::vector<float>& timeCooks) {
    ShowR1(*this, MenuSlot(*this, &RealMenuController::UpgradeMax, &Fallback::UpgradeMax),
           reference.upgradeMaxReference, "top-level upgrade popup",
           [&](PopupUpgradeMax& p) { p.Initialized(type, level, title, costSprite, profits, amounts, timeCooks); });
}

void PopupController::ShowUpgradeLock(const std::string& keyMessage, Params messageMultilangParams, Action actionOk) {
    ShowR1(*this, MenuSlot(*this, &RealMenuController::UpgradeLock, &Fallback::UpgradeLock),
           reference.lockedUpgradereReference, "locked-upgrade popup", [&](PopupUpgradeLock& p) {
               // The parameters are a field of the popup and not an argument of Initialized, so
               // they are set first. In the other order a reused popup would still hold the
               // previous call's parameters while Initialized works on the new key.
               p.messageMultilanguageParams = std::move(messageMultilangParams);
               p.Initialized(keyMessage, std::move(actionOk));
           });
}

void PopupController::ShowRewardOnline(std::vector<RewardOnline::RewardOnlineData> data) {
    ShowR1(*this, MenuSlot(*this, &RealMenuController::RewardOnline, &Fallback::RewardOnline), reference.rewardOnline,
           "online-reward popup", [&](PopupRewardOnline& p) { p.Init(std::move(data)); });
}

// Updates a shop that has already been built and does nothing else: it neither builds one nor
// shows a hidden one. The true matches what ShowShop passes for a reused shop. Without a shop the
// exit action is dropped uncalled.
void PopupController::ShowShopExist(Action actionExit, int index) {
    auto& slot = MenuSlot(*this, &RealMenuController::Shop, &Fallback::Shop);
    if (auto* shop = slot.Get()) shop->Initialized(std::move(actionExit), index, true);
}

// ---- R1, this controller -------------------------------------------------------------------------------

void PopupController::ShowConfirmBuyBooster(const std::string& type, const std::string& title,
                                            const std::string& iconBooster, int value, int cost,
                                            const std::string& description, Action actionBuy, Action actionExit) {
    // The purchase and the information popup are the same class with the same arguments; the last
    // one, false here and true in ShowPopupBoosterInfo, tells them apart. They have separate
    // slots, so one being visible does not block the other.
    ShowR1(*this, ConfirmBuyBooster, reference.confirmBuyBoosterReference, "booster purchase",
           [&](PopupConfirmBuyBooster& p) {
               p.Initialized(type, title, iconBooster, value, cost, description, std::move(actionBuy),
                             std::move(actionExit), false);
           });
}

void PopupController::ShowPopupBoosterInfo(const std::string& type, const std::string& title,
                                           const std::string& iconBooster, int value, int cost,
                                           const std::string& description, Action actionBuy, Action actionExit) {
    // Uses a slot and a template of its own, so a hidden purchase popup is not picked up and
    // turned into an information popup.
    ShowR1(*this, BoosterInfo, reference.boosterInfoReference, "booster information", [&](PopupConfirmBuyBooster& p) {
        p.Initialized(type, title, iconBooster, value, cost, description, std::move(actionBuy), std::move(actionExit),
                      true);
    });
}

void PopupController::ShowConfirmBuySupportBooster(const std::string& keyTitle, const std::string& keyDescription,
                                                   const std::string& keyName, const std::string& iconMission,
                                                   const std::string& iconBooster, int value, int cost,
                                                   Action actionBuy, Action saveMe, Action actionExit) {
    ShowR1(*this, ConfirmBuySupportBooster, reference.confirmBuySupportBoosterReference, "support-booster purchase",
           [&](PopupConfirmBuySupportBooster& p) {
               p.Initialized(keyTitle, keyDescription, keyName, iconMission, iconBooster, value, cost,
                             std::move(actionBuy), std::move(saveMe), std::move(actionExit));
           });
}

void PopupController::ShowDiamondIBShop(Action actionExit, Action actionBuyComplete) {
    ShowR1(*this, DiamondIBShop, reference.diamondIBShop, "diamond shop",
           [&](PopupDiamondIBShop& p) { p.Initialized(std::move(actionExit), std::move(actionBuyComplete)); });
}

// ---- menu (given) --------------------------------------------------------------------------------------

void PopupController::ShowGetMoreLive(RealMenuController* menu, Action actionRefill, Action actionFacebookAsk,
                                      Action actionWatchAd, Action actionExit) {
    // Without a given menu (the stand-in menu has none) it is kept where the registered slots are.
    auto& slot = menu && !menu->IsDestroyed()
                     ? menu->GetMoreLife
                     : MenuSlot(*this, &RealMenuController::GetMoreLife, &Fallback::GetMoreLife);
    // The slot was chosen before this call, so the visibility test looks at the same place the
    // popup will be stored in. A given menu and the registered one need not be the same object,
    // and then each has its own popup.
    ShowR1(*this, slot, reference.getMoreLifeReference, "get-more-lives popup", [&](PopupGetMoreLife& p) {
        p.Initialized(std::move(actionRefill), std::move(actionFacebookAsk), std::move(actionWatchAd),
                      std::move(actionExit));
    });
}

void PopupController::ShowGiftLevel(RealMenuController* menu, std::int64_t currentTicket, int targetTicket,
                                    Action actionOk, Action actionExit, Action buy) {
    if (!GivenMenu(menu, "ticket gift")) return;
    ShowR1(*this, menu->GiftLevel, reference.giftLevelReference, "ticket gift", [&](PopupGiftLevel& p) {
        p.Initialized(currentTicket, targetTicket, std::move(actionOk), std::move(actionExit), std::move(buy));
    });
}

void PopupController::ShowFindTicketEndMap(RealMenuController* menu, const std::string& keyMessage1,
                                           const std::string& keyMessage2, const std::string& keyMessage3,
                                           const std::string& keyMessage4, const std::string& imageEndMap,
                                           std::int64_t currentTicket, int targetTicket, Action actionOk,
                                           Action actionExit) {
    if (!GivenMenu(menu, "end-of-country popup")) return;
    ShowR1(*this, menu->FindTicketEndMap, reference.findTicketEndMapReference, "end-of-country popup",
           [&](PopupFindTicketEndMap& p) {
               p.Initialized(keyMessage1, keyMessage2, keyMessage3, keyMessage4, imageEndMap, currentTicket,
                             targetTicket, std::move(actionOk), std::move(actionExit));
           });
}

void PopupController::ShowBadgeLevel(RealMenuController* menu, const std::string& keyTitle,
                                     const std::string& keyMessage, Params messageMultilangeParams,
                                     const std::string& iconBadge, Action actionOk, Action actionExit) {
    if (!GivenMenu(menu, "badge popup")) return;
    ShowR1(*this, menu->BadgeLevel, reference.badgeLevelReference, "badge popup", [&](PopupBadgeLevel& p) {
        // Set before Initialized for the same reason as in ShowUpgradeLock: Initialized gets the
        // keys alone, and a reused popup still carries the last badge's parameters.
        p.messageMultilangueParams = std::move(messageMultilangeParams);
        p.Initialized(keyTitle, keyMessage, iconBadge, std::move(actionOk), std::move(actionExit));
    });
}

void PopupController::ShowNewTruckDishes(RealMenuController* menu, const std::string& imageNewTruck,
                                         const std::string& keyMessage, const std::string& keyNewTruck, int valueLive,
                                         Params messageMultilanguageParams, Action actionOk, Action actionExit) {
    if (!GivenMenu(menu, "new-restaurant popup")) return;
    ShowR1(*this, menu->NewTruckDishes, reference.newTruckDishesReference, "new-restaurant popup",
           [&](PopupNewTruckDishes& p) {
               p.messageMultilangueParams = std::move(messageMultilanguageParams);
               // The order changes on the way: this method takes the image first, while
               // Initialized wants the message key, the new truck's key and then the image. All
               // three are strings, so the compiler would not notice a swap.
               p.Initialized(keyMessage, keyNewTruck, imageNewTruck, valueLive, std::move(actionOk),
                             std::move(actionExit));
           });
}

void PopupController::ShowTruckComplete(RealMenuController* menu, int valueGem, int valueLive,
                                        const std::string& keyBooster, int valueBooster, Action actionOk,
                                        Action actionFacebook) {
    if (!GivenMenu(menu, "restaurant-complete popup")) return;
    // R3, so the rewards and both actions come from the call that built the popup. Showing another
    // restaurant's rewards on the same menu takes a new popup, after the old one has been
    // destroyed.
    ShowR3(*this, menu->TruckComplete, reference.truckCompleteReference, "restaurant-complete popup",
           [&](PopupTruckComplete& p) {
               p.Initialized(valueGem, valueLive, keyBooster, valueBooster, std::move(actionOk),
                             std::move(actionFacebook));
           });
}

void PopupController::ShowInfinityLive(RealMenuController* menu, int valueLive, Action actionOk) {
    if (!GivenMenu(menu, "infinite-lives popup")) return;
    // Also R3: built with valueLive 30, hidden, and asked for again with 60, the popup returns
    // with 30 and with the first actionOk.
    ShowR3(*this, menu->InfinityLive, reference.infinityLiveReference, "infinite-lives popup",
           [&](PopupInfinityLive& p) { p.Initialized(valueLive, std::move(actionOk)); });
}

void PopupController::ShowCupcakeShopLevelUp(RealMenuController* menu, int currentLevel, int diamondForUpgrade,
                                             Action actionUpgrade, Action actionExit) {
    if (!GivenMenu(menu, "cupcake level-up popup")) return;
    ShowR1(*this, menu->CupcakeLevelUp, reference.cupcakeLevelUp, "cupcake level-up popup",
           [&](PopupCupcakeLevelUp& p) {
               p.Initialized(currentLevel, diamondForUpgrade, std::move(actionUpgrade), std::move(actionExit));
           });
}

void PopupController::ShowCupcakeNotActive(RealMenuController* menu, const std::string& keyText,
                                           Params amountMultilangueParams, Action actionUpgrade, Action actionExit) {
    if (!GivenMenu(menu, "cupcake-not-active popup")) return;
    ShowR1(*this, menu->CupcakeNotActive, reference.cupcakeNotActive, "cupcake-not-active popup",
           [&](PopupCupcakeNotActive& p) {
               // Goes ahead of Initialized, which receives the text key without its amounts.
               p.amountMultilangueParams = std::move(amountMultilangueParams);
               p.Initialized(keyText, std::move(actionUpgrade), std::move(actionExit));
           });
}

// ---- N -------------------------------------------------------------------------------------------------

void PopupController::ShowPopupFullCupcake(const std::string& image) {
    // From here on most kinds are built anew per call, so init need not care about values left
    // from an earlier showing, but callers must themselves avoid asking twice.
    ShowNew<PopupFullCupcake>(*this, reference.popupFullCupcake, "cupcake-stock-full popup",
                              [&](PopupFullCupcake& p) { p.Initialize(image); });
}

void PopupController::ShowPopupCupcakeReachLimit(const std::string& keyMessage, Params messageParams, Action collect,
                                                 Action actionExit) {
    ShowNew<PopupCupcakeReachLimit>(*this, reference.PopupCupcakeReachLimit, "cupcake-limit popup",
                                    [&](PopupCupcakeReachLimit& p) {
                                        p.messageMultilanguageParams = std::move(messageParams);
                                        p.Initialize(keyMessage, std::move(collect), std::move(actionExit));
                                    });
}

void PopupController::ShowRewardLinkFacebook(std::function<void(ResolveDataResult)> onConnectFinish,
                                             bool isReloadSceneMenuImmediately, bool isShowAskLife, Action fail) {
    // The scene stays locked while the popup is built, initialised and handed to ShowStacked.
    // ShowNew returns normally when the build yields nothing, so the unlock below is reached in
    // that case too.
    LockScene(true);
    ShowNew<PopupLoginFacebookReward>(
        *this, reference.LoginFacebookRewardPopup, "account-link reward popup", [&](PopupLoginFacebookReward& p) {
            p.Initialize(std::move(onConnectFinish), isReloadSceneMenuImmediately, isShowAskLife, std::move(fail));
        });
    LockScene(false);
}

void PopupController::ShowSignInOption(std::function<void(ResolveDataResult)> onConnectFinish,
                                       bool isReloadSceneMenuImmediately, bool isShowAskLife, Action fail) {
    // Takes the same arguments as ShowRewardLinkFacebook and hands them on in the same order, but
    // does not lock the scene around the build.
    ShowNew<PopupSignInOption>(*this, reference.signinaccountpopup, "sign-in popup", [&](PopupSignInOption& p) {
        p.Initialize(std::move(onConnectFinish), isReloadSceneMenuImmediately, isShowAskLife, std::move(fail));
    });
}

void PopupController::ShowRating(Action callback) {
    // The callback goes to the popup through Init. It is not the callback of ShowStacked, which
    // stays empty here, so it is up to the popup when it is called.
    ShowNew<RatingPopup>(*this, reference.popupRating, "rating popup",
                         [&](RatingPopup& p) { p.Init(std::move(callback)); });
}

void PopupController::ShowReceiveDailyGift(const Daily::DailyGiftData& data, const std::string& icon1,
                                           const std::string& icon2, const std::string& value1,
                                           const std::string& value2, bool doubleValue) {
    ShowNew<PopUpReceiveDailyGift>(
        *this, reference.popupReceiveDailyGift, "daily-gift popup",
        [&](PopUpReceiveDailyGift& p) { p.Init(data, icon1, icon2, value1, value2, doubleValue); });
}

void PopupController::ShowDoubleDailyGift(const Daily::DailyGiftData& data, int index1) {
    ShowNew<PopupDoubleDailyGift>(*this, reference.popupDoubleDailyGift, "daily-gift claim",
                                  [&](PopupDoubleDailyGift& p) { p.Init(data, index1); });
}

void PopupController::ShowSubscriptionDetail(const std::string& id, const std::string& month, const std::string& cost,
                                             Action buy) {
    // Written out instead of using ShowNew because the dim has to be switched on between Init and
    // ShowStacked.
    auto* popup = Create<ScupscriptionDetails>(reference.subscriptionDetail, "VIP plan detail");
    if (!popup) return;
    popup->Init(id, month, cost, std::move(buy));
    // Placed after the null test, so a failed build does not leave the dim on with no popup above
    // it.
    SetDimOn(true);
    ShowStacked(*popup);
}

void PopupController::ShowFreeDiamondShopPopup() {
    // The empty init means that nothing is passed to this popup from here; the same holds for the
    // free-coin, diamond-sale and free-reward popups.
    ShowNew<PopupFreeDiamond>(*this, reference.freeDiamondShop, "free-diamond popup", [](PopupFreeDiamond&) {});
}

void PopupController::ShowFreeCoinUpgradePopup() {
    ShowNew<PopupFreeCoinUpgrade>(*this, reference.freeCoinUpgrade, "free-coin popup", [](PopupFreeCoinUpgrade&) {});
}

void PopupController::ShowClaimFreeReward(bool isCoin, int value, std::optional<Daily::BoosterDailyGift> boost,
                                          bool isClaimBooster, Action actionStart) {
    ShowNew<ClaimRewardPopup>(*this, reference.claimFreeReward, "reward claim", [&](ClaimRewardPopup& p) {
        p.Init(isCoin, value, std::move(boost), isClaimBooster, std::move(actionStart));
    });
}

void PopupController::ShowPopupDiamondSaleEvent() {
    ShowNew<DiamondEventPopup>(*this, reference.diamondSaleEvent, "diamond sale popup", [](DiamondEventPopup&) {});
}

void PopupController::ShowSelectAvatarPopup(Action onSelectAvatarFinish) {
    LockScene(true);
    auto* popup = Create<PopupSelectAvatar>(reference.AvatarSelect, "avatar choice");
    if (popup) popup->Initialize();
    // Unlocked before the null test below, so a failed build cannot leave the scene locked. In
    // that case onSelectAvatarFinish is dropped uncalled.
    LockScene(false);
    if (!popup) return;
    // The callback given to ShowStacked can outlive this call and the popup itself, so it holds a
    // Ref and tests it instead of keeping the raw pointer.
    Engine::Ref<PopupSelectAvatar> ref(popup);
    ShowStacked(*popup, [ref, finish = std::move(onSelectAvatarFinish)] {
        if (!ref) return;
        ref->ResetPosition();
        // Assigned when the callback of ShowStacked runs, not at the build. It is a copy because
        // the lambda is not mutable and its captures are therefore const.
        ref->onSelectAvatarFinish = finish;
    });
}

void PopupController::ShowFriendPopup(Action onExit) {
    // Unlike the other kinds in this section this one has a slot, but it serves only to refuse a
    // second call while the popup is visible. A hidden friends popup is not reused: a new one is
    // built and takes over the slot.
    if (Visible(PopupFriend)) return;
    LockScene(true);
    // The leading :: is needed because the controller has a member of the same name, which hides
    // the class inside its methods.
    auto* popup = Create<::PopupFriend>(reference.FriendPopup, "friends popup");
    // Stored before the null test, so a failed build empties the slot and does not leave it on an
    // older, hidden popup.
    PopupFriend = popup;
    if (popup) popup->Initialize(std::move(onExit));
    LockScene(false);
    if (!popup) return;
    Engine::Ref<::PopupFriend> ref(popup);
    ShowStacked(*popup, [ref] {
        if (ref) ref->ResetPosition();
    });
}

// ---- the pre-level popup -------------------------------------------------------------------------------

namespace {
// Builds or finds the popup but neither fills nor shows it; the five ShowStartLevel overloads do
// that and share this one slot. There is no visibility test, so a call while the popup is up
// refills it with the new level and stacks it again, where ShowR1 would ignore the call.
PopupStartLevel* StartLevelOf(PopupController& c, RealMenuController* menu) {
    if (!GivenMenu(menu, "pre-level popup")) return nullptr;
    if (!menu->StartLevel.IsLive())
        menu->StartLevel = c.Create<PopupStartLevel>(c.reference.startLevelReference, "pre-level popup");
    return menu->StartLevel.Get();
}
}  // namespace

void PopupController::ShowStartLevel(int level, RealMenuController* menu, const std::string& keyTitle,
                                     Params titleMultilangParams, const std::string& keyGoal,
                                     Params goalMultilangParams, ERestaurant restaurant,
                                     Panterra::GameData::EStateLevel stateLevel, int stateLevelContainTicket,
                                     const Mission& missionTier1, const Mission& missionTier2,
                                     const Mission& missionTier3, Action actionUpgrade, Action actionStart,
                                     Action actionExit) {
    // Stored before the menu is checked, so the current restaurant changes even when no popup can
    // be shown.
    StoreCurrentRestaurant(restaurant);
    auto* popup = StartLevelOf(*this, menu);
    if (!popup) return;
    // Precedes Initialized, which gets the title and goal keys without their parameters; the popup
    // may still hold those of the level shown before.
    popup->SetMultiLanguageParam(std::move(titleMultilangParams), std::move(goalMultilangParams));
    popup->Initialized(level, keyTitle, keyGoal, restaurant, stateLevel, stateLevelContainTicket, missionTier1,
                       missionTier2, missionTier3, std::move(actionUpgrade), std::move(actionStart),
                       std::move(actionExit));
    ShowStacked(*popup);
    // Comes after ShowStacked because the tutorial's check is meant for a start-level popup that
    // is already active. Of the five overloads only this one makes the call, so a level opened
    // through another does not reach the tutorial from here.
    if (auto* tutorial = FindService<TutorialController>())
        tutorial->CheckShowTutorialAfterActiveStartLevelPopUp(level);
}

void PopupController::ShowStartLevel(int level, RealMenuController* menu, const std::string& keyTitle,
                                     Params titleMultilangParams, const std::string& keyGoal,
                                     Params goalMultilangParams, ERestaurant restaurant, const Mission& missionTier1,
                                     const Mission& missionTier2, const Mission& missionTier3, Action actionUpgrade,
                                     Action actionStart, Action actionExit) {
    // The same steps as the overload above, without the state of the level and its ticket count
    // and without the tutorial check.
    StoreCurrentRestaurant(restaurant);
    auto* popup = StartLevelOf(*this, menu);
    if (!popup) return;
    popup->SetMultiLanguageParam(std::move(titleMultilangParams), std::move(goalMultilangParams));
    popup->Initialized(level, keyTitle, keyGoal, restaurant, missionTier1, missionTier2, missionTier3,
                       std::move(actionUpgrade), std::move(actionStart), std::move(actionExit));
    ShowStacked(*popup);
}

void PopupController::ShowStartLevel(int level, RealMenuController* menu, const std::string& keyTitle,
                                     Params titleMultilangParams, const std::string& keyGoal,
                                     Params goalMultilangParams, Action actionFindAJob, Action actionExit) {
    // This overload is given no restaurant, so the stored current restaurant stays as it was,
    // unlike in the other four.
    auto* popup = StartLevelOf(*this, menu);
    if (!popup) return;
    popup->SetMultiLanguageParam(std::move(titleMultilangParams), std::move(goalMultilangParams));
    popup->Initialized(level, keyTitle, keyGoal, std::move(actionFindAJob), std::move(actionExit));
    ShowStacked(*popup);
}

void PopupController::ShowStartLevel(RealMenuController* menu, const std::string& keyTitleText,
                                     const std::string& keyLimit, ERestaurant restaurant, Action actionUpgrade,
                                     Action actionStart, Action actionExit) {
    // No level number and no language parameters are passed in this form or the next one. The
    // overloads are told apart by their leading arguments: a level, the menu, or a title text.
    StoreCurrentRestaurant(restaurant);
    auto* popup = StartLevelOf(*this, menu);
    if (!popup) return;
    popup->Initialized(keyTitleText, keyLimit, restaurant, std::move(actionUpgrade), std::move(actionStart),
                       std::move(actionExit));
    ShowStacked(*popup);
}

void PopupController::ShowStartLevel(const std::string& titleText, RealMenuController* menu, ERestaurant restaurant,
                                     BonusLevelHandle* bonusLevelHandle, Action actionUpgrade, Action actionStart,
                                     Action actionExit) {
    StoreCurrentRestaurant(restaurant);
    auto* popup = StartLevelOf(*this, menu);
    if (!popup) return;
    popup->Initialized(titleText, restaurant, bonusLevelHandle, std::move(actionUpgrade), std::move(actionStart),
                       std::move(actionExit));
    ShowStacked(*popup);
}

// ---- the upgrade board ---------------------------------------------------------------------------------

bool PopupController::IsUpgradeShowing() {
    // Looks in the same slot that ShowUpgrade fills. A board that was built and then hidden gives
    // false.
    return Visible(MenuSlot(*this, &RealMenuController::Upgrade, &Fallback::Upgrade));
}

// The food and machine data and the actions are taken by value because this is a coroutine: it may
// resume after its caller has returned, and references to the caller's objects would then dangle.
Engine::Task<> PopupController::ShowUpgrade(ERestaurant restaurant,
                                            std::vector<Panterra::GameData::FoodData> rawFoodData,
                                            std::vector<Panterra::GameData::MachineData> rawMachineData,
                                            Action actionClose, Action actionExit) {
    // Both the picked and the stored restaurant are updated before the visibility test, so they
    // change even when the board is already up and the rest of the call is skipped.
    pickUpgradeRestaurant = restaurant;
    StoreCurrentRestaurant(restaurant);
    auto& slot = MenuSlot(*this, &RealMenuController::Upgrade, &Fallback::Upgrade);
    if (Visible(slot)) co_return;
    if (!slot.IsLive()) slot = Create<PopupUpgrade>(reference.upgradeReference, "upgrade board");
    Engine::Ref<PopupUpgrade> popup = slot;  // the slot's owner may go while the loads run
    if (!popup) co_return;
    // A new popup has no restaurant recorded, which compares as different, so its board is loaded.
    // A popup whose board is already Cafe's and is asked for Cafe again skips the loads and goes
    // straight to Initialized; asked for DonutTruck, it drops the old board first.
    if (popup->CurrentRestaurant != restaurant) {
        const std::string name = Engine::EnumName(restaurant);
        if (auto* old = popup->CurrentRestaurantObject.Get()) Engine::Destroy(old);
        popup->CurrentRestaurantObject = nullptr;
        // Forgotten before the loads start. If one of them fails, the next call sees no
        // restaurant, destroys whatever board object was left behind and loads again, instead of
        // taking a half-made board for a finished one.
        popup->CurrentRestaurant.reset();
        try {
            Engine::Transform* parent = popup->board ? &popup->board->transform() : &popup->transform();
            // The asset names are put together from the enumerator's name: for Cafe they are
            // Upgrade_Cafe, CafeFoodUpgradeSprite and CafeMachineUpgradeSprite. Renaming an
            // enumerator therefore means renaming these assets too. Without a board object of its
            // own the popup serves as the parent.
            auto made = AddressableManager::Instantiate("Upgrade_" + name, parent);
            Engine::Ref<Engine::GameObject> boardObject = co_await made;
            // The popup may have been destroyed during the wait, so it is tested again before it
            // is touched. Leaving here shows nothing and calls neither action.
            if (!popup || !boardObject) co_return;
            popup->CurrentRestaurantObject = boardObject;
            popup->Restaurant = name;
            boardObject->transform().localPosition = {0, 77, 0};
            auto foodLoad = AddressableManager::LoadAsset<IdentifiSpriteData>(name + "FoodUpgradeSprite");
            auto food = co_await foodLoad;
            auto machineLoad = AddressableManager::LoadAsset<IdentifiSpriteData>(name + "MachineUpgradeSprite");
            auto machine = co_await machineLoad;
            // The two sprite sets load one after the other, and one test after both is enough
            // because the popup is not touched in between.
            if (!popup) co_return;
            popup->FetchSprite(restaurant, std::move(food), std::move(machine));
        } catch (const std::exception& e) {
            // A failed load is logged and ends the task, so the awaiting caller gets no exception;
            // the board is not shown and actionClose and actionExit are not called.
            Engine::LogError("popup: the upgrade board of " + name + " cannot be loaded: " + e.what());
            co_return;
        }
    }
    // Runs for a reused board as well as for a newly loaded one, so the prices and levels follow
    // the data of this call even when the loads were skipped.
    popup->Initialized(std::move(rawFoodData), std::move(rawMachineData), std::move(actionClose),
                       std::move(actionExit));
    // The restaurant's own board is initialised after the popup, which by then holds the new food
    // and machine data. A board without the component is still shown.
    if (auto* boardObject = popup->CurrentRestaurantObject.Get())
        if (auto* upgrades = boardObject->GetComponent<RestaurantUpgradeController>()) upgrades->Initialized();
    ShowStacked(*popup);
}

// ---- offers and the shop -------------------------------------------------------------------------------

void PopupController::ShowOffer(Panterra::Shop::EOffer offer, Action Callback, bool isCooldown) {
    const int value = static_cast<int>(offer);
    // The cast to unsigned checks both ends at once: -1 becomes a very large number and is refused
    // like 15, while 0 and 14 pass. Being out of range throws, where the other refusals in this
    // method return quietly.
    if (static_cast<unsigned>(value) > 14u)
        throw std::out_of_range(fmt::format("offer: {} is outside the offers 0 to 14", value));
    // The flag divides the offers into two groups. When it is true, the diamond packs (2, 3, 6, 7,
    // 9) and the VIP offers (1, 5, 10) can be built; when it is false, the bundles (4, 8, 11, 12)
    // and the starter packs (0, 13, 14). Together the cases cover 0 to 14, so a new offer needs a
    // case here and a wider range check above.
    const bool enabled = Platform::Backend::RemoteConfig::DefaultInstance().GetBool("ENABLE_OFFER");
    OfferPopup* popup = nullptr;
    switch (value) {
        case 2:
        case 3:
        case 6:
        case 7:
        case 9:
            if (enabled) popup = Create<OfferDiamondPackPopup>(reference.diamondPack, "diamond offer");
            break;
        case 1:
        case 5:
        case 10:
            if (enabled) popup = Create<OfferVip>(reference.vipPack, "VIP offer");
            break;
        case 4:
        case 8:
        case 11:
        case 12:
            if (!enabled) popup = Create<OfferBundlePopup>(reference.bundlePack, "bundle offer");
            break;
        case 13:
        case 14:
            if (!enabled) popup = Create<StarterPackPopup>(reference.newStarterPack, "starter-pack offer");
            break;
        case 0:
            if (!enabled) popup = Create<OldStarterPackPopup>(reference.starterPack, "first starter-pack offer");
            break;
        default: break;
    }
    // An offer that the flag holds back and a popup that could not be built end alike: nothing is
    // shown and Callback is not called. Offer 2 with the flag false takes this way out.
    if (!popup) return;
    popup->Init(offer, std::move(Callback), isCooldown);
    ShowStacked(*popup);
}

void PopupController::ShowShop(Action actionExit, int index) {
    // The shop is the road map's: a level has no menu to keep it on.
    if (Engine::SceneManager::GetActiveScene().name() == "gameplay") {
        Engine::LogWarning("popup: the shop opens only on the road map; nothing is shown during a level");
        return;
    }
    auto& slot = MenuSlot(*this, &RealMenuController::Shop, &Fallback::Shop);
    if (!slot.IsLive()) {
        slot = Create<PopupShop>(reference.shopReference, "shop");
        auto* shop = slot.Get();
        if (!shop) return;
        // A new shop is initialised first, with false, and then shown. The reused shop below goes
        // the other way round: shown first, then initialised with true. Keep the flag and the
        // order together when changing either.
        shop->Initialized(std::move(actionExit), index, false);
        ShowStacked(*shop);
        return;
    }
    auto* shop = slot.Get();
    ShowStacked(*shop);
    // There is no visibility test, so calling this while the shop is open is not ignored: the shop
    // is stacked again and gets the new index and exit action.
    shop->Initialized(std::move(actionExit), index, true);
}

// ---- settings ------------------------------------------------------------------------------------------

void PopupController::ShowSetting(RealMenuController*, bool isMusic, bool isSfx, Action actionMusic, Action actionSfx,
                                  Action actionExit, Action actionFacebook) {
    // The menu argument is unnamed and unused; the popup is kept in the controller's own _setting
    // slot whichever menu is given. While the settings are visible this overload ignores the call.
    if (Visible(_setting)) return;
    LockScene(true);
    if (!_setting.IsLive()) _setting = Create<PopupSetting>(reference.settingReference, "settings popup");
    // The lock covers the build alone and is released before the null test, so a failed build
    // leaves the scene usable.
    LockScene(false);
    auto* popup = _setting.Get();
    if (!popup) return;
    popup->Initialized(isMusic, isSfx, std::move(actionMusic), std::move(actionSfx), std::move(actionExit),
                       std::move(actionFacebook));
    ShowStacked(*popup);
}

void PopupController::ShowSetting(bool isMusic, bool isSfx, Action actionMusic, Action actionSfx, Action actionExit,
                                  Action actionFacebook) {
    // Differs from the overload above in two ways: it does not lock the scene, and it has no
    // visibility test, so settings that are already open are initialised again with these switches
    // and actions.
    if (!_setting.IsLive()) _setting = Create<PopupSetting>(reference.settingReference, "settings popup");
    auto* popup = _setting.Get();
    if (!popup) return;
    popup->Initialized(isMusic, isSfx, std::move(actionMusic), std::move(actionSfx), std::move(actionExit),
                       std::move(actionFacebook));
    ShowStacked(*popup);
}

void PopupController::ShowSetting() {
    // Brings back settings that were built earlier, with the switches and actions they already
    // have, by calling Show directly instead of ShowStacked. When none has been built nothing
    // happens.
    if (auto* popup = _setting.Get()) popup->Show(Action{});
}

// Puts off opening the next popup until the settings are out of the way. With the settings on
// screen the action is handed to Hide and may run after this method has returned; otherwise it
// runs at once. Callers must write it to work both ways, which is why they capture a Ref to the
// controller and not this.
void PopupController::AfterSettingHidden(Action open) {
    auto* popup = _setting.Get();
    if (popup && popup->gameObject().activeSelf()) popup->Hide(std::move(open));
    else if (open) open();
}

void PopupController::ShowSelectAvatar() {
    // Locked before the settings begin to hide and unlocked inside the action, so no gap is left
    // between the two popups. The unlock depends on that action being run.
    LockScene(true);
    Engine::Ref<PopupController> self(this);
    AfterSettingHidden([self] {
        if (!self) return;
        auto* popup = self->Create<PopupSelectAvatar>(self->reference.AvatarSelect, "avatar choice");
        if (popup) popup->Initialize();
        // Released before the null test, so the lock taken outside the action is undone whether or
        // not the popup could be built.
        self->LockScene(false);
        if (!popup) return;
        Engine::Ref<PopupSelectAvatar> ref(popup);
        self->ShowStacked(*popup, [ref] {
            if (ref) ref->ResetPosition();
        });
    });
}

void PopupController::ShowCredit() {
    LockScene(true);
    Engine::Ref<PopupController> self(this);
    AfterSettingHidden([self] {
        if (!self) return;
        auto* popup = self->Create<PopupCredit>(self->reference.credit, "credits");
        // The lock spans the hiding of the settings and the build, and ends before the credits are
        // stacked; the language and help popups below are stacked while the scene is still locked.
        self->LockScene(false);
        if (popup) self->ShowStacked(*popup);
    });
}

void PopupController::ShowSelectLanguage() {
    LockScene(true);
    Engine::Ref<PopupController> self(this);
    AfterSettingHidden([self] {
        if (!self) return;
        if (auto* popup = self->Create<LanguagePopup>(self->reference.language, "language choice"))
            self->ShowStacked(*popup);
        // Outside the if, so the scene is unlocked even when no popup was built.
        self->LockScene(false);
    });
}

void PopupController::ShowHelp() {
    LockScene(true);
    Engine::Ref<PopupController> self(this);
    AfterSettingHidden([self] {
        if (!self) return;
        if (auto* popup = self->Create<HelpPopup>(self->reference.help, "help")) self->ShowStacked(*popup);
        self->LockScene(false);
    });
}

void PopupController::ShowNotificationSetting() {
    Engine::Ref<PopupController> self(this);
    AfterSettingHidden([self] {
        if (!self) return;
        // Taken inside the action, unlike in the four methods above: the settings hide without the
        // lock, which covers just the build.
        self->LockScene(true);
        auto* popup =
            self->Create<PopupNotificationSetting>(self->reference.PopupNotificationSetting, "notification setting");
        self->LockScene(false);
        if (popup) self->ShowStacked(*popup);
    });
}

void PopupController::ShowFeedback(int rateStars, Action callback) {
    Engine::Ref<PopupController> self(this);
    // Picks one of two forms by whether a settings popup exists, not by whether it is visible.
    // Without one, ShowFeedback(4, callback) opens the star form and passes it the 4; with one,
    // even a hidden one, the other form opens and the 4 is not used.
    if (!_setting.IsLive()) {
        LockScene(true);
        auto* popup = Create<FeedBackPopup>(reference.popupFeedbackStar, "feedback form");
        LockScene(false);
        if (!popup) return;
        popup->Init(rateStars, std::move(callback));
        ShowStacked(*popup);
        return;
    }
    AfterSettingHidden([self, callback = std::move(callback)] {
        if (!self) return;
        self->LockScene(true);
        auto* popup = self->Create<FeedBackPopup>(self->reference.popupFeedback, "feedback form");
        self->LockScene(false);
        if (!popup) return;
        // The callback is copied, not moved, since the capture is const inside this lambda.
        popup->Init(callback);
        self->ShowStacked(*popup);
    });
}

// ---- free gems, downloads, rewarded videos -------------------------------------------------------------

void PopupController::ShowFreeReward() {
    const std::string text = Platform::Backend::RemoteConfig::DefaultInstance().GetString("FREE_DIAMOND");
    FreeReward reward;
    try {
        // The remote text is parsed on each call. Text that does not parse is logged and no popup
        // is shown, so a bad remote value costs this popup and nothing else.
        reward = Engine::FromJsonText<FreeReward>(text);
    } catch (const std::exception& e) {
        Engine::LogError(std::string("popup: the remote value \"FREE_DIAMOND\" does not read: ") + e.what());
        return;
    }
    // Equality still passes: with a time of 3 the popup opens at a count of 3 and is refused from
    // 4 on. The parsed reward serves for this test alone and is not handed to the popup.
    if (reward.time < UserDatabaseController::GetFreeGemAdsCount()) return;
    ShowNew<FreeRewardPopup>(*this, reference.FreeReward1, "free-diamond popup", [](FreeRewardPopup&) {});
}

void PopupController::ShowPopupDownload(int filesDownloadCount) {
    std::string name;
    try {
        // Finds out what an earlier instance would be called by reading the name in the template's
        // JSON. An empty reference, a missing name or a failed read all leave name empty, which
        // skips the search below and leads to a new popup.
        if (!reference.popupDownload.empty())
            name = Engine::Assets::LoadJson(reference.popupDownload.key).value("name", std::string());
    } catch (const std::exception& e) {
        Engine::LogError(std::string("popup: the download template does not read: ") + e.what());
    }
    for (std::size_t i = 0; i < transform().childCount() && !name.empty(); ++i) {
        auto& child = transform().GetChild(i)->gameObject();
        // A destroyed child can still be in the list, so a matching name is not enough; writing
        // the count to it would update a popup that is on its way out.
        if (child.name != name || child.IsDestroyed()) continue;
        if (auto* popup = child.GetComponent<PopupDownload>()) {
            // Points the field at the instance that was found, which need not be the one it held,
            // and then gives the open popup the new file count instead of adding a second.
            popupDownload = popup;
            popup->Initialize(filesDownloadCount);
            return;
        }
    }
    auto* popup = Create<PopupDownload>(reference.popupDownload, "download progress");
    // Assigned before the null test, so the field is empty after a failed build. This popup is not
    // passed to ShowStacked here, unlike the other kinds.
    popupDownload = popup;
    if (popup) popup->Initialize(filesDownloadCount);
}

void PopupController::ShowRewardVideo(const std::string& placement, BoolAction onCloseAd, Action loadFail, bool) {
    using Panterra::Shop::AppLovinManager;
    AppLovinManager* ads = FindService<AppLovinManager>();
    if (!ads || !ads->IsRewardedAdReady()) {
        // Nothing is asked of the ad service, so no request is left waiting there.
        if (loadFail) loadFail();
        else if (onCloseAd) onCloseAd(false);
        return;
    }
    // Shared ownership, because the ad's callback and the watching task both outlast this call and
    // either may finish first.
    auto request = std::make_shared<RewardRequest>();
    request->onCloseAd = std::move(onCloseAd);
    // From here on loadFail is no longer used; the outcome arrives through the request. The final
    // bool of this method is unnamed and has no effect.
    ads->ShowRewardedAd_Modify([request](bool earned) { request->Answer(earned); }, placement, this);
    // Started after the ad was asked for, so the task waits for this ad to appear. It gets the
    // manager as a Ref because the manager may be destroyed while the task is still waiting.
    Engine::Run(DisarmWhenClosed(request, Engine::Ref<AppLovinManager>(ads)), this);
}
