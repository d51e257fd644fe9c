#pragma once
// The purchase service: sells the store products of the sku list and grants what was bought. It holds ONE
// pending request: every entry point builds a grant and hands it to PurchaseProduct, which waits (at most
// storeWaitSeconds of unscaled time) for the store, fills the slot and asks the store. The answer step runs
// the grant only for an answer about the requested product id, then clears the slot and saves. Each request
// is saved in the player document before the store is asked, and each grant is saved with its transaction
// id in one commit: a purchase is confirmed to the store only after that commit, one the store delivers
// again with its id recorded is confirmed without a second grant, and one that arrives with nothing waiting
// for it (paid before a restart) is granted from its product's saved request, else from the catalogue row that
// sells its product id. An answer that comes while no player is loaded stays open and is answered again once
// one is.
// Registered under its own type when it wakes and kept across scene loads.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/gamedata/StringData.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "foundation/sound/AudioStructSe.h"
#include "shop/DiamondEventType.h"
#include "shop/records/IAPData.h"

namespace Panterra::GameData {
struct StringIntSerialize;
}
namespace VeloraModule::Sound {
class SoundManager;
}
namespace Marvento::Services::InAppPurchase {
class IapWrapper;
}

namespace Panterra::Shop {

struct DiamondItemData;
struct BundleItemData;
struct TicketsItem;
class DiamondView;
class BundleView;

class IAPManager : public Engine::Component {
public:
    VeloraModule::DataStorage::StringData skuData;  // left empty: the asset "store/SkuData"
    // The sounds are kept as named: audioFaild plays when a purchase SUCCEEDS, audioSuccess when it fails.
    VeloraModule::Sound::AudioStructSe audioFaild;
    VeloraModule::Sound::AudioStructSe audioSuccess;
    float storeWaitSeconds = 15;  // a request made while the store is not ready gives up after this
    ENGINE_FIELDS(IAPManager, skuData, audioFaild, audioSuccess, storeWaitSeconds)

    using PurchaseCallback = std::function<void(bool success, const std::string& productId)>;
    using Boosters = std::vector<Panterra::GameData::StringIntSerialize>;

    std::vector<IAPData> SkuItem;  // the parsed sku list, by product index

    IAPManager();
    ~IAPManager() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Reads the sku list afresh and starts a new store wrapper; does nothing while the current wrapper's
    // initialisation is still under way. A replaced wrapper hears nothing more.
    void Initialized();
    bool IsInitialized() const;

    // Entry points. An index outside the sku list throws std::invalid_argument and makes no request.
    // Views are held weakly: a destroyed one still gets its purchase granted, the fly-in starts elsewhere.
    void PurchaseDiamond(const DiamondItemData& data, Engine::Ref<DiamondView> _view = nullptr,
                         std::function<void()> action = nullptr);
    void PurchaseBundle(const BundleItemData& data, Engine::Ref<BundleView> _view = nullptr);
    // `callback` runs after a success and after a failure alike.
    void PurchaseTickets(const TicketsItem& data, std::function<void()> callback);
    void PurchaseVip(const std::string& _idProduct, const std::string& costString, std::function<void()> callback);

    // The common request step: replaces any request still pending when its wait ends.
    void PurchaseProduct(const std::string& sku, PurchaseCallback pAction);
    // The common answer step. True when the purchase may be finished at the store: it was granted and the
    // grant and its transaction id were committed in one save, or its id is one the document records as
    // granted (then nothing is granted again). A purchase nothing waits for is granted from the request
    // saved for its product; with none, or when the save fails, it stays open and comes again.
    bool PurchaseActionCallback(bool isSuccess, const std::string& sku, const std::string& transactionId);
    // The same for an answer without a transaction id (nothing recorded).
    bool PurchaseActionCallback(bool isSuccess, const std::string& sku);

