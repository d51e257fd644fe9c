/*
 * Exercises the local store through the listener interface a game would implement. A probe notes
 * each callback as a string, and the tests steer the store with its controls, step the world and
 * compare what was noted. Nothing is delivered inside a call, so a step has to come between a
 * request and its check. Purchases are kept in a file that outlives a restart of the world, which
 * is what makes redelivery, numbering and damaged files testable.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/testing/TestWorld.h"
#include "platform/store/LocalStore.h"

using namespace Platform::Store;

namespace {
// A listener that writes down what the store tells it and answers purchases as told.
struct Probe : IStoreListener {
    std::vector<std::string> calls;
    // Stays null until the store has initialised, so a test may use it after Ready but not
    // straight after Initialize.
    std::shared_ptr<IStoreController> controller;
    std::shared_ptr<IExtensionProvider> extensions;
    // Complete finishes a purchase at once. Pending leaves it open, and the store then delivers it
    // again.
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    std::vector<std::string> receipts;

    void OnInitialized(std::shared_ptr<IStoreController> c, std::shared_ptr<IExtensionProvider> e) override {
        controller = c;
        extensions = e;
        // The count is of products the store really offers, not of those asked for: Builder names
        // four and the seeded catalogue sells three, hence "initialised:3".
        calls.push_back("initialised:" + std::to_string(c->products().all().size()));
    }
    void OnInitializeFailed(InitializationFailureReason r) override {
        calls.push_back("initialise failed:" + Engine::EnumName(r));
    }
    PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) override {
        // The transaction id is part of the entry because it tells a repeated delivery, with the
        // same id, from a new charge, with the next one.
        calls.push_back("purchase:" + e.purchasedProduct.definition.id + ":" + e.purchasedProduct.transactionID);
        // Kept apart from the calls, so receipts remain available after Take has emptied those.
        receipts.push_back(e.purchasedProduct.receipt);
        return answer;
    }
    void OnPurchaseFailed(const Product& p, PurchaseFailureReason r) override {
        calls.push_back("failed:" + p.definition.id + ":" + Engine::EnumName(r));
    }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using List = std::vector<std::string>;

ConfigurationBuilder Builder() {
    ConfigurationBuilder b;
    b.AddProduct("com.panterra.100diamond", ProductType::Consumable);
    b.AddProduct("com.panterra.sub1m", ProductType::Subscription);
    b.AddProduct("com.panterra.sub3m", ProductType::Subscription);
    // Deliberately absent from the catalogue, to show that an unknown id is dropped without
    // failing the initialisation.
    b.AddProduct("com.panterra.not_sold", ProductType::Consumable);
    return b;
}

// The returned probe still holds its "initialised" entry, so tests that care about later calls
// empty it first with Take.
std::shared_ptr<Probe> Ready(Engine::TestWorld& world) {
    auto probe = std::make_shared<Probe>();
    LocalStore::Initialize(probe, Builder());
    world.Step();
    return probe;
}
}  // namespace

TEST(LocalStore, InitialisesTheCatalogueProductsOrSaysWhyNot) {
    Engine::TestWorld world;
    struct Case {
        const char* name;
        void (*set)();
        List expect;
    };
    const Case cases[] = {
        {"catalogue", [] {}, {"initialised:3"}},
        {"offline", [] { LocalStore::Controls().response.SetOffline(); }, {"initialise failed:PurchasingUnavailable"}},
        {"scripted",
         [] { LocalStore::Controls().failInitialization = InitializationFailureReason::AppNotKnown; },
         {"initialise failed:AppNotKnown"}},
        {"nothing sold",
         [] {
             // The file is redirected first, because the next statement asks the store for its
             // path to write to. That catalogue sells just "other", which Builder does not
             // request, so no product is left to offer.
             LocalStore::Settings().catalogueFile =
                 std::filesystem::path(Engine::Application::persistentDataPath()) / "other_catalogue.json";
             std::ofstream(LocalStore::CatalogueFile()) << R"([{"id": "other", "type": "Consumable"}])";
         },
         {"initialise failed:NoProductsAvailable"}},
        {"never", [] { LocalStore::Controls().response.NeverAnswer(); }, {}},
    };
    for (auto& c : cases) {
        // Restarting before each case drops the controls and the catalogue path set by the one
        // before. The checks after the loop depend on this too, since they expect the seeded
        // catalogue again.
        world.Restart();
        c.set();
        auto probe = std::make_shared<Probe>();
        LocalStore::Initialize(probe, Builder());
        EXPECT_TRUE(probe->calls.empty()) << c.name;
        // More than the one step an answer needs, so that the silence of the "never" case means
        // something.
        world.Steps(3);
        EXPECT_EQ(probe->Take(), c.expect) << c.name;
    }
    // The seeded catalogue lists prices; an id it does not sell is left out.
    world.Restart();
    auto probe = Ready(world);
    const Product* p = probe->controller->products().WithID("com.panterra.100diamond");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->metadata.localizedPriceString, "$0.99");
    EXPECT_EQ(p->metadata.isoCurrencyCode, "USD");
    EXPECT_DOUBLE_EQ(p->metadata.localizedPrice, 0.99);
    EXPECT_EQ(probe->controller->products().WithID("com.panterra.not_sold"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(LocalStore::CatalogueFile()));
}

TEST(LocalStore, ScriptedPurchasesEndAsBoughtCancelledDeclinedOrDeferred) {
    Engine::TestWorld world;
    struct Case {
        const char* name;
        PurchaseScript script;
        List expect;
        const char* errorCode;
        std::size_t charges;
    };
    const Case cases[] = {
        {"buy", PurchaseScript::Buy, {"purchase:com.panterra.100diamond:LS-000001"}, "None", 1},
        {"cancel", PurchaseScript::Cancel, {"failed:com.panterra.100diamond:UserCancelled"}, "USER_CANCELED", 0},
        {"fail", PurchaseScript::Fail, {"failed:com.panterra.100diamond:PaymentDeclined"}, "ERROR", 0},
        {"defer", PurchaseScript::Defer, {"deferred:com.panterra.100diamond"}, "None", 0},
    };
    for (auto& c : cases) {
        world.Restart();
        // The file survives the restart, so it is removed before Ready lets the store read it.
        // With an old purchase left in it, the next id would no longer be LS-000001.
        std::filesystem::remove(LocalStore::PurchasesFile());  // each case starts with nothing bought
        auto probe = Ready(world);
        probe->Take();
        // Captures a plain pointer: the probe itself holds the extensions, so a shared one kept by
        // the listener could tie the two together and keep both alive.
        probe->extensions->Apple().RegisterPurchaseDeferredListener(
            [p = probe.get()](const Product& d) { p->calls.push_back("deferred:" + d.definition.id); });
        LocalStore::Controls().next = c.script;
        probe->controller->InitiatePurchase("com.panterra.100diamond");
        EXPECT_TRUE(probe->calls.empty()) << c.name;
        world.Step();
        EXPECT_EQ(probe->Take(), c.expect) << c.name;
        auto& history = probe->extensions->TransactionHistory();
        EXPECT_EQ(history.GetLastStoreSpecificPurchaseErrorCode(), c.errorCode) << c.name;
        // Only a purchase that went through is recorded. A deferred one counts as no charge until
        // it is approved.
        EXPECT_EQ(LocalStore::Purchases().size(), c.charges) << c.name;
        if (c.script == PurchaseScript::Fail) {
            ASSERT_TRUE(history.GetLastPurchaseFailureDescription()) << c.name;
            EXPECT_EQ(history.GetLastPurchaseFailureDescription()->message, "The payment was declined");
        }
        if (c.script == PurchaseScript::Buy) {
            // A receipt is valid for the product it was issued for and is refused for another,
            // even one the store also sells.
            EXPECT_TRUE(LocalStore::ValidateReceipt(probe->receipts.at(0), "com.panterra.100diamond"));
            EXPECT_FALSE(LocalStore::ValidateReceipt(probe->receipts.at(0), "com.panterra.sub1m"));
            EXPECT_TRUE(LocalStore::Purchases().at(0).confirmed);  // answered Complete
        }
        if (c.script == PurchaseScript::Defer) {
            // Waiting for approval: another purchase is refused; the approval buys it.
            probe->controller->InitiatePurchase("com.panterra.sub1m");
            world.Step();
            EXPECT_EQ(probe->Take(), (List{"failed:com.panterra.sub1m:ExistingPurchasePending"}));
            // Approval turns the deferred request into a real purchase. It gets the first id,
            // LS-000001, as neither the deferral nor the refused request used one up.
            LocalStore::ResolveDeferred(true);
            world.Step();
            EXPECT_EQ(probe->Take(), (List{"purchase:com.panterra.100diamond:LS-000001"}));
        }
    }
}

// Follows one purchase from a Pending answer through a repeated request and a restart to its
// confirmation. The id stays LS-000001 throughout, and a new one appears only once that purchase
// is finished.
TEST(LocalStore, UnfinishedPurchasesComeAgainWithoutASecondCharge) {
    Engine::TestWorld world;
    auto probe = Ready(world);
    probe->Take();
    probe->answer = PurchaseProcessingResult::Pending;
    probe->controller->InitiatePurchase("com.panterra.100diamond");
    world.Step();
    EXPECT_EQ(probe->Take(), (List{"purchase:com.panterra.100diamond:LS-000001"}));

    // Asked for again: the waiting purchase, not a new charge.
    probe->controller->InitiatePurchase("com.panterra.100diamond");
    world.Step();
    EXPECT_EQ(probe->Take(), (List{"purchase:com.panterra.100diamond:LS-000001"}));
    EXPECT_EQ(LocalStore::Purchases().size(), 1u);

    // The next run delivers it at its initialisation, until it is confirmed.
    world.Restart();
    // A new probe for the new run: the old one's controller belongs to the world before the
    // restart. The waiting purchase arrives after the initialisation entry, when the controller is
    // already there to confirm it.
    probe = Ready(world);
    EXPECT_EQ(probe->Take(), (List{"initialised:3", "purchase:com.panterra.100diamond:LS-000001"}));
    probe->controller->ConfirmPendingPurchase(*probe->controller->products().WithID("com.panterra.100diamond"));
    world.Restart();
    probe = Ready(world);
    EXPECT_EQ(probe->Take(), (List{"initialised:3"}));

    // A new request now charges anew.
    probe->controller->InitiatePurchase("com.panterra.100diamond");
    world.Step();
    // The numbering goes on from the stored purchases, so the second charge gets 2 although the
    // world has been restarted twice.
    EXPECT_EQ(probe->Take(), (List{"purchase:com.panterra.100diamond:LS-000002"}));
}

TEST(LocalStore, SubscriptionsRunForTheirMonthsAndRestoreOnItsPlatforms) {
    Engine::TestWorld world;
    auto probe = Ready(world);
    EXPECT_FALSE(probe->controller->GetSubscriptionInfo("com.panterra.sub3m"));
    probe->controller->InitiatePurchase("com.panterra.sub3m");
    world.Step();
    auto info = probe->controller->GetSubscriptionInfo("com.panterra.sub3m");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isSubscribed);
    // The term is counted in calendar months from the purchase date, not in blocks of 30 days.
    EXPECT_EQ(info->expireDate, Engine::DateTime(info->purchaseDate).AddMonths(3).Ticks());
    EXPECT_FALSE(probe->controller->GetSubscriptionInfo("com.panterra.100diamond"));  // no subscription

    // Three calendar months last between 89 and 92 days, depending on the date. The two advances
    // add up to 89 + 3 = 92 days.
    Engine::Clock::Advance(89.0 * 24 * 3600);
    EXPECT_TRUE(probe->controller->GetSubscriptionInfo("com.panterra.sub3m")->isSubscribed);
    Engine::Clock::Advance(3.0 * 24 * 3600);
    EXPECT_TRUE(probe->controller->GetSubscriptionInfo("com.panterra.sub3m")->isExpired);

    // A restore hands back what is owned (not the consumables), then says it went through.
    probe->controller->InitiatePurchase("com.panterra.100diamond");
    world.Step();
    // Drops the entries of both purchases, so what follows comes from the restore alone.
    probe->Take();
    bool restored = false;
    probe->extensions->Apple().RestoreTransactions([&](bool ok) { restored = ok; });
    world.Step();
    // The subscription comes back under its original id even though its term has run out by now.
    // The consumable, bought just before, does not.
    EXPECT_EQ(probe->Take(), (List{"purchase:com.panterra.sub3m:LS-000001"}));
    EXPECT_TRUE(restored);
}

TEST(LocalStore, ForgedReceiptsFailTheCheckAndACorruptPurchaseFileIsSetAside) {
    Engine::TestWorld world;
    auto probe = Ready(world);
    // Set before the purchase, because it affects the receipt issued with it. The purchase itself
    // still reaches the listener, and the forgery is found by validating.
    LocalStore::Controls().forgeReceipts = true;
    probe->controller->InitiatePurchase("com.panterra.100diamond");
    world.Step();
    ASSERT_EQ(probe->receipts.size(), 1u);
    EXPECT_FALSE(LocalStore::ValidateReceipt(probe->receipts[0], "com.panterra.100diamond"));
    // Text that cannot be parsed is simply an invalid receipt and must not throw.
    EXPECT_FALSE(LocalStore::ValidateReceipt("not json", "com.panterra.100diamond"));

    auto file = LocalStore::PurchasesFile();
    world.Restart();
    // Written after the restart, so the store has to read the broken text from disk. The unnamed
    // stream closes at the end of the statement, before the store opens the file.
    std::ofstream(file) << "{ broken";
    EXPECT_TRUE(LocalStore::Purchases().empty());
    world.ExpectLogged(Engine::LogLevel::Error, "it was kept as");
    auto aside = file;
    // Appends to the file name itself, where the / operator would name an entry inside a
    // directory.
    aside += ".damaged-1";
    EXPECT_TRUE(std::filesystem::exists(aside));
}

TEST(LocalStore, APurchasesFileWithDamagedRowsKeepsTheRowsThatReadAndNeverOverwritesAnEarlierCopy) {
    Engine::TestWorld world;
    auto file = LocalStore::PurchasesFile();
    // No store has been initialised here, so the folder may not exist yet, and a stream does not
    // create it.
    std::filesystem::create_directories(file.parent_path());
    auto earlier = file;
    earlier += ".damaged-1";
    // Occupies the first backup name, which forces the store to move on to ".damaged-2".
    std::ofstream(earlier) << "an earlier copy";
    // One row is sound, LS-2. The others have a time beyond the signed 64-bit range (1e19 and
    // 18446744073709551615), a negative one, a fractional one, and a "confirmed" that is text
    // instead of a boolean. That makes 6 - 1 = 5 unreadable rows, the number the log must give.
    const std::string text = R"({"purchases":[
        {"transactionId":"LS-1","productId":"com.panterra.100diamond","purchaseTime":1e19,"confirmed":false},
        {"transactionId":"LS-2","productId":"com.panterra.100diamond","purchaseTime":638000000000000000,"confirmed":false},
        {"transactionId":"LS-3","productId":"com.panterra.100diamond","purchaseTime":-5,"confirmed":false},
        {"transactionId":"LS-4","productId":"com.panterra.100diamond","purchaseTime":18446744073709551615,"confirmed":false},
        {"transactionId":"LS-5","productId":"com.panterra.100diamond","purchaseTime":2.5,"confirmed":false},
        {"transactionId":"LS-6","productId":"com.panterra.100diamond","purchaseTime":7,"confirmed":"yes"}
    ]})";
    std::ofstream(file) << text;
    const auto purchases = LocalStore::Purchases();
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].transactionId, "LS-2");
    EXPECT_FALSE(purchases[0].confirmed);
    world.ExpectLogged(Engine::LogLevel::Error, "5 of its purchases cannot be read");
    auto kept = file;
    kept += ".damaged-2";
    // The copy must equal the original text exactly, so the rows that were dropped can still be
    // recovered from it.
    EXPECT_EQ(Engine::Assets::ReadFile(kept).value_or(""), text);
    EXPECT_EQ(Engine::Assets::ReadFile(earlier).value_or(""), "an earlier copy");
}
