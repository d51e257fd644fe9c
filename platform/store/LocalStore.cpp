/*
 * Plays a purchasing store from local files: it sells the products of a JSON catalogue, keeps a
 * JSON list of purchases and signs receipts that ValidateReceipt can recompute. All of it shares
 * the one State behind S(). Initialize raises the session number, and its queued answer builds the
 * Controller, hands it to the listener and delivers unconfirmed purchases again. A purchase passes
 * from InitiatePurchase to Charge, which records and saves it, then through a main-loop answer to
 * Deliver, and ends in ConfirmPendingPurchase. Refusals go through Fail, which also answers on the
 * main loop.
 */
#include "platform/store/LocalStore.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/assets/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Application.h"
#include "platform/WholeNumber.h"
#include "platform/backend/BackendServices.h"
#include "platform/backend/MainLoopAnswers.h"

namespace Platform::Store {
namespace {
using Engine::Json;
using Platform::Backend::AnswerOnMainLoop;
using Platform::Backend::ResponseControls;

struct CatalogueRow {
    ProductType type = ProductType::Consumable;
    ProductMetadata metadata;
    // Length of one subscription period, from which GetSubscriptionInfo works out the expiry; a
    // row that does not give it counts as one month.
    int months = 1;
};

// Declared ahead because State owns a Controller, while the Controller's methods in turn reach
// into State through S().
class Controller;

// Everything the store remembers between calls. The reset hook below replaces it as a whole, so a
// new field needs a default that is right for a fresh start.
struct State {
    StoreSettings settings;
    StoreControls controls;
    // Weak, so the store does not keep the listener alive; each use locks it first and delivers
    // nothing when it is gone.
    std::weak_ptr<IStoreListener> listener;
    // Raised by each Initialize. Queued answers that captured an older number can tell that they
    // are out of date.
    int session = 0;
    std::shared_ptr<Controller> controller;
    std::vector<PurchaseRecord> purchases;
    // Set at the first load. From then on the list in memory is what counts, and SavePurchases
    // writes it out whole.
    bool purchasesLoaded = false;
    std::string lastErrorCode = "None";
    std::optional<PurchaseFailureDescription> lastFailure;
    std::function<void(const Product&)> deferredListener;
    std::optional<std::string> deferred;  // product id of the purchase waiting for approval
    // A deferred purchase sets this as well as `deferred`, and it stays set after ResolveDeferred
    // until that outcome's own answer runs.
    std::optional<std::string> inFlight;  // product id of the purchase not answered yet
};
State& S() {
    // Built at the first call, so it exists whatever the order in which static objects of other
    // files are constructed.
    static State s;
    return s;
}
// g++ 12 at -O3 takes the moved-from strings for uninitialised (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
Engine::StaticReset reset{[] { S() = State{}; }};
#pragma GCC diagnostic pop

// Answers keep the delay and silence of the controls; what they say is decided when the call is made.
ResponseControls Timing() {
    ResponseControls t = S().controls.response;
    // Cleared in the copy only, the test's controls stay as they were. The callers have already
    // chosen their outcome and their lambdas ignore the string argument, so only the timing
    // matters here.
    t.offline = t.failing = false;
    return t;
}

// ---- files ----

std::optional<std::map<std::string, CatalogueRow>> LoadCatalogue() {
    // An empty result means the catalogue as a whole could not be used; a map without rows is
    // still a successful read.
    auto file = LocalStore::CatalogueFile();
    auto text = Engine::Assets::ReadFile(file);
    if (!text) {
        text = Engine::Assets::ReadText("store/catalogue");
        if (!text) {
            Engine::LogError("store: no catalogue at " + file.string() + " and no shipped catalogue");
            return std::nullopt;
        }
        // The shipped text is copied out so that later starts read the file. A failed write is
        // only logged, since the text in hand still serves this call.
        if (!Engine::Assets::WriteFileAtomic(file, *text)) Engine::LogError("store: cannot write " + file.string());
    }
    std::map<std::string, CatalogueRow> rows;
    try {
        Json j = Engine::ParseJson(*text, file.string());
        if (!j.is_array()) throw std::runtime_error("the catalogue is no JSON array");
        for (auto& r : j) {
            auto id = r.value("id", std::string());
            auto type = Engine::EnumParse<ProductType>(r.value("type", std::string()));
            // A row with a bad id or type costs only itself. An exception thrown while reading a
            // field goes to the catch below instead and refuses the whole catalogue.
            if (id.empty() || !type) {
                Engine::LogError("store: catalogue row without a valid id or type: " + Engine::JsonText(r));
                continue;
            }
            CatalogueRow row;
            row.type = *type;
            row.metadata.localizedPriceString = r.value("priceText", std::string());
            row.metadata.isoCurrencyCode = r.value("currency", std::string());
            row.metadata.localizedPrice = r.value("price", 0.0);
            row.months = r.value("months", 1);
            // A later row with the same id replaces the earlier one.
            rows[id] = row;
        }
    } catch (const std::exception& e) {
        Engine::LogError("store: catalogue " + file.string() + " cannot be read: " + e.what());
        return std::nullopt;
    }
    return rows;
}

void LoadPurchases() {
    auto& s = S();
    if (s.purchasesLoaded) return;
    // Set before the file is read, so a missing or damaged file is not tried again at each call;
    // the list then simply starts empty.
    s.purchasesLoaded = true;
    auto file = LocalStore::PurchasesFile();
    auto text = Engine::Assets::ReadFile(file);
    if (!text) return;
    Json doc;
    try {
        doc = Engine::ParseJson(*text, file.string());
        if (!doc.is_object() || !doc.contains("purchases") || !doc["purchases"].is_array())
            throw std::runtime_error("it holds no \"purchases\" list");
    } catch (const std::exception& e) {
        // Kept aside, never over an earlier copy: whoever looks into it later still finds the purchases.
        Engine::Files::SetAside(file, std::string("is no readable purchases file (") + e.what() + ")");
        return;
    }
    // Each row on its own: a damaged one is dropped, the unconfirmed purchases around it are kept.
    int dropped = 0;
    std::string firstWhy;
    for (auto& r : doc["purchases"]) {
        // All fields are read before the record is pushed, so a row that throws halfway leaves
        // nothing behind. The receipt may be missing, the other four fields may not.
        try {
            PurchaseRecord p;
            p.transactionId = r.at("transactionId").get<std::string>();
            p.productId = r.at("productId").get<std::string>();
            p.purchaseTime = WholeNumber(r.at("purchaseTime"), 0, Engine::MaxTicks, "\"purchaseTime\"");
            p.confirmed = r.at("confirmed").get<bool>();
            p.receipt = r.value("receipt", std::string());
            if (p.transactionId.empty() || p.productId.empty()) throw std::runtime_error("an empty id");
            s.purchases.push_back(std::move(p));
        } catch (const std::exception& e) {
            // Only the first reason is kept for the message; the remaining bad rows are just
            // counted.
            if (dropped++ == 0) firstWhy = e.what();
        }
    }
    if (dropped > 0)
        Engine::Files::SetAside(
            file, std::to_string(dropped) + " of its purchases cannot be read (" + firstWhy + "); the others are kept");
}

// Writes the full list each time, not just the changed record. A failed write is logged and the
// change then lives on in memory only.
void SavePurchases() {
    Json list = Json::array();
    for (auto& p : S().purchases)
        list.push_back({{"transactionId", p.transactionId},
                        {"productId", p.productId},
                        {"purchaseTime", p.purchaseTime},
                        {"confirmed", p.confirmed},
                        {"receipt", p.receipt}});
    auto file = LocalStore::PurchasesFile();
    if (!Engine::Assets::WriteFileAtomic(file, Engine::JsonText(Json{{"purchases", list}}, 1)))
        Engine::LogError("store: cannot write " + file.string());
}

// ---- receipts ----

std::string Sign(const std::string& transactionId, const std::string& productId, std::int64_t time) {
    const std::string& key = S().settings.receiptKey;
    // The signed text is the three values joined by bars, for example "LS-000001|coins|500" for a
    // time of 500. Receipt and ValidateReceipt both depend on this exact form, so changing it
    // invalidates the receipts already stored.
    std::string data = transactionId + "|" + productId + "|" + std::to_string(time);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
         data.size(), out, &len);
    std::string hex;
    // Two lower-case digits per byte, so the byte 10 becomes "0a" and the 32 bytes of a SHA-256
    // HMAC give 64 characters.
    for (unsigned int i = 0; i < len; ++i) hex += fmt::format("{:02x}", out[i]);
    return hex;
}

// The record's id, product and time must be filled in beforehand, as they are both written and
// signed. A forged signature has the same 64 characters as a real one, so it gets past the length
// test in ValidateReceipt and is turned down by the comparison itself.
std::string Receipt(const PurchaseRecord& p, bool forged) {
    std::string signature = forged ? std::string(64, '0') : Sign(p.transactionId, p.productId, p.purchaseTime);
    return Engine::JsonText(Json{{"Store", "LocalStore"},
                                 {"TransactionID", p.transactionId},
                                 {"ProductId", p.productId},
                                 {"PurchaseTime", p.purchaseTime},
                                 {"Signature", signature}});
}

// ---- the controller and its extensions ----

class Products final : public ProductCollection {
public:
    // WithID and all() hand out pointers into this vector, so it must not grow once they are in
    // use. Initialize fills it completely before moving it into the Controller.
    std::vector<Product> list;
    std::map<std::string, int> months;
    const Product* WithID(const std::string& id) const override {
        for (auto& p : list)
            if (p.definition.id == id) return &p;
        return nullptr;
    }
    std::vector<const Product*> all() const override {
        std::vector<const Product*> out;
        for (auto& p : list) out.push_back(&p);
        return out;
    }
    // Lets Deliver write the transaction id and receipt into the stored product. The cast is sound
    // because the method is not const and the list holds plain, non-const products.
    Product* Mutable(const std::string& id) { return const_cast<Product*>(WithID(id)); }
};

void Deliver(const PurchaseRecord& record);
void Fail(const std::string& productId, PurchaseFailureReason reason, const char* code, const char* message);
PurchaseRecord& Charge(const std::string& productId);

// One object serves as the controller and as all of its extensions, which is why Initialize passes
// the same pointer twice. It carries the session it was made for, and its actions check Live()
// first, so a game holding on to an old controller cannot change the current store.
class Controller final : public IStoreController,
                         public IExtensionProvider,
                         public ITransactionHistoryExtensions,
                         public IAppleExtensions {
public:
    Controller(int session, Products products) : session_(session), products_(std::move(products)) {}

    // A controller of an earlier initialisation (or of an earlier test world) does nothing.
    bool Live() const { return S().session == session_ && S().controller.get() == this; }
    Products& Owned() { return products_; }

    const ProductCollection& products() const override { return products_; }
    void InitiatePurchase(const Product& product) override { InitiatePurchase(product.definition.id); }
    void InitiatePurchase(const std::string& id) override {
        if (!Live()) {
            Engine::LogError("store: a purchase through a controller that is no longer current");
            return;
        }
        auto& s = S();
        if (!products_.WithID(id))
            return Fail(id, PurchaseFailureReason::ProductUnavailable, "ITEM_UNAVAILABLE", "The product is not sold");
        // While inFlight is set, a further request is answered with a failure before any purchase
        // is looked up or charged.
        if (s.inFlight)
            return Fail(id, PurchaseFailureReason::ExistingPurchasePending, "DEVELOPER_ERROR",
                        "Another purchase is under way");
        LoadPurchases();
        // Comes before the offline, failing and scripted outcomes, so an unfinished purchase is
        // delivered again whatever the controls say.
        for (auto& p : s.purchases) {
            if (p.productId == id && !p.confirmed) {  // bought and never finished: no second charge
                s.inFlight = id;
                // Copied because the answer runs later, and the list may have grown and moved its
                // records by then.
                PurchaseRecord waiting = p;
                AnswerOnMainLoop(Timing(), [waiting](const std::string*) {
                    S().inFlight.reset();
                    Deliver(waiting);
                });
                return;
            }
        }
        auto& c = s.controls;
        if (c.response.offline)
            return Fail(id, PurchaseFailureReason::PurchasingUnavailable, "SERVICE_UNAVAILABLE",
                        "The store cannot be reached");
        if (c.response.failing) return Fail(id, PurchaseFailureReason::Unknown, "ERROR", c.response.failError.c_str());
        // Nothing here resets the script, so it holds for later purchases until the controls are
        // changed.
        switch (c.next) {
            case PurchaseScript::Cancel:
                return Fail(id, PurchaseFailureReason::UserCancelled, "USER_CANCELED",
                            "The player cancelled the purchase");
            case PurchaseScript::Fail:
                return Fail(id, PurchaseFailureReason::PaymentDeclined, "ERROR", "The payment was declined");
            case PurchaseScript::Defer:
                // Nothing is charged yet. The purchase waits under both fields until
                // ResolveDeferred decides it, and the answer below only tells the deferred
                // listener, if one is registered, that it is waiting.
                s.inFlight = id;
                s.deferred = id;
                AnswerOnMainLoop(Timing(), [id, session = session_](const std::string*) {
                    auto& st = S();
                    if (st.session != session || !st.controller || !st.deferredListener) return;
                    if (auto* p = st.controller->Owned().WithID(id)) st.deferredListener(*p);
                });
                return;
            case PurchaseScript::Buy: {
                s.inFlight = id;
                // Charged and written before the answer is queued, so the record does not depend
                // on that answer arriving; an unconfirmed one is delivered again by the next
                // successful Initialize.
                PurchaseRecord bought = Charge(id);
                AnswerOnMainLoop(Timing(), [bought](const std::string*) {
                    // Cleared before delivery, so the listener can start another purchase from
                    // inside ProcessPurchase.
                    S().inFlight.reset();
                    Deliver(bought);
                });
                return;
            }
        }
    }
    void ConfirmPendingPurchase(const Product& product) override {
        if (!Live()) return;
        for (auto& p : S().purchases) {
            // Matched by the transaction id that Deliver wrote into the product. An unknown id or
            // a purchase already confirmed changes nothing and writes no file.
            if (p.transactionId == product.transactionID && !p.confirmed) {
                p.confirmed = true;
                SavePurchases();
                return;
            }
        }
    }
    // Gives nothing for a controller that is not current, an unknown product, one that is no
    // subscription, or one never bought. Confirmed and unconfirmed purchases count alike.
    std::optional<SubscriptionInfo> GetSubscriptionInfo(const std::string& id) const override {
        const Product* product = products_.WithID(id);
        if (!Live() || !product || product->definition.type != ProductType::Subscription) return std::nullopt;
        LoadPurchases();
        const PurchaseRecord* last = nullptr;
        // Picks the latest purchase; with equal times the >= lets the one further down the list
        // win.
        for (auto& p : S().purchases)
            if (p.productId == id && (!last || p.purchaseTime >= last->purchaseTime)) last = &p;
        if (!last) return std::nullopt;
        SubscriptionInfo info;
        info.productId = id;
        info.purchaseDate = last->purchaseTime;
        auto m = products_.months.find(id);
        // Counted in calendar months from the last purchase: with months at 3, one bought on 10
        // January runs out on 10 April at the same time of day. Periods of earlier purchases are
        // not added on.
        info.expireDate =
            Engine::DateTime(last->purchaseTime).AddMonths(m == products_.months.end() ? 1 : m->second).Ticks();
        // The expiry tick itself already counts as expired.
        info.isExpired = Engine::Clock::UtcNowTicks() >= info.expireDate;
        info.isSubscribed = !info.isExpired;
        return info;
    }

    ITransactionHistoryExtensions& TransactionHistory() override { return *this; }
    IAppleExtensions& Apple() override { return *this; }

    std::string GetLastStoreSpecificPurchaseErrorCode() const override { return S().lastErrorCode; }
    std::optional<PurchaseFailureDescription> GetLastPurchaseFailureDescription() const override {
        return S().lastFailure;
    }

    void RestoreTransactions(std::function<void(bool)> done) override {
        if (!Live()) return;
        // Taken at the time of the call, so switching the controls before the answer runs does not
        // change its outcome.
        bool offline = S().controls.response.offline;
        AnswerOnMainLoop(Timing(), [done = std::move(done), offline, session = session_](const std::string*) {
            auto& st = S();
            if (st.session != session || !st.controller) return;
            if (!offline) {
                LoadPurchases();
                // Works on a copy, because Deliver runs the game's listener, which may buy
                // something and so grow the list during the loop.
                auto purchases = st.purchases;
                for (auto& p : purchases) {
                    const Product* product = st.controller->Owned().WithID(p.productId);
                    // Only finished purchases of lasting products are restored; consumables are
                    // used up, and unfinished ones come back through Initialize or a new
                    // InitiatePurchase.
                    if (p.confirmed && product && product->definition.type != ProductType::Consumable) Deliver(p);
                }
            }
            // Reports true when the store was reachable, even if there was nothing to restore. If
            // the store was initialised again in the meantime, `done` is not called at all.
            if (done) done(!offline);
        });
    }
    void RegisterPurchaseDeferredListener(std::function<void(const Product&)> listener) override {
        if (Live()) S().deferredListener = std::move(listener);
    }

private:
    int session_;
    Products products_;
};

// Records a purchase without telling the listener. The reference points into the purchase list and
// holds only until that list changes, so the callers copy the record before queuing their answer.
PurchaseRecord& Charge(const std::string& productId) {
    auto& s = S();
    LoadPurchases();
    PurchaseRecord p;
    p.transactionId = fmt::format("LS-{:06}", s.purchases.size() + 1);
    p.productId = productId;
    p.purchaseTime = Engine::Clock::UtcNowTicks();
    // Must follow the three fields above, since the receipt repeats and signs them.
    p.receipt = Receipt(p, s.controls.forgeReceipts);
    s.purchases.push_back(p);
    SavePurchases();
    return s.purchases.back();
}

// Hands a purchase to the listener; Complete finishes it at once.
void Deliver(const PurchaseRecord& record) {
    auto& s = S();
    auto listener = s.listener.lock();
    // Without a listener or controller, or for a product not on sale in this session, the record
    // is left untouched, so an unconfirmed one can be delivered later.
    if (!listener || !s.controller) return;
    Product* product = s.controller->Owned().Mutable(record.productId);
    if (!product) return;
    // The product in the collection itself is updated, so the game sees the newest transaction
    // there and ConfirmPendingPurchase can find the record by its id.
    product->transactionID = record.transactionId;
    product->receipt = record.receipt;
    auto controller = s.controller;  // the listener may initialise again inside
    // With any other result the purchase stays open until the game calls ConfirmPendingPurchase
    // itself.
    if (listener->ProcessPurchase(PurchaseEventArgs{*product}) == PurchaseProcessingResult::Complete)
        controller->ConfirmPendingPurchase(*product);
}

void Fail(const std::string& productId, PurchaseFailureReason reason, const char* code, const char* message) {
    // Copied at once, because the caller may pass text from the controls that changes before the
    // answer runs. `code` is kept as a bare pointer, so it must be a string literal or live
    // equally long.
    std::string text = message;
    int session = S().session;
    AnswerOnMainLoop(Timing(), [=](const std::string*) {
        auto& s = S();
        if (s.session != session) return;
        if (s.inFlight == productId) s.inFlight.reset();
        // The last error is recorded before the listener is looked up, so it can be queried even
        // when nobody was there to be told.
        s.lastErrorCode = code;
        s.lastFailure = PurchaseFailureDescription{productId, reason, text};
        auto listener = s.listener.lock();
        if (!listener) return;
        // Covers an id that the collection does not hold, or no controller at all: the listener
        // still gets a product that names what was asked for.
        Product unknown;
        unknown.definition.id = productId;
        unknown.availableToPurchase = false;
        const Product* product = s.controller ? s.controller->Owned().WithID(productId) : nullptr;
        listener->OnPurchaseFailed(product ? *product : unknown, reason);
    });
}
}  // namespace

