/*
 * Answers whether a booster is unlocked, tracks whether it is chosen or in use, and sells more of
 * them. Unlocking compares the booster table with the player's progress. Selection goes through
 * one setter that keeps the state, the in-use flag, the event and the stock in step. The offers
 * are chains of popup callbacks that carry copies of their data, so an offer can be opened again
 * after a detour to the shop or a connection notice. An offer reaches actionOk only with the
 * booster in stock, so the caller can spend it there.
 */
#include "level/BoosterController.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "data/BridgeDataHandle.h"
#include "data/gamedata/DataAssetJson.h"
#include "data/gamedata/ECountry.h"
#include "data/gamedata/EMission.h"
#include "data/gamedata/JsonHelper.h"
#include "data/remote/FirebaseEvents.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/SceneManager.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "foundation/utility/Util.h"
#include "level/GameplayController.h"
#include "level/PopupConfirmBuyBooster.h"
#include "level/PopupConfirmBuySupportBooster.h"
#include "map/GemCoinEffectController.h"
#include "shop/AppLovinManager.h"
#include "shop/records/BoosterItemData.h"

using Panterra::GameData::BoosterBase;
using Panterra::GameData::EBooster;
using Panterra::GameData::StringIntSerialize;
using Panterra::Shop::BoosterItemData;
using Panterra::UserData::UserDatabaseController;
using VeloraModule::Utility::JsonHelper;

namespace {

PopupController* Popups() { return FindService<PopupController>(); }

void ReleaseTop() {
    if (auto* popups = Popups()) popups->ReleaseStack();
}

// Each entry needs a case in Selected and in SetBoosterIsUsingValue; one without a case in
// Selected would read as 0 and never go into use.
constexpr EBooster kPreLevel[] = {EBooster::AvoidBurn, EBooster::DoubleCoin, EBooster::InstantCook, EBooster::Helper,
                                  EBooster::FreezeCombo};

bool InNewYork() {
    return UserDatabaseController::UserAssetCurrentCountry() == Engine::EnumName(Panterra::GameData::ECountry::NewYork);
}

// The booster icons fly from the offer's popup to the diamond counter; the stock was credited already.
void FlyBooster(const std::string& booster, int amount, Engine::Transform* from) {
    auto* effect = FindService<GemCoinEffectController>();
    // Only the flight is lost without the effect service; the stock and the payment are settled by
    // the caller.
    if (!effect) return;
    effect->CollectBooster(from, {StringIntSerialize{booster, amount}}, false);
}

Engine::Transform* PopupTransform(PopupBase* popup) { return popup ? &popup->transform() : nullptr; }

}  // namespace

// Everything an opening of the support-booster offer needs again after a detour.
struct BoosterController::SupportOffer {
    // Kept by value and copied into each callback, because the offer built in A is gone by the
    // time a popup answers.
    EBooster booster = EBooster::BonusTime;
    std::string missionSprite;  // "" for none
    std::string boosterSprite;
    std::string keyTitle, keyDescription, keyName;
    Action actionOk, actionCancel;
};

void BoosterController::Awake() { ServiceLocator::Instance().Register<BoosterController>(this); }

void BoosterController::Start() {
    // Both results are dropped: the calls are made to fill the caches. If the bridge data are not
    // there yet, a later query tries again.
    BridgeDataHandle();
    BoosterBases();
}

void BoosterController::OnDestroy() { ServiceLocator::Instance().Remove<BoosterController>(this); }

::BridgeDataHandle* BoosterController::BridgeDataHandle() {
    if (!_bridgeDataHandle) _bridgeDataHandle = FindService<::BridgeDataHandle>();
    return _bridgeDataHandle.Get();
}

