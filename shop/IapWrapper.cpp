/*
 * Connects the store's listener calls to a single purchase event. The constructor hands the store
 * a relay, and OnInitialized then supplies the controller that purchases and price lookups need. A
 * delivered purchase passes from ProcessPurchase to Answer on the main thread, where its receipt
 * is checked before the handlers are asked. It is confirmed if a handler accepts it, else kept in
 * open_ until AnswerOpenAgain offers it once more.
 */
#include "shop/IapWrapper.h"

#include "engine/base/Log.h"
#include "engine/task/MainThread.h"
#include "foundation/core/FunctionHelper.h"
#include "platform/store/LocalStore.h"

namespace Marvento::Services::InAppPurchase {
namespace {
using namespace Platform::Store;
}

// The store keeps only a weak hold on this, so a replaced wrapper hears nothing more.
struct IapWrapper::Relay final : IStoreListener {
    // Set by the wrapper's constructor and nulled by its destructor, so each forwarding call has
    // to test it first.
    IapWrapper* owner = nullptr;
    void OnInitialized(std::shared_ptr<IStoreController> c, std::shared_ptr<IExtensionProvider> e) override {
        if (owner) owner->OnInitialized(std::move(c), std::move(e));
    }
    void OnInitializeFailed(InitializationFailureReason error) override {
        if (owner) owner->OnInitializeFailed(error);
    }
    PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) override {
        // With the wrapper gone nobody can grant the purchase, so Pending leaves it unconfirmed at
        // the store.
        return owner ? owner->ProcessPurchase(e) : PurchaseProcessingResult::Pending;
    }
    void OnPurchaseFailed(const Product& item, PurchaseFailureReason r) override {
        if (owner) owner->OnPurchaseFailed(item, r);
    }
};

IapWrapper::PurchaseEvent::Id IapWrapper::PurchaseEvent::Subscribe(PurchaseHandler handler) {
    // The counter is incremented before use, so the first id is 1 and 0 never names a
    // subscription.
    handlers_.emplace_back(++next_, std::move(handler));
    return next_;
}

void IapWrapper::PurchaseEvent::Unsubscribe(Id id) {
    std::erase_if(handlers_, [id](auto& h) { return h.first == id; });
}

bool IapWrapper::PurchaseEvent::Invoke(bool success, const std::string& productId, const std::string& transactionId) {
    bool granted = false;
    // Because the loop runs over the copy, a handler unsubscribed during this call is still called
    // in this round, and one added is first called in the next.
    auto handlers = handlers_;  // a handler may unsubscribe
    // Every handler runs even after one has granted; a single true is enough for the result.
    for (auto& [id, handler] : handlers)
        if (handler && handler(success, productId, transactionId)) granted = true;
    return granted;
}

IapWrapper::IapWrapper(const std::vector<Panterra::Shop::IAPData>& skus) : relay_(std::make_shared<Relay>()) {
    relay_->owner = this;
    ConfigurationBuilder builder;
    for (auto& row : skus) {
        auto type = Engine::EnumParse<ProductType>(row.productType);
        if (!type) {
            Engine::LogError("Billing configuration failed: the sku '" + row.sku + "' names no product type ('" +
                             row.productType + "'); the store is not initialised");
            // Leaves initializing_ false and _controller null, so each later purchase is reported
            // as failed at once.
            return;
        }
        builder.AddProduct(row.sku, *type);
    }
    // Set before the call, since an answer given inside Initialize clears it; setting it
    // afterwards would leave the wrapper initialising for good.
    initializing_ = true;
    LocalStore::Initialize(relay_, builder);
}

// A relay locked at this moment can outlive the wrapper, so its pointer is cleared as well as the
// ownership dropped.
IapWrapper::~IapWrapper() { relay_->owner = nullptr; }

void IapWrapper::OnInitialized(std::shared_ptr<IStoreController> storeController,
                               std::shared_ptr<IExtensionProvider> extensions) {
    _controller = std::move(storeController);
    extensions_ = std::move(extensions);
    _isInit = true;
    initializing_ = false;
    // Both raw pointers refer to objects reached through extensions_ and are valid only as long as
    // that is held.
    _transactionHistoryExtensions = &extensions_->TransactionHistory();
    _appleExtensions = &extensions_->Apple();
    // The weak capture keeps the listener from extending the relay's life or calling into a
    // destroyed wrapper.
    _appleExtensions->RegisterPurchaseDeferredListener([relay = std::weak_ptr<Relay>(relay_)](const Product& item) {
        if (auto r = relay.lock(); r && r->owner) r->owner->Deferred(item);
    });
}

void IapWrapper::OnInitializeFailed(InitializationFailureReason error) {
    FunctionHelper::ShowDebug("Billing failed to initialize!");
    _isInit = false;
    // Ends the initialising state on failure too, otherwise the purchase service would refuse to
    // start a new wrapper.
    initializing_ = false;
    switch (error) {
        case InitializationFailureReason::PurchasingUnavailable: FunctionHelper::ShowDebug("Billing disabled!"); break;
        case InitializationFailureReason::NoProductsAvailable:
            FunctionHelper::ShowDebug("No products available for purchase!");
            break;
        case InitializationFailureReason::AppNotKnown:
            FunctionHelper::ShowDebugColorRed("Is your App correctly uploaded on the relevant publisher console?");
            break;
    }
}

const Product* IapWrapper::Find(const std::string& id) const {
    return _controller ? _controller->products().WithID(id) : nullptr;
}