StoreSettings& LocalStore::Settings() { return S().settings; }
StoreControls& LocalStore::Controls() { return S().controls; }

// Defaults to the cloud folder of the local backend, whereas purchases default to the data folder
// of this application.
std::filesystem::path LocalStore::CatalogueFile() {
    if (!Settings().catalogueFile.empty()) return Settings().catalogueFile;
    return Platform::Backend::Settings().Resolved().cloudDir / "store" / "catalogue.json";
}
// The path is worked out at each call, but the list is loaded only once. A changed setting must
// therefore be in place before the first load, or the old list is written to the new place.
std::filesystem::path LocalStore::PurchasesFile() {
    if (!Settings().purchasesFile.empty()) return Settings().purchasesFile;
    return std::filesystem::path(Engine::Application::persistentDataPath()) / "store" / "purchases.json";
}

void LocalStore::Initialize(std::weak_ptr<IStoreListener> listener, const ConfigurationBuilder& builder) {
    auto& s = S();
    s.listener = std::move(listener);
    int session = ++s.session;
    // Dropped now and not in the answer, so earlier controllers stop being Live at once.
    s.controller.reset();
    s.inFlight.reset();
    s.deferred.reset();
    s.deferredListener = nullptr;
    // The offline state and scripted failure are fixed at the call, while the catalogue is read
    // only when the answer runs.
    const bool offline = s.controls.response.offline;
    const auto scripted = s.controls.failInitialization;
    auto wanted = builder.Products();
    AnswerOnMainLoop(Timing(), [=](const std::string*) {
        auto& st = S();
        if (st.session != session) return;  // initialised again since
        auto l = st.listener.lock();
        if (!l) return;
        if (offline) return l->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
        if (scripted) return l->OnInitializeFailed(*scripted);
        auto catalogue = LoadCatalogue();
        if (!catalogue) return l->OnInitializeFailed(InitializationFailureReason::AppNotKnown);
        Products products;
        for (auto& def : wanted) {
            auto row = catalogue->find(def.id);
            // Products missing from the catalogue are left out without a message, and of a
            // repeated id only the first definition counts.
            if (row == catalogue->end() || products.WithID(def.id)) continue;
            Product p;
            // The product type comes from the builder's definition; the catalogue row adds the
            // metadata and the months.
            p.definition = def;
            p.metadata = row->second.metadata;
            products.list.push_back(p);
            products.months[def.id] = row->second.months;
        }
        if (products.list.empty()) return l->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
        st.controller = std::make_shared<Controller>(session, std::move(products));
        // Held locally, so the controller outlives the callback even if the listener initialises
        // again inside it.
        auto controller = st.controller;
        l->OnInitialized(controller, controller);
        // What was bought and never finished comes again.
        LoadPurchases();
        // A copy again, as the listener may add purchases while it is being served. The session
        // test in the loop stops it once the listener has initialised anew; that newer run then
        // delivers what is still open.
        auto purchases = st.purchases;
        for (auto& p : purchases)
            if (!p.confirmed && st.session == session) Deliver(p);
    });
}

