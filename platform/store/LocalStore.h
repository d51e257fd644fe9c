#pragma once
// The local store: sells the products of a catalogue file in the cloud folder ("<cloud>/store/catalogue.json",
// seeded from the shipped asset "store/catalogue" when missing; rows {id, type, priceText, currency, price,
// months}) and keeps every purchase in the data folder ("<data>/store/purchases.json"). Purchases the
// listener has not confirmed are delivered again at the next initialisation, and a request for a product
// that has one waiting gets that purchase again instead of a second charge. Each purchase carries a receipt
// signed with the store's key, which ValidateReceipt checks. Answers reach the one listener on the main
// loop, the frame after the call at the earliest, as the test controls say.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/ResponseControls.h"
#include "platform/store/StoreTypes.h"

namespace Platform::Store {

struct StoreSettings {
    std::filesystem::path catalogueFile;              // empty: <cloud folder>/store/catalogue.json
    std::filesystem::path purchasesFile;              // empty: <data folder>/store/purchases.json
    std::string platformName = "Android";             // what the device reports; restores run on "iPhone" and "macOS"
    std::string receiptKey = "panterra-local-store";  // signs and checks receipts
};

// How the next purchases end.
enum class PurchaseScript { Buy, Cancel, Fail, Defer };

struct StoreControls {
    // Delay, never answer; offline: initialisation and purchases fail as PurchasingUnavailable; failing:
    // purchases fail as Unknown with the text.
    Platform::Backend::ResponseControls response;
    std::optional<InitializationFailureReason> failInitialization;
    PurchaseScript next = PurchaseScript::Buy;
    bool forgeReceipts = false;  // receipts of new purchases fail the check
};

struct PurchaseRecord {
    std::string transactionId;
    std::string productId;
    std::int64_t purchaseTime = 0;  // UTC ticks
    bool confirmed = false;
    std::string receipt;
};

class LocalStore {
public:
    // Initialises the products of the configuration; the listener (held weakly, it replaces any earlier
    // one) hears OnInitialized or OnInitializeFailed. Products the catalogue does not list are left out.
    static void Initialize(std::weak_ptr<IStoreListener> listener, const ConfigurationBuilder& builder);

    static StoreSettings& Settings();
    static StoreControls& Controls();
    static std::filesystem::path CatalogueFile();
    static std::filesystem::path PurchasesFile();
    static std::string RuntimePlatform() { return Settings().platformName; }

    // True when the receipt was signed by this store for that product.
    static bool ValidateReceipt(const std::string& receipt, const std::string& productId);

    // Ends the deferred purchase waiting for approval: bought, or declined (a PaymentDeclined failure).
    static void ResolveDeferred(bool approved);
    // Every purchase kept, oldest first: each one is a charge.
    static std::vector<PurchaseRecord> Purchases();
};

}  // namespace Platform::Store