const std::vector<BoosterBase>& BoosterController::BoosterBases() {
    if (tableRead_) return _boosterBases;
    ::BridgeDataHandle* bridge = BridgeDataHandle();
    if (!bridge) {
        // Read again once the bridge data are there.
        Engine::LogWarning("BoosterController: no bridge data; the booster table is empty for now");
        return _boosterBases;
    }
    // Set before the parse, so an empty or unreadable table is tried and logged once instead of on
    // every query. The early return above leaves it false, which is what allows the retry.
    tableRead_ = true;
    if (bridge->boosterData.data.empty())
        Engine::LogWarning("BoosterController: the bridge data hold no booster table");
    else
        _boosterBases =
            JsonHelper::FromJson<BoosterBase>(JsonHelper::FixJson(bridge->boosterData.data), "booster table");
    return _boosterBases;
}

const BoosterBase* BoosterController::BoosterData(EBooster boosterType) {
    const std::string name(Engine::EnumName(boosterType));
    for (const auto& row : BoosterBases())
        if (row.boosterType == name) return &row;
    return nullptr;
}

int BoosterController::LevelToUnlockBooster(EBooster boosterType) {
    if (const BoosterBase* row = BoosterData(boosterType)) return row->levelUnlock;
    Engine::LogError("BoosterController: the booster table has no row for " +
                     std::string(Engine::EnumName(boosterType)));
    // As a threshold, 0 is met by any level or ticket count that is not negative, so a booster
    // without a row counts as unlocked.
    return 0;
}

// One levelUnlock column serves both measures; the caller decides whether to hold it against
// tickets or map levels.
int BoosterController::TicketToUnlockBooster(EBooster boosterType) { return LevelToUnlockBooster(boosterType); }

std::string BoosterController::GetBoosterDescription(EBooster eBooster) {
    const BoosterBase* row = BoosterData(eBooster);
    return row ? row->description : std::string();
}

bool BoosterController::IsBoosterUnlocked(EBooster boosterType) {
    // The country test comes first, so elsewhere the table is not consulted. In NewYork a row with
    // levelUnlock 5 stays locked at highest level 4 and opens at 5.
    if (!InNewYork()) return true;
    const int threshold = LevelToUnlockBooster(boosterType);
    if (boosterType == EBooster::Cupcake) return UserDatabaseController::UserAssetCurrentTicket() >= threshold;
    return UserDatabaseController::UserAssetMaxMapLevel() >= threshold;
}

bool BoosterController::IsBoosterUnlockedByTicket(EBooster boosterType) {
    // The threshold is looked up before the country is tested, so a missing row is logged outside
    // NewYork as well, unlike in IsBoosterUnlocked.
    if (UserDatabaseController::UserAssetCurrentTicket() >= TicketToUnlockBooster(boosterType)) return true;
    return !InNewYork();
}

const StringIntSerialize* BoosterController::Selected(EBooster booster) const {
    switch (booster) {
        case EBooster::AvoidBurn: return &IsSelectedAvoidBurnBooster;
        case EBooster::DoubleCoin: return &IsSelectedDoubleCoinBooster;
        case EBooster::InstantCook: return &IsSelectedInstantCookBooster;
        case EBooster::Helper: return &IsSelectedHelperBooster;
        case EBooster::FreezeCombo: return &IsSelectedFreezeComboBooster;
        default: return nullptr;
    }
}

StringIntSerialize* BoosterController::Selected(EBooster booster) {
    // Casting const away is sound here: this overload is called on a non-const controller, so the
    // field it points to is writable.
    return const_cast<StringIntSerialize*>(std::as_const(*this).Selected(booster));
}

int BoosterController::GetBoosterIsSelectedValue(EBooster booster) const {
    const StringIntSerialize* s = Selected(booster);
    return s ? s->value : 0;
}

void BoosterController::SetBoosterIsSelectedValue(EBooster booster, int value) {
    // Order matters to listeners: the state and the flag are already new when onBoosterUsing is
    // raised, but the stock is reduced only afterwards, so a handler that reads the count still
    // sees the booster in it. Each write of 2 takes another one from the stock, even when the
    // state was 2 before.
    if (StringIntSerialize* s = Selected(booster)) s->value = value;
    const bool inUse = value == 2;
    SetBoosterIsUsingValue(booster, inUse);
    onBoosterUsing.Invoke(booster, inUse);
    if (inUse) UserDatabaseController::SetUserAssetBooster(Engine::EnumName(booster), -1);
}