// Judges the receipt by its content and the current receipt key alone, without consulting the
// purchase list. One signed under a different key is therefore turned down.
bool LocalStore::ValidateReceipt(const std::string& receipt, const std::string& productId) {
    try {
        Json j = Engine::ParseJson(receipt, "receipt");
        if (j.at("Store").get<std::string>() != "LocalStore" || j.at("ProductId").get<std::string>() != productId)
            return false;
        // Recomputed from the receipt's own id and time, so altering either of them no longer
        // matches the signature.
        auto expected = Sign(j.at("TransactionID").get<std::string>(), productId,
                             WholeNumber(j.at("PurchaseTime"), 0, Engine::MaxTicks, "the receipt's \"PurchaseTime\""));
        auto given = j.at("Signature").get<std::string>();
        // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from
        // both. Its running time does not reveal where they differ.
        return given.size() == expected.size() && CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
    } catch (const std::exception&) {
        // Unreadable JSON, a missing field or a time out of range all count as an invalid receipt
        // and do not reach the caller as exceptions.
        return false;
    }
}

void LocalStore::ResolveDeferred(bool approved) {
    auto& s = S();
    if (!s.deferred || !s.controller) return;
    std::string id = *s.deferred;
    // Taken out before anything else happens, so a second call finds nothing waiting and cannot
    // charge twice.
    s.deferred.reset();
    if (!approved) return Fail(id, PurchaseFailureReason::PaymentDeclined, "ERROR", "The purchase was not approved");
    // The charge is made only here, on approval; a refusal above leaves no record in the purchase
    // list.
    PurchaseRecord bought = Charge(id);
    AnswerOnMainLoop(Timing(), [bought](const std::string*) {
        S().inFlight.reset();
        Deliver(bought);
    });
}

std::vector<PurchaseRecord> LocalStore::Purchases() {
    // Loads first, so a call before any Initialize also sees the saved purchases. The caller gets
    // a copy, and changing it does not affect the store.
    LoadPurchases();
    return S().purchases;
}

}  // namespace Platform::Store