    std::optional<std::string> GetItemLocalPriceString(const std::string& sku) const;
    std::optional<std::string> GetItemLocalCurrency(const std::string& id) const;
    double GetItemLocalPrice(const std::string& id) const;
    void RestorePurchase();

    // The VIP question: true while the store reports an unexpired subscription of a sku row of the
    // subscription type (false while the store is not ready).
    bool IsVipSubscriptionActive() const;

    // The product id the pending request waits for; none when the slot is empty.
    const std::optional<std::string>& PendingProductId() const { return pendingSku_; }
    Marvento::Services::InAppPurchase::IapWrapper* Wrapper() const { return _iapWrapper.get(); }

    // The product sold during a sale event of that kind: the plain id with "com.panterra.pot_diamond" read
    // as "com.panterra.3000diamond" and ".50" (half price) or ".200" (double value) after it; the plain id
    // when no event runs.
    static std::string EventProductId(const std::string& plainSku, DiamondEventType kind);
    // Diamond icons of a pack of that amount; `otherwise` for an amount outside the table.
    static int DiamondIcons(int amount, int otherwise);
    // A catalogue price text with every "$" removed, read as a number; 0 (logged) when it is none.
    static float Revenue(const std::string& priceText);

protected:
    // Steps that reach classes built later. An empty origin is the popup controller. Each logs only for now.
    virtual void GrantInfiniteLives(int minutes);
    virtual void CollectDiamond(Engine::Ref<Engine::GameObject> origin, int addAmount, int icons);
    virtual void CollectBooster(Engine::Ref<Engine::GameObject> origin, const Boosters& boosters, bool add);
    virtual void MenuCollectDiamond(Engine::Ref<Engine::GameObject> origin, int addAmount, int icons);
    virtual void MenuCollectBooster(Engine::Ref<Engine::GameObject> origin, const Boosters& boosters, bool add);
    virtual void MenuCollectTicket(Engine::Ref<Engine::GameObject> origin, int addAmount, int icons);
    virtual void HideLoadingLock();
    virtual void CheckVip();
    virtual void ShowVipInShop();
    virtual void ShowNoInternetNotice();

private:
    Engine::Task<> WaitForStore(std::string sku, PurchaseCallback pAction);
    // What each entry point grants; also built again from a saved request.
    // Without a fly-in, a grant credits silently (a purchase granted at a later start).
    PurchaseCallback DiamondGrant(const DiamondItemData& data, Engine::Ref<DiamondView> view,
                                  std::function<void()> action, bool flyIn = true);
    PurchaseCallback BundleGrant(const BundleItemData& data, Engine::Ref<BundleView> view, const std::string& id,
                                 bool flyIn = true);
    PurchaseCallback TicketsGrant(const TicketsItem& data, const std::string& id, std::function<void()> callback);
    PurchaseCallback GrantFromRequest(const std::string& sku);
    // The catalogue row (diamond packs, with their event ids, then bundles, then subscription plans) that
    // sells the product; none when no row does.
    PurchaseCallback GrantFromCatalogue(const std::string& sku);
    // Saves what a request for the product grants, before the store is asked.
    void RememberRequest(const std::string& sku, const char* kind, const std::string& recordJson);
    const IAPData& SkuAt(int index) const;
    void PlayAudio(const VeloraModule::Sound::AudioStructSe& audio);
    void TrackRevenue(const std::string& sku);
    static void SaveCurrentPlayer();

    std::unique_ptr<Marvento::Services::InAppPurchase::IapWrapper> _iapWrapper;
    // The wrapper replaced last: kept until the next replacement, since it may be answering right now.
    std::unique_ptr<Marvento::Services::InAppPurchase::IapWrapper> retiredWrapper_;
    std::uint64_t subscription_ = 0;
    PurchaseCallback _purchaseCallback;
    std::optional<std::string> pendingSku_;
    Engine::Ref<VeloraModule::Sound::SoundManager> _sound;
    const void* answeredPlayer_ = nullptr;  // the player current when the open answers were last retried
};

}  // namespace Panterra::Shop