void BoosterController::SetBoosterIsSelectedValue() {
    // Only state 1 is promoted. A booster already at 2 is passed over, so calling this again in
    // the same level, as on Continue, does not charge the stock twice.
    for (EBooster b : kPreLevel)
        if (GetBoosterIsSelectedValue(b) == 1) SetBoosterIsSelectedValue(b, 2);
}

void BoosterController::ResetBoosterIsSelectedValue() {
    // Goes through the setter instead of zeroing the fields, so the in-use flags drop and
    // listeners hear false for all five, even for those that were not chosen.
    for (EBooster b : kPreLevel) SetBoosterIsSelectedValue(b, 0);
}

void BoosterController::SetBoosterIsUsingValue(EBooster booster, bool isUsing) {
    switch (booster) {
        case EBooster::AvoidBurn: IsUsingAvoidBurn.Value(isUsing); break;
        case EBooster::DoubleCoin: IsUsingDoubleCoin.Value(isUsing); break;
        case EBooster::InstantCook: IsUsingInstantCook.Value(isUsing); break;
        case EBooster::Helper: IsUsingHelper.Value(isUsing); break;
        case EBooster::FreezeCombo: IsUsingFreezeCombo.Value(isUsing); break;
        default: break;
    }
}

std::string BoosterController::BoosterSprite(EBooster booster) {
    ::BridgeDataHandle* bridge = BridgeDataHandle();
    if (!bridge) return {};
    const auto& sprites = bridge->spriteBooster.data;
    const auto i = static_cast<std::size_t>(static_cast<int>(booster) - 1);
    // With four pictures, values 1 to 4 find one; value 5 gives index 4 and so an empty string.
    return i < sprites.size() ? sprites[i] : std::string();
}

// ---- the purchase offer ----------------------------------------------------------------------------------

std::vector<BoosterItemData> BoosterController::BoosterPacks() const {
    // The text is parsed anew for each offer, so nothing here has to be invalidated when it
    // changes.
    if (boosterIAPData.data.empty()) return {};
    return JsonHelper::FromJson<BoosterItemData>(JsonHelper::FixJson(boosterIAPData.data), "booster packs");
}

void BoosterController::ShowPopupConfirmBuyBooster(EBooster booster, const std::string& boosterSprite, Action actionOk,
                                                   Action actionCancel) {
    const std::string type(Engine::EnumName(booster));
    const std::vector<BoosterItemData> packs = BoosterPacks();
    auto pack = std::find_if(packs.begin(), packs.end(), [&](const BoosterItemData& p) { return p.type == type; });
    if (pack == packs.end()) {
        Engine::LogWarning("BoosterController: no pack of " + type + " to sell");
        if (actionCancel) actionCancel();
        return;
    }
    OpenPurchase(*pack, boosterSprite, std::move(actionOk), std::move(actionCancel));
}

