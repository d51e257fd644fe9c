#pragma once
// The store's side of in-app purchases as the game sees it: the configuration it asks for, the products it
// gets back, the listener the store answers, the controller that buys, and the two extensions (transaction
// history; restore and deferred purchases). The local implementation is LocalStore.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Enum.h"

namespace Platform::Store {

ENGINE_ENUM(ProductType, int, (Consumable, 0), (NonConsumable, 1), (Subscription, 2))

ENGINE_ENUM(InitializationFailureReason, int, (PurchasingUnavailable, 0), (NoProductsAvailable, 1), (AppNotKnown, 2))

ENGINE_ENUM(PurchaseFailureReason, int, (PurchasingUnavailable, 0), (ExistingPurchasePending, 1),
            (ProductUnavailable, 2), (SignatureInvalid, 3), (UserCancelled, 4), (PaymentDeclined, 5),
            (DuplicateTransaction, 6), (Unknown, 7))

// What the listener answers to a delivered purchase: Complete lets the store finish it now; Pending keeps it
// open until ConfirmPendingPurchase, and the store delivers it again at the next initialisation.
enum class PurchaseProcessingResult { Complete, Pending };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
    std::string localizedPriceString;  // "$4.99"
    std::string isoCurrencyCode;       // "USD"
    double localizedPrice = 0;         // 4.99
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = true;
    // Of the purchase being delivered; empty otherwise.
    std::string transactionID;
    std::string receipt;
    bool hasReceipt() const { return !receipt.empty(); }
};

class ConfigurationBuilder {
public:
    void AddProduct(std::string id, ProductType type) { products_.push_back({std::move(id), type}); }
    const std::vector<ProductDefinition>& Products() const { return products_; }

private:
    std::vector<ProductDefinition> products_;
};

struct PurchaseEventArgs {
    const Product& purchasedProduct;
};

struct PurchaseFailureDescription {
    std::string productId;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string message;
};

// A subscription's state as the store reports it (UTC ticks).
struct SubscriptionInfo {
    std::string productId;
    std::int64_t purchaseDate = 0;
    std::int64_t expireDate = 0;
    bool isSubscribed = false;
    bool isExpired = false;
};

class ProductCollection {
public:
    // nullptr when the store lists no product with that id.
    virtual const Product* WithID(const std::string& id) const = 0;
    virtual std::vector<const Product*> all() const = 0;
    virtual ~ProductCollection() = default;
};

class IStoreController {
public:
    virtual const ProductCollection& products() const = 0;
    // The outcome reaches the listener (ProcessPurchase or OnPurchaseFailed), never inside this call.
    virtual void InitiatePurchase(const Product& product) = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Finishes a purchase that the listener answered Pending; the product carries its transaction id.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
    // The latest purchase of a subscription product; none when it was never bought.
    virtual std::optional<SubscriptionInfo> GetSubscriptionInfo(const std::string& productId) const = 0;
    virtual ~IStoreController() = default;
};

class ITransactionHistoryExtensions {
public:
    // The store's own code of the last failed purchase ("None" before any).
    virtual std::string GetLastStoreSpecificPurchaseErrorCode() const = 0;
    virtual std::optional<PurchaseFailureDescription> GetLastPurchaseFailureDescription() const = 0;
    virtual ~ITransactionHistoryExtensions() = default;
};

class IAppleExtensions {
public:
    // Restored purchases arrive through ProcessPurchase; then `done` tells whether the restore went through.
    virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
    virtual void RegisterPurchaseDeferredListener(std::function<void(const Product&)> listener) = 0;
    virtual ~IAppleExtensions() = default;
};

class IExtensionProvider {
public:
    virtual ITransactionHistoryExtensions& TransactionHistory() = 0;
    virtual IAppleExtensions& Apple() = 0;
    virtual ~IExtensionProvider() = default;
};

// The one listener of the store. Every call comes on the main loop.
class IStoreListener {
public:
    virtual void OnInitialized(std::shared_ptr<IStoreController> controller,
                               std::shared_ptr<IExtensionProvider> extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason error) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
    virtual ~IStoreListener() = default;
};

}  // namespace Platform::Store
