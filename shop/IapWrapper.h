#pragma once
// The store wrapper of the purchase service: configures the store from the sku list and initialises it,
// places purchases by product id, answers price questions, and turns every store outcome into one event
// carrying a success flag and the product id. A purchase the store delivers is confirmed to the store only
// when a handler of that event says it granted it; otherwise it stays open and the store delivers it again.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/StoreTypes.h"
#include "shop/records/IAPData.h"

namespace Marvento::Services::InAppPurchase {

class IapWrapper {
public:
    // A handler answers true when the purchase of that outcome was granted and saved (now or before: its
    // transaction id, "" for a failure, tells which), so the store may finish it.
    using PurchaseHandler =
        std::function<bool(bool success, const std::string& productId, const std::string& transactionId)>;

    // Raised once for every purchase outcome, on the main loop.
    class PurchaseEvent {
    public:
        using Id = std::uint64_t;
        Id Subscribe(PurchaseHandler handler);
        void Unsubscribe(Id id);
        std::size_t Count() const { return handlers_.size(); }
        // True when a handler granted it.
        bool Invoke(bool success, const std::string& productId, const std::string& transactionId = {});

    private:
        std::vector<std::pair<Id, PurchaseHandler>> handlers_;
        Id next_ = 0;
    };
    PurchaseEvent PurchaseActionCallback;

    // Builds the store configuration (one product per row, in order, its type parsed by name) and starts the
    // store's initialisation. A row whose type names no store product type fails the configuration: logged,
    // and the store is not initialised.
    explicit IapWrapper(const std::vector<Panterra::Shop::IAPData>& skus);
    ~IapWrapper();
    IapWrapper(const IapWrapper&) = delete;
    IapWrapper& operator=(const IapWrapper&) = delete;

    bool IsInitialized() const { return _isInit; }
    // The store's initialisation was asked for and has not answered yet.
    bool IsInitializing() const { return initializing_; }

    // Without a store controller, or for an id the store does not list, the failure is raised at once.
    void PurchaseProduct(const std::string& productId);
    void ChangeSubscription(const std::string& skuId);
    // Answers again every delivered purchase no handler granted yet (the player it belongs to was not loaded,
    // or its save failed); each that is granted now is confirmed.
    void AnswerOpenAgain();
    std::size_t OpenCount() const { return open_.size(); }
    void RestorePurchaseApple();

    // None (0) while the store is not ready or does not list the id.
    std::optional<std::string> GetItemLocalPriceString(const std::string& id) const;
    std::optional<std::string> GetItemLocalCurrency(const std::string& id) const;
    double GetItemLocalPrice(const std::string& id) const;
    // The store's state of a subscription product; none while the store is not ready.
    std::optional<Platform::Store::SubscriptionInfo> GetSubscriptionInfo(const std::string& id) const;

    // The store's listener.
    void OnInitialized(std::shared_ptr<Platform::Store::IStoreController> storeController,
                       std::shared_ptr<Platform::Store::IExtensionProvider> extensions);
    void OnInitializeFailed(Platform::Store::InitializationFailureReason error);
    Platform::Store::PurchaseProcessingResult ProcessPurchase(const Platform::Store::PurchaseEventArgs& e);
    void OnPurchaseFailed(const Platform::Store::Product& item, Platform::Store::PurchaseFailureReason r);
    void Deferred(const Platform::Store::Product& item);

private:
    struct Relay;
    void Answer(Platform::Store::Product product);
    const Platform::Store::Product* Find(const std::string& id) const;

    std::shared_ptr<Relay> relay_;  // what the store holds (weakly); cut off when this wrapper goes
    std::shared_ptr<Platform::Store::IStoreController> _controller;
    std::shared_ptr<Platform::Store::IExtensionProvider> extensions_;
    Platform::Store::ITransactionHistoryExtensions* _transactionHistoryExtensions = nullptr;
    Platform::Store::IAppleExtensions* _appleExtensions = nullptr;
    bool _isInit = false;
    bool initializing_ = false;
    std::vector<Platform::Store::Product> open_;  // delivered, valid, not granted yet
};

}  // namespace Marvento::Services::InAppPurchase
