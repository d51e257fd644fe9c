/*
 * Carries a real-money purchase from the request to the saved grant. An entry point such as
 * PurchaseDiamond stores the request with the player, then WaitForStore parks the grant callback
 * and asks the wrapper to buy. The wrapper's answer reaches PurchaseActionCallback, which takes
 * the parked grant or rebuilds one from the saved request or the catalogue, runs it and saves. Its
 * result tells the store side whether the purchase is finished; false keeps it open, to be
 * delivered again. Grants therefore capture copies of their data and must work without the view
 * that asked.
 */
#include "shop/IAPManager.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "data/gamedata/DataAssetJson.h"
#include "data/gamedata/EBooster.h"
#include "data/gamedata/JsonHelper.h"
#include "data/gamedata/StringIntSerialize.h"
#include "data/remote/AdjustSdkManager.h"
#include "data/remote/FirebaseEvents.h"
#include "data/userdata/GrantedPurchases.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDataController.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Time.h"
#include "foundation/GlobalFunction.h"
#include "foundation/core/FunctionHelper.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/utility/Util.h"
#include "map/GemCoinEffectController.h"
#include "map/MenuCreatCoinGemHandle.h"
#include "map/RealMenuController.h"
#include "platform/attribution/Attribution.h"
#include "retention/LivesManager.h"
#include "shop/BundleView.h"
#include "shop/DiamondEventController.h"
#include "shop/DiamondView.h"
#include "shop/IapWrapper.h"
#include "shop/PopupShop.h"
#include "shop/ShopCatalogue.h"
#include "shop/records/BundleItemData.h"
#include "shop/records/DiamondItemData.h"
#include "shop/records/TicketsItem.h"