void BoosterController::OpenPurchase(const BoosterItemData& pack, const std::string& boosterSprite, Action actionOk,
                                     Action actionCancel) {
    PopupController* popups = Popups();
    if (!popups) {
        Engine::LogWarning("BoosterController: no popup controller for the booster purchase");
        if (actionCancel) actionCancel();
        return;
    }
    // Builds the title key from the pack's name: "Double Coin" becomes "booster_doublecoin". The
    // cast to unsigned char is needed because tolower is undefined for negative char values.
    std::string title = "booster_";
    for (char c : pack.name)
        if (c != ' ') title += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    Engine::Ref<BoosterController> self(this);
    // The pack is captured by copy, since the reference points into a vector that dies when
    // ShowPopupConfirmBuyBooster returns.
    auto buy = [self, pack, boosterSprite, actionOk, actionCancel] {
        if (!self) return;
        PopupController* p = Popups();
        // The balance is read at the tap, not when the offer opened, so diamonds bought in between
        // count. A balance equal to the cost is enough.
        if (UserDatabaseController::UserAssetPrimaryCurrency() < pack.cost) {
            ReleaseTop();
            if (p)
                p->ShowDiamondIBShop(
                    [self, pack, boosterSprite, actionOk, actionCancel] {
                        // Closes the shop before the offer opens again with the same actions;
                        // neither action has run yet, so the caller is still waiting for its one
                        // answer.
                        ReleaseTop();
                        if (self) self->OpenPurchase(pack, boosterSprite, actionOk, actionCancel);
                    },
                    {});
            return;
        }
        UserDatabaseController::SetUserAssetBooster(pack.type, pack.amount);
        UserDatabaseController::UpdateUserAssetPrimaryCurrency(-static_cast<std::int64_t>(pack.cost));
        // The scene only picks the label of the spend event; the purchase itself is the same on
        // the map and in a level.
        const bool onMap = Engine::SceneManager::GetActiveScene().name() == "menu";
        Panterra::GameData::FirebaseEvents::SpendDiamond(pack.cost,
                                                         onMap ? "menu_shop_booster" : "game_play_shop_booster");
        // Has to come before ReleaseTop, because the flight starts from the transform of the popup
        // that is about to close.
        FlyBooster(pack.type, pack.amount, PopupTransform(p ? p->ConfirmBuyBooster.Get() : nullptr));
        ReleaseTop();
        if (actionOk) actionOk();
    };
    auto exit = [actionCancel] {
        ReleaseTop();
        if (actionCancel) actionCancel();
    };
    popups->ShowConfirmBuyBooster(pack.type, title, boosterSprite, pack.amount, pack.cost, pack.description, buy, exit);
}

// ---- the continue offer ----------------------------------------------------------------------------------

void BoosterController::A(::BridgeDataHandle* bridgeDataHandle, EBooster booster, const std::string& mission,
                          const std::string& keyTitle, const std::string& keyDescription, const std::string& keyName,
                          Action actionOk, Action actionCancel) {
    // Stored before anything else, because BoosterSprite and the mission picture below read
    // through this cached reference.
    if (bridgeDataHandle) _bridgeDataHandle = bridgeDataHandle;
    PopupController* popups = Popups();
    if (!popups) {
        Engine::LogWarning("BoosterController: no popup controller for the continue offer");
        if (actionCancel) actionCancel();
        return;
    }
    const std::string name(Engine::EnumName(booster));
    const int stock = UserDatabaseController::UserAssetBoosterValue(name);
    SupportOffer offer;
    offer.booster = booster;
    offer.boosterSprite = BoosterSprite(booster);
    offer.keyTitle = keyTitle;
    offer.keyDescription = keyDescription;
    offer.keyName = keyName;
    offer.actionOk = std::move(actionOk);
    offer.actionCancel = std::move(actionCancel);
    // Nothing is sold or deducted on this path; the popup gets the caller's actions directly,
    // without the wrappers that OpenSupportOffer adds.
    if (stock > 0) {
        popups->ShowOutOfGoal(keyTitle, keyDescription, keyName, offer.boosterSprite, stock, offer.actionOk,
                              offer.actionCancel);
        return;
    }
    if (!mission.empty()) {
        const auto kind = Engine::EnumParse<Panterra::GameData::EMission>(mission);
        const auto* bridge = BridgeDataHandle();
        // A name that is not an EMission value leaves the sprite empty, and the offer still opens.
        if (kind && bridge) offer.missionSprite = bridge->MissionSprite(static_cast<int>(*kind));
    }
    OpenSupportOffer(offer);
}