void IapWrapper::PurchaseProduct(const std::string& productId) {
    if (!_controller) {
        FunctionHelper::ShowDebugColorRed("Purchasing is not initialized");
        PurchaseActionCallback.Invoke(false, productId);
        return;
    }
    const Product* product = Find(productId);
    if (!product) {
        FunctionHelper::ShowDebugColorRed("No product has id " + productId);
        PurchaseActionCallback.Invoke(false, productId);
        return;
    }
    // Subscriptions are requested by id, other products by the product object; both outcomes come
    // back through the same listener.
    if (product->definition.type == ProductType::Subscription) {
        ChangeSubscription(productId);
        return;
    }
    _controller->InitiatePurchase(*product);
}

void IapWrapper::ChangeSubscription(const std::string& skuId) {
    if (_controller) _controller->InitiatePurchase(skuId);
}

PurchaseProcessingResult IapWrapper::ProcessPurchase(const PurchaseEventArgs& e) {
    // Always Pending: the purchase is confirmed once a grant ran for it (Answer), so one that nothing
    // granted comes again instead of being lost.
    Product product = e.purchasedProduct;
    if (Engine::MainThread::IsMainThread()) {
        Answer(std::move(product));
    } else {
        // The lambda owns a copy of the product because the event arguments may be gone when it
        // runs, and it checks the relay again in case the wrapper was destroyed meanwhile.
        Engine::MainThread::Post([relay = std::weak_ptr<Relay>(relay_), product]() {
            if (auto r = relay.lock(); r && r->owner) r->owner->Answer(product);
        });
    }
    return PurchaseProcessingResult::Pending;
}

void IapWrapper::Answer(Product product) {
    // A reference into product, so it must not be read after product is moved into open_.
    const std::string& id = product.definition.id;
    if (!LocalStore::ValidateReceipt(product.receipt, id)) {
        Engine::LogError("Purchase of " + id + " (" + product.transactionID +
                         ") carries a receipt that fails its check; nothing is granted");
        // The purchase is neither confirmed nor put in open_, so AnswerOpenAgain does not retry
        // it.
        PurchaseActionCallback.Invoke(false, id);
        return;
    }
    auto controller = _controller;  // a grant may start a new initialisation
    // Confirmed only once the grant and its transaction id are committed; otherwise it comes again.
    std::erase_if(open_, [&](const Product& p) { return p.transactionID == product.transactionID; });
    if (PurchaseActionCallback.Invoke(true, id, product.transactionID)) {
        if (controller) controller->ConfirmPendingPurchase(product);
    } else {
        // The erase above keeps one entry per transaction id: if T1 is delivered twice and refused
        // twice, open_ holds one T1, not two.
        open_.push_back(std::move(product));
    }
}

void IapWrapper::AnswerOpenAgain() {
    // Answer erases from and appends to open_, so the list is moved out before looping. A purchase
    // refused again lands in the new list and waits for the next call, which gives each one a
    // single try per call.
    auto open = std::move(open_);
    open_.clear();
    for (auto& product : open) Answer(std::move(product));
}

void IapWrapper::OnPurchaseFailed(const Product& item, PurchaseFailureReason r) {
    const std::string id = item.definition.id;
    FunctionHelper::ShowDebug("Purchase failed: " + id);
    FunctionHelper::ShowDebug(Engine::EnumName(r));
    // Null until OnInitialized has run, so a failure before that is reported without store
    // details.
    if (_transactionHistoryExtensions) {
        FunctionHelper::ShowDebug("Store specific error code: " +
                                  _transactionHistoryExtensions->GetLastStoreSpecificPurchaseErrorCode());
        if (auto d = _transactionHistoryExtensions->GetLastPurchaseFailureDescription())
            FunctionHelper::ShowDebug("Purchase failure description message: " + d->message);
    }
    // Sent with an empty transaction id; the handlers' result is ignored because a failure leaves
    // nothing to confirm.
    PurchaseActionCallback.Invoke(false, id);
}

// Raises no event: a deferred purchase counts as neither success nor failure, and the handlers
// hear of it only when the store delivers or fails it.
void IapWrapper::Deferred(const Product& item) {
    FunctionHelper::ShowDebug("Purchase deferred: " + item.definition.id);
}

void IapWrapper::RestorePurchaseApple() {
    if (!_controller || !_appleExtensions) return;
    const std::string platform = LocalStore::RuntimePlatform();
    if (platform == "iPhone" || platform == "macOS") {
        FunctionHelper::ShowDebug("RestorePurchases started ...");
        // The callback captures nothing, so it may run after this wrapper is gone. It only logs
        // and grants nothing itself.
        _appleExtensions->RestoreTransactions([](bool result) {
            FunctionHelper::ShowDebug(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                                      ". If no further messages, no purchases available to restore.");
        });
    } else {
        FunctionHelper::ShowDebug("RestorePurchases FAIL. Not supported on this platform. Current = " + platform);
    }
}

std::optional<std::string> IapWrapper::GetItemLocalPriceString(const std::string& id) const {
    if (const Product* p = Find(id)) return p->metadata.localizedPriceString;
    return std::nullopt;
}

std::optional<std::string> IapWrapper::GetItemLocalCurrency(const std::string& id) const {
    if (const Product* p = Find(id)) return p->metadata.isoCurrencyCode;
    return std::nullopt;
}

double IapWrapper::GetItemLocalPrice(const std::string& id) const {
    if (const Product* p = Find(id)) return p->metadata.localizedPrice;
    // An unknown price and a real price of 0 look the same here; the two text getters return none
    // instead.
    return 0;
}

std::optional<SubscriptionInfo> IapWrapper::GetSubscriptionInfo(const std::string& id) const {
    if (!_controller) return std::nullopt;
    // Only the controller is checked; an id the store does not list is left to the controller.
    return _controller->GetSubscriptionInfo(id);
}

}  // namespace Marvento::Services::InAppPurchase