namespace Panterra::Shop {
namespace {
using Marvento::Services::InAppPurchase::IapWrapper;
using Panterra::GameData::EBooster;
using Panterra::GameData::FirebaseEvents;
using Panterra::GameData::StringIntSerialize;
using Panterra::UserData::MainPlayerData;
using Panterra::UserData::UserDatabaseController;
namespace GrantedPurchases = Panterra::UserData::GrantedPurchases;

constexpr const char* kSkuAsset = "store/SkuData";

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Gives the place a fly-in starts from. The view may be destroyed between the request and the
// answer, so both it and its button are checked; null means no origin.
template <class View>
Engine::Ref<Engine::GameObject> ButtonOf(const Engine::Ref<View>& view) {
    if (!view.IsLive() || !view->purchase.IsLive()) return nullptr;
    return &view->purchase->gameObject();
}
}  // namespace

IAPManager::IAPManager() = default;
// Defined here, where IapWrapper is a complete type, as destroying the owned wrappers requires.
IAPManager::~IAPManager() = default;

void IAPManager::Awake() {
    // Makes the manager reachable through FindService, which the shop views use; it then stays
    // alive across scene changes, so an answer can arrive in another scene than the request.
    ServiceLocator::Instance().Register<IAPManager>(this);
    Engine::DontDestroyOnLoad(&gameObject());
}

void IAPManager::Start() { Initialized(); }

void IAPManager::Update() {
    // A purchase delivered before a player was loaded (the store starts first) is granted to the player once
    // one is current.
    const void* player = MainPlayerData::currentPlayer.get();
    // Acts only when the current player object changes, not each frame. From null to a player the
    // open purchases are answered once; going back to null is remembered too, so the next player
    // triggers it again.
    if (player == answeredPlayer_) return;
    answeredPlayer_ = player;
    if (player && _iapWrapper && _iapWrapper->OpenCount() > 0) _iapWrapper->AnswerOpenAgain();
}

void IAPManager::OnDestroy() {
    ServiceLocator::Instance().Remove<IAPManager>(this);
    // The subscribed callback holds a raw this, so it is removed before the wrapper goes. The
    // retired wrapper was already unsubscribed when it was replaced.
    if (_iapWrapper) _iapWrapper->PurchaseActionCallback.Unsubscribe(subscription_);
    _iapWrapper.reset();
    retiredWrapper_.reset();
}

void IAPManager::Initialized() {
    // This can run again after Start, because PurchaseProduct calls it whenever the store is not
    // ready. A running initialisation is left to finish instead of being replaced.
    if (_iapWrapper && _iapWrapper->IsInitializing()) return;  // one initialisation at a time
    std::string text = skuData.data;
    // The text set on the component wins. The default asset is loaded only when neither a text nor
    // an asset key is set.
    if (text.empty() && skuData.assetKey.empty()) {
        try {
            text = VeloraModule::DataStorage::LoadDataAsset<VeloraModule::DataStorage::StringData>(kSkuAsset).data;
        } catch (const std::exception& e) {
            Engine::LogError(std::string("The sku list cannot be read: ") + e.what());
        }
    }
    SkuItem = VeloraModule::Utility::JsonHelper::FromJson<IAPData>(VeloraModule::Utility::JsonHelper::FixJson(text),
                                                                   kSkuAsset);
    if (SkuItem.empty()) Engine::LogError("The sku list holds no products: nothing can be bought");
    if (_iapWrapper) {
        // The replaced wrapper can no longer deliver answers here. It is kept in retiredWrapper_
        // instead of being destroyed at once, and goes at the next replacement or in OnDestroy.
        _iapWrapper->PurchaseActionCallback.Unsubscribe(subscription_);
        retiredWrapper_ = std::move(_iapWrapper);
    }
    _iapWrapper = std::make_unique<IapWrapper>(SkuItem);
    // The callback's result travels back to the wrapper, so PurchaseActionCallback must return
    // true only for a purchase that is granted and saved.
    subscription_ = _iapWrapper->PurchaseActionCallback.Subscribe(
        [this](bool isSuccess, const std::string& sku, const std::string& transactionId) {
            return PurchaseActionCallback(isSuccess, sku, transactionId);
        });
    _sound = FindService<VeloraModule::Sound::SoundManager>();
}

bool IAPManager::IsInitialized() const { return _iapWrapper && _iapWrapper->IsInitialized(); }

const IAPData& IAPManager::SkuAt(int index) const {
    // The purchase entry points call this before they remember or request anything, so a row with
    // a wrong index throws without leaving a trace. Code that must tolerate such a row, like
    // GrantFromCatalogue, checks the range itself.
    if (index < 0 || index >= static_cast<int>(SkuItem.size()))
        throw std::invalid_argument("product index " + std::to_string(index) + " is outside the sku list (" +
                                    std::to_string(SkuItem.size()) + " rows)");
    return SkuItem[static_cast<std::size_t>(index)];
}

// ---- request and answer ----

void IAPManager::PurchaseProduct(const std::string& sku, PurchaseCallback pAction) {
    // A store that failed to start gets another try with each purchase. The call returns at once;
    // the outcome arrives through pAction.
    if (!IsInitialized()) Initialized();
    Engine::Run(WaitForStore(sku, std::move(pAction)), this);
}

// The parameters are taken by value because the coroutine goes on after the caller's strings and
// callback are gone.
Engine::Task<> IAPManager::WaitForStore(std::string sku, PurchaseCallback pAction) {
    const float deadline = Engine::Time::unscaledTime + storeWaitSeconds;
    auto ready =
        Engine::WaitUntil([this, deadline] { return IsInitialized() || Engine::Time::unscaledTime >= deadline; });
    co_await ready;
    // Callback and sku are set together, since an answer is matched by sku. There is room for one
    // request: a later one replaces it, and a paid answer to the earlier product is then granted
    // from its saved request or the catalogue.
    _purchaseCallback = std::move(pAction);
    pendingSku_ = sku;
    if (!IsInitialized()) {
        Engine::LogWarning(fmt::format("The store was not ready within {} s: the purchase of {} is answered as failed",
                                       storeWaitSeconds, sku));
        // The failure takes the same path as a store answer, so the parked callback runs with
        // false and the pending request is cleared.
        PurchaseActionCallback(false, sku);
        ShowNoInternetNotice();
        co_return;
    }
    FunctionHelper::ShowDebug("purchase product: " + sku);
    _iapWrapper->PurchaseProduct(sku);
}

bool IAPManager::PurchaseActionCallback(bool isSuccess, const std::string& sku) {
    // An empty transaction id skips the granted-before check and the search for a saved request,
    // and nothing is recorded for it. Only a parked callback can take such an answer.
    return PurchaseActionCallback(isSuccess, sku, std::string());
}

// Returns true only when the purchase may be confirmed. A failed purchase, a missing player, a
// missing grant, an exception and a failed save all give false.
bool IAPManager::PurchaseActionCallback(bool isSuccess, const std::string& sku, const std::string& transactionId) {
    auto player = MainPlayerData::currentPlayer;
    auto* users = FindService<UserDataController>();
    if (isSuccess && !player) {
        Engine::Log("The purchase " + transactionId + " of " + sku +
                    " came before a player was loaded; it stays open until one is");
        return false;
    }
    // Granted before (a kill between the save and the confirmation, or the store delivering it again): it
    // is confirmed once the document that holds it is on the disk, and never granted twice.
    // A plan restored answers its waiting request again: its grant only checks the plan.
    const bool plan = std::any_of(SkuItem.begin(), SkuItem.end(), [&](const IAPData& row) {
        return row.sku == sku && row.productType == "Subscription";
    });
    if (isSuccess && !plan && !transactionId.empty() && player && GrantedPurchases::Contains(*player, transactionId)) {
        // When no save is failing, the earlier grant counts as stored. Otherwise the save is tried
        // again and its result decides; without a data controller the answer is no.
        const bool stored = users && (!users->SaveFailing() || users->SaveCurrentPlayer(true, false));
        Engine::Log("The purchase " + transactionId + " of " + sku + " was granted before; " +
                    (stored ? "it is confirmed without a second grant" : "it stays open until the save succeeds"));
        return stored;
    }
    PurchaseCallback grant;
    if (_purchaseCallback && pendingSku_ == sku) {
        // The request is taken out before the grant runs, so a repeated answer for the same sku
        // cannot run the callback a second time.
        grant = std::move(_purchaseCallback);
        _purchaseCallback = nullptr;
        pendingSku_.reset();
    } else if (isSuccess && !transactionId.empty()) {
        // Nothing waits for it: a purchase paid in an earlier run (the game ended before its grant) comes
        // again, and is granted from the request that run saved for its product.
        grant = GrantFromRequest(sku);
        if (grant) Engine::Log("The purchase " + transactionId + " of " + sku + " is granted from its saved request");
        else if ((grant = GrantFromCatalogue(sku)))
            Engine::Log("The purchase " + transactionId + " of " + sku + " is granted from the row that sells it");
        else Engine::LogWarning("The purchase " + transactionId + " of " + sku + " is sold by no row; it stays open");
    }
    // Nothing waits for this answer (or the waiting request is for another product): the purchase stays open.
    if (!grant) return false;
    if (isSuccess) {
        PlayAudio(audioFaild);
        TrackRevenue(sku);
    } else {
        PlayAudio(audioSuccess);
    }
    // Starts from the store's answer and is only ever lowered below, so a failed purchase can
    // never end up confirmed.
    bool granted = isSuccess;
    if (!users) {
        Engine::LogError("No UserDataController is running: the purchase of " + sku + " stays open");
        granted = false;
    }
    // The grant, its transaction id and every save the grant asks for make one commit; the store hears
    // of it only after that commit.
    {
        UserDataController::SaveScope scope(users);
        try {
            // The grant also runs for a failed purchase: each callback looks at the flag itself,
            // and the ticket grant uses the failure to call its popup back.
            grant(isSuccess, sku);
            // Recorded only after the grant returned. Were it recorded first, a grant that threw
            // would be taken for done when the purchase comes again, and the player would get
            // nothing.
            if (granted && player && !transactionId.empty()) GrantedPurchases::Record(*player, transactionId);
        } catch (const std::exception& e) {
            Engine::LogError("The grant of " + sku + " failed: " + e.what() + "; the purchase stays open");
            granted = false;
        }
        if (users) users->SaveCurrentPlayer(true, true);
    }
    // Read after the save scope has closed, so that the commit it holds together is included in
    // the result.
    const bool saved = users && !users->SaveFailing();
    // The transaction id is already on the player in memory. When the purchase comes again with
    // this player still loaded, the granted-before check finds it and only repeats the save; the
    // goods are not credited twice.
    if (granted && !saved) {
        Engine::LogError("The purchase " + (transactionId.empty() ? sku : transactionId) +
                         " was granted but could not be saved; it stays open and comes again");
        granted = false;
    }
    return granted;
}

IAPManager::PurchaseCallback IAPManager::GrantFromRequest(const std::string& sku) {
    auto player = MainPlayerData::currentPlayer;
    if (!player) return nullptr;
    // Requests are found by the id that was bought, event suffix included, because PurchaseDiamond
    // remembers them under that id.
    auto request = GrantedPurchases::FindRequest(*player, sku);
    if (!request) return nullptr;
    // The kind strings must match those given to RememberRequest. The try covers more than the
    // parsing: DiamondGrant looks up its product index and throws when the row no longer fits the
    // sku list. A null result sends the caller on to GrantFromCatalogue.
    try {
        if (request->kind == "diamond")
            return DiamondGrant(Engine::FromJsonText<DiamondItemData>(request->recordJson, {.asset = sku}), nullptr,
                                nullptr, false);
        if (request->kind == "bundle")
            return BundleGrant(Engine::FromJsonText<BundleItemData>(request->recordJson, {.asset = sku}), nullptr, sku,
                               false);
        if (request->kind == "tickets")
            return TicketsGrant(Engine::FromJsonText<TicketsItem>(request->recordJson, {.asset = sku}), sku, nullptr);
    } catch (const std::exception& e) {
        Engine::LogError("The saved request for " + sku + " cannot be read (" + e.what() + "); it stays open");
        return nullptr;
    }
    Engine::LogWarning("The saved request for " + sku + " is of an unknown kind '" + request->kind +
                       "'; it stays open");
    return nullptr;
}

IAPManager::PurchaseCallback IAPManager::GrantFromCatalogue(const std::string& sku) {
    // Answers an empty string for an index outside the list, where SkuAt would throw, so one bad
    // row does not end the search.
    auto sells = [&](int index) {
        return index >= 0 && index < static_cast<int>(SkuItem.size()) ? SkuItem[static_cast<std::size_t>(index)].sku
                                                                      : std::string();
    };
    for (auto& row : DiamondCatalogue()) {
        const std::string plain = sells(row.idProduct);
        if (plain.empty()) continue;
        // A pack can have been bought under its plain id or either event id, whatever event runs
        // now. The same grant serves all three, as it reads the doubling from the id that was
        // answered.
        if (sku == plain || sku == EventProductId(plain, DiamondEventType::HalfPrice) ||
            sku == EventProductId(plain, DiamondEventType::DoubleValue))
            return DiamondGrant(row, nullptr, nullptr, false);
    }
    for (auto& row : BundleCatalogue())
        if (!sells(row.idProduct).empty() && sells(row.idProduct) == sku) return BundleGrant(row, nullptr, sku, false);
    // A plan needs no credit, only a fresh look at the subscription. Ticket rows are not searched
    // here, so tickets from an earlier run depend on their saved request.
    for (auto& row : SkuItem)
        if (row.sku == sku && row.productType == "Subscription")
            return [this](bool ok, const std::string&) {
                if (ok) CheckVip();
            };
    return nullptr;
}

void IAPManager::RememberRequest(const std::string& sku, const char* kind, const std::string& recordJson) {
    auto player = MainPlayerData::currentPlayer;
    // Without a player nothing is remembered and the purchase still goes on; its answer then
    // relies on the parked callback or the catalogue.
    if (!player) return;
    GrantedPurchases::RememberRequest(*player, sku, kind, recordJson);
    SaveCurrentPlayer();  // on the disk before the store can charge for it
}

void IAPManager::PlayAudio(const VeloraModule::Sound::AudioStructSe& audio) {
    if (!_sound) return;
    _sound->PlaySoundEffect(Engine::EnumName(audio.name), audio.volume, audio.timeDelay);
}

void IAPManager::TrackRevenue(const std::string& sku) {
    // Missing store data does not stop the report: the currency becomes empty, and the price is 0
    // when there is no wrapper.
    const std::string currency = GetItemLocalCurrency(sku).value_or("");
    const double price = GetItemLocalPrice(sku);
    // Formatted from the double, which fmt writes in its shortest exact form (4.99 stays "4.99");
    // the attribution service gets the price narrowed to float.
    const std::string priceText = fmt::format("{}", price);
    if (auto* adjust = FindService<Root::Scripts::AdjustSdkManager>()) {
        adjust->TrackRevenueEvent(adjust->purchaseToken, static_cast<float>(price), currency, sku);
    } else {
        Engine::LogWarning("No attribution service runs: the revenue of " + sku + " is not reported to it");
    }
    Platform::Attribution::AppsFlyer::SendEvent(
        "af_purchase", {{"af_content_id", sku}, {"af_purchase", priceText}, {"af_currency", currency}});
    FirebaseEvents::LogEvent("af_purchase",
                             {{"af_content_id", sku}, {"af_purchase", priceText}, {"af_currency", currency}});
}

void IAPManager::SaveCurrentPlayer() {
    auto* service = FindService<UserDataController>();
    if (!service) {
        Engine::LogError("No UserDataController is running: the purchase is kept in memory until the next save");
        return;
    }
    // Grants call this in the middle of their work. An exception let through would skip their
    // remaining steps and make PurchaseActionCallback treat the grant as failed.
    try {
        service->SaveCurrentPlayer(true, true);
    } catch (const std::exception& e) {
        Engine::LogError(std::string("The player could not be saved after a purchase: ") + e.what());
    }
}

// ---- entry points ----

int IAPManager::DiamondIcons(int amount, int otherwise) {
    // Only exact amounts match: 650 gives 7 icons, while 700 gives the fallback, for which
    // DiamondGrant passes the amount itself.
    switch (amount) {
        case 100: return 3;
        case 300: return 5;
        case 650: return 7;
        case 1400: return 9;
        case 3000: return 11;
        case 8000: return 15;
        default: return otherwise;
    }
}

float IAPManager::Revenue(const std::string& priceText) {
    std::string text;
    for (char c : priceText)
        if (c != '$') text += c;
    // from_chars skips no leading blanks, so the text is trimmed first: "$ 4.99 " reads as 4.99.
    // It must also be consumed to the end: "4,99" stops at the comma and is reported as 0.
    auto b = text.find_first_not_of(" \t");
    auto e = text.find_last_not_of(" \t");
    float value = 0;
    if (b != std::string::npos) {
        const char* first = text.data() + b;
        const char* last = text.data() + e + 1;
        auto [end, ec] = std::from_chars(first, last, value);
        if (ec == std::errc() && end == last) return value;
    }
    Engine::LogError("The price text '" + priceText + "' is no number: its revenue is reported as 0");
    return 0;
}

void IAPManager::PurchaseDiamond(const DiamondItemData& data, Engine::Ref<DiamondView> _view,
                                 std::function<void()> action) {
    // The event is read once, at the press. The id fixed here is the one remembered, requested and
    // later compared with the answer, even if the event ends meanwhile.
    const std::string id = EventProductId(SkuAt(data.idProduct).sku, DiamondEventController::CurrentEventType());
    RememberRequest(id, "diamond", Engine::JsonText(Engine::ToJson(data)));
    PurchaseProduct(id, DiamondGrant(data, _view, std::move(action)));
}

std::string IAPManager::EventProductId(const std::string& plainSku, DiamondEventType kind) {
    // Without an event the id stays as it is. Otherwise a plain id ending in pot_diamond3 ends in
    // 3000diamond3.50 for half price and 3000diamond3.200 for double value; an id without that
    // prefix only gains the suffix. DiamondGrant tests for ".200", so the suffixes must change
    // together.
    if (kind != DiamondEventType::HalfPrice && kind != DiamondEventType::DoubleValue) return plainSku;
    std::string id = plainSku;
    ReplaceAll(id, "com.panterra.pot_diamond", "com.panterra.3000diamond");
    return id + (kind == DiamondEventType::HalfPrice ? ".50" : ".200");
}

IAPManager::PurchaseCallback IAPManager::DiamondGrant(const DiamondItemData& data, Engine::Ref<DiamondView> _view,
                                                      std::function<void()> action, bool flyIn) {
    // Looked up now, so a wrong index throws while the grant is made and not when the paid answer
    // arrives. The row is captured by copy for the same late answer.
    const std::string plain = SkuAt(data.idProduct).sku;
    return [this, data, _view, action = std::move(action), plain, flyIn](bool ok, const std::string& answered) {
        if (!ok) return;
        FirebaseEvents::LogIAP(plain, Revenue(data.cost));
        auto origin = ButtonOf(_view);
        if (flyIn) {
            // The amount 0 and the false flag keep the fly-in from adding anything itself; the
            // credit follows below.
            CollectDiamond(origin, 0, DiamondIcons(data.amount, data.amount));
            if (data.live > 0) CollectBooster(origin, {StringIntSerialize("InfinityLive", 1)}, false);
        }
        // The credit follows the product paid for: a double-value pack answered after its event ended was
        // still paid as one.
        const bool doubled = answered.ends_with(".200");
        // A pack of 650 with half an hour of lives credits 1300 diamonds and 60 minutes when
        // answered as ".200", otherwise 650 and 30. A half-price id credits the full amount, since
        // only the price differs. Fractions of a minute are dropped.
        const int diamonds = doubled ? 2 * data.amount : data.amount;
        const int minutes = static_cast<int>(data.live * (doubled ? 120.0f : 60.0f));
        UserDatabaseController::UpdateUserAssetPrimaryCurrency(diamonds);
        FirebaseEvents::EarnDiamond(diamonds, "iap");
        if (minutes > 0) GrantInfiniteLives(minutes);
        SaveCurrentPlayer();
        // Runs after the credit and the save, so the caller's refresh sees the new balance.
        if (action) action();
    };
}

// Bundles have no event variant: the id is the row's plain sku.
void IAPManager::PurchaseBundle(const BundleItemData& data, Engine::Ref<BundleView> _view) {
    const std::string id = SkuAt(data.idProduct).sku;
    RememberRequest(id, "bundle", Engine::JsonText(Engine::ToJson(data)));
    PurchaseProduct(id, BundleGrant(data, _view, id));
}

IAPManager::PurchaseCallback IAPManager::BundleGrant(const BundleItemData& data, Engine::Ref<BundleView> _view,
                                                     const std::string& id, bool flyIn) {
    return [this, data, _view, id, flyIn](bool ok, const std::string&) {
        if (!ok) return;
        FirebaseEvents::LogIAP(id, Revenue(data.cost));
        FirebaseEvents::EarnDiamond(data.valueDiamond, "iap");
        UserDatabaseController::UpdateUserAssetPrimaryCurrency(data.valueDiamond);
        for (auto& b : data.booster) {
            auto booster = VeloraModule::Utility::Util::ParseEnumType<EBooster>(b.key);
            // Infinite lives are time and not a stock of boosters: the value is taken as minutes
            // and goes to GrantInfiniteLives.
            if (booster == EBooster::InfinityLive) {
                GrantInfiniteLives(b.value);
            } else if (Engine::EnumIsDefined(booster)) {
                UserDatabaseController::SetUserAssetBooster(Engine::EnumName(booster), b.value);
            } else {
                // An unknown key is logged and passed over, so the rest of the paid bundle is
                // still credited.
                Engine::LogError("The bundle " + id + " holds an unknown booster '" + b.key + "': not credited");
            }
        }
        // The save comes before the fly-in check, as a grant rebuilt for an earlier run stops
        // there and shows nothing.
        SaveCurrentPlayer();
        if (!flyIn) return;
        auto origin = ButtonOf(_view);
        MenuCollectDiamond(origin, 0, 8);
        MenuCollectBooster(origin, data.booster, false);
    };
}

void IAPManager::PurchaseTickets(const TicketsItem& data, std::function<void()> callback) {
    const std::string id = SkuAt(data.idProduct).sku;
    // The saved request matters most here, as it is the only source from which a later run can
    // rebuild a ticket grant.
    RememberRequest(id, "tickets", Engine::JsonText(Engine::ToJson(data)));
    PurchaseProduct(id, TicketsGrant(data, id, std::move(callback)));
}

IAPManager::PurchaseCallback IAPManager::TicketsGrant(const TicketsItem& data, const std::string& id,
                                                      std::function<void()> callback) {
    return [this, data, id, callback = std::move(callback)](bool ok, const std::string&) {
        if (ok) {
            UserDatabaseController::UpdateUserAssetCurrentTicket(data.valueTickets);
            // Saved with the grant: the popup that asked may be gone by now and save nothing.
            SaveCurrentPlayer();
            FirebaseEvents::LogIAP(id, Revenue(data.cost));
            MenuCollectTicket(nullptr, 0, 3);
        }
        // Called on failure as well, unlike the diamond and VIP callbacks. It is empty when the
        // grant is rebuilt from a saved request.
        if (callback) callback();
    };
}

void IAPManager::PurchaseVip(const std::string& _idProduct, const std::string& costString,
                             std::function<void()> callback) {
    // No request is remembered for a plan. If the game ends before the answer, GrantFromCatalogue
    // finds the subscription row and checks the plan again.
    PurchaseProduct(_idProduct, [this, _idProduct, costString, callback = std::move(callback)](
                                    bool ok, const std::string& answered) {
        if (!ok) return;
        HideLoadingLock();
        if (answered != _idProduct) return;
        FirebaseEvents::LogIAP(_idProduct, Revenue(costString));
        CheckVip();
        ShowVipInShop();
        SaveCurrentPlayer();
        if (callback) callback();
    });
}

// ---- prices and the VIP question ----

std::optional<std::string> IAPManager::GetItemLocalPriceString(const std::string& sku) const {
    // Nothing is returned before a wrapper exists; the shop views then show the cost text of their
    // row.
    return _iapWrapper ? _iapWrapper->GetItemLocalPriceString(sku) : std::nullopt;
}
std::optional<std::string> IAPManager::GetItemLocalCurrency(const std::string& id) const {
    return _iapWrapper ? _iapWrapper->GetItemLocalCurrency(id) : std::nullopt;
}
double IAPManager::GetItemLocalPrice(const std::string& id) const {
    return _iapWrapper ? _iapWrapper->GetItemLocalPrice(id) : 0;
}

void IAPManager::RestorePurchase() {
    if (_iapWrapper) _iapWrapper->RestorePurchaseApple();
}

bool IAPManager::IsVipSubscriptionActive() const {
    // False can also mean that the store is not ready yet, so it is no proof that the plan has
    // ended. Once ready, one subscription row that is subscribed and not expired is enough.
    if (!IsInitialized()) return false;
    for (auto& row : SkuItem) {
        if (row.productType != "Subscription") continue;
        auto info = _iapWrapper->GetSubscriptionInfo(row.sku);
        if (info && info->isSubscribed && !info->isExpired) return true;
    }
    return false;
}

// ---- steps reaching later classes ----

void IAPManager::GrantInfiniteLives(int minutes) {
    // A running lives manager writes its own minutes back at its next save, so a grant added behind it would
    // be lost: it takes the grant. Until one runs the minutes go straight to the player's record.
    using Quillmoor::Common::LivesManager;
    // Both conditions count: until InitLiveManagerDone is set, the minutes go to the record even
    // if a lives manager is already registered.
    if (auto* lives = GlobalFunction::InitLiveManagerDone ? FindService<LivesManager>() : nullptr) {
        lives->GiveInifinite(minutes);
        return;
    }
    UserDatabaseController::AddInfinityLive(minutes);
}

namespace {
Engine::Transform* From(const Engine::Ref<Engine::GameObject>& origin) {
    // A lost button becomes a null transform, which the fly-in calls receive as "no origin".
    return origin ? &origin->transform() : nullptr;
}
MenuCreatCoinGemHandle* MenuFlyIn() {
    auto* menu = FindService<RealMenuController>();
    // The menu can be absent, for example while another scene runs, or lack its handle; either way
    // the callers skip the fly-in.
    return menu && menu->menuCreatCoinGemHandle ? menu->menuCreatCoinGemHandle.Get() : nullptr;
}
}  // namespace

// The fly-ins show what a purchase granted; a service that is not up shows nothing (the grant stands).
void IAPManager::CollectDiamond(Engine::Ref<Engine::GameObject> origin, int addAmount, int icons) {
    if (auto* effect = FindService<GemCoinEffectController>()) effect->CollectDiamond(From(origin), addAmount, icons);
}
void IAPManager::CollectBooster(Engine::Ref<Engine::GameObject> origin, const Boosters& boosters, bool add) {
    if (auto* effect = FindService<GemCoinEffectController>()) effect->CollectBooster(From(origin), boosters, add);
}
void IAPManager::MenuCollectDiamond(Engine::Ref<Engine::GameObject> origin, int addAmount, int icons) {
    if (auto* flyIn = MenuFlyIn()) flyIn->CollectDiamond(From(origin), addAmount, icons);
}
void IAPManager::MenuCollectBooster(Engine::Ref<Engine::GameObject> origin, const Boosters& boosters, bool add) {
    if (auto* flyIn = MenuFlyIn()) flyIn->CollectBooster(From(origin), boosters, add);
}
void IAPManager::MenuCollectTicket(Engine::Ref<Engine::GameObject> origin, int addAmount, int icons) {
    if (auto* flyIn = MenuFlyIn()) flyIn->CollectTicket(From(origin), addAmount, icons);
}
void IAPManager::HideLoadingLock() {
    auto* popups = FindService<PopupController>();
    if (!popups) return;
    FunctionHelper::ShowDebug("hide " + popups->keyLoading);
    popups->LockScene2(false);
}
void IAPManager::CheckVip() {
    if (auto* menu = FindService<RealMenuController>()) menu->CheckVip();
}
void IAPManager::ShowVipInShop() {
    auto* popups = FindService<PopupController>();
    if (!popups) return;
    auto* menu = popups->RegisteredMenu();
    // The registered menu's shop is preferred; the controller's fallback set is used only when no
    // menu is registered. Either may hold no shop, and then nothing is refreshed.
    PopupShop* shop = menu ? menu->Shop.Get() : popups->menuFallback.Shop.Get();
    if (shop) shop->ShowVip();
}
void IAPManager::ShowNoInternetNotice() {
    auto* popups = FindService<PopupController>();
    if (!popups) return;
    // The notice can stay open longer than the controller lives, so its close action checks a Ref
    // instead of keeping the raw pointer.
    Engine::Ref<PopupController> ref(popups);
    popups->ShowNotification(
        "noti_no_internet_title", {}, "noti_no_internet_message", {},
        [ref] {
            if (ref) ref->ReleaseStack();
        },
        false);
}

}  // namespace Panterra::Shop

ENGINE_COMPONENT(Panterra::Shop::IAPManager)