void BoosterController::OpenSupportOffer(const SupportOffer& offer) {
    PopupController* popups = Popups();
    if (!popups) return;
    Engine::Ref<BoosterController> self(this);
    auto buy = [self, offer] {
        if (!self) return;
        PopupController* p = Popups();
        if (UserDatabaseController::UserAssetPrimaryCurrency() < SupportBoosterCost) {
            ReleaseTop();
            if (p)
                p->ShowDiamondIBShop(
                    [self, offer] {
                        ReleaseTop();
                        if (self) self->OpenSupportOffer(offer);
                    },
                    {});
            return;
        }
        const std::string name(Engine::EnumName(offer.booster));
        // Credits the one booster first, so actionOk finds at least one in stock here just as on
        // the path where the player already owned it.
        UserDatabaseController::SetUserAssetBooster(name, 1);
        UserDatabaseController::UpdateUserAssetPrimaryCurrency(-SupportBoosterCost);
        Panterra::GameData::FirebaseEvents::SpendDiamond(SupportBoosterCost, "lose");
        FlyBooster(name, 1, PopupTransform(p ? p->ConfirmBuySupportBooster.Get() : nullptr));
        ReleaseTop();
        if (offer.actionOk) offer.actionOk();
    };
    // Neither closes the popup nor runs an action; WatchAdForSupport and its result decide how the
    // offer ends.
    auto saveMe = [self, offer] {
        if (self) self->WatchAdForSupport(offer);
    };
    auto exit = [offer] {
        ReleaseTop();
        if (offer.actionCancel) offer.actionCancel();
    };
    popups->ShowConfirmBuySupportBooster(offer.keyTitle, offer.keyDescription, offer.keyName, offer.missionSprite,
                                         offer.boosterSprite, 1, SupportBoosterCost, buy, saveMe, exit);
}

void BoosterController::WatchAdForSupport(const SupportOffer& offer) {
    PopupController* popups = Popups();
    if (!popups) return;
    Engine::Ref<BoosterController> self(this);
    if (!VeloraModule::Utility::Util::HasInternet()) {
        // The offer has hidden itself; the notice's OK brings it back, so the player keeps a way on.
        popups->ShowNotification(
            "noti_no_internet_title", {}, "noti_no_internet_message", {},
            [self, offer] {
                ReleaseTop();
                if (self) self->OpenSupportOffer(offer);
            },
            false);
        return;
    }
    // The answer comes once: a rewarded ad that was watched or not, or, with none ready, an interstitial
    // whose result counts the same.
    auto answered = std::make_shared<bool>(false);
    // The callback is copied into loadFail and the ad calls, so the flag is shared: whichever copy
    // answers first silences the rest. It is set before the result is handled, so a second answer
    // arriving during that work is dropped too.
    auto onResult = [self, offer, answered](bool watched) {
        if (*answered || !self) return;
        *answered = true;
        self->SupportAdResult(offer, watched);
    };
    auto loadFail = [self, onResult] {
        auto* ads = FindService<Panterra::Shop::AppLovinManager>();
        if (!ads) {
            // No ad service counts as an ad not watched, so the player gets the error notice and
            // the caller its cancel.
            onResult(false);
            return;
        }
        ads->ShowInterstitial(onResult, self.Get());
    };
    popups->ShowRewardVideo("Second_Chance", onResult, loadFail);
}

void BoosterController::SupportAdResult(const SupportOffer& offer, bool watched) {
    PopupController* popups = Popups();
    if (!watched) {
        if (!popups) {
            if (offer.actionCancel) offer.actionCancel();
            return;
        }
        // The cancel waits for the notice's OK, so the level does not move on while the message is
        // still up.
        popups->ShowNotification(
            "noti_ad_title_error", {}, "noti_ad_message_error", {},
            [cancel = offer.actionCancel] {
                ReleaseTop();
                if (cancel) cancel();
            },
            false);
        return;
    }
    // Counts watched ads only; a failed one has returned above and uses up none of the allowance.
    if (auto* level = FindCache<Panterra::Controller::GameplayController>()) ++level->saveMeOptionCount;
    const std::string name(Engine::EnumName(offer.booster));
    UserDatabaseController::SetUserAssetBooster(name, 1);
    // Credited like a purchase but with no diamonds taken. Again the flight is started before
    // ReleaseTop, while the popup it leaves from is still there.
    FlyBooster(name, 1, PopupTransform(popups ? popups->ConfirmBuySupportBooster.Get() : nullptr));
    ReleaseTop();
    if (offer.actionOk) offer.actionOk();
}

ENGINE_COMPONENT(BoosterController)
