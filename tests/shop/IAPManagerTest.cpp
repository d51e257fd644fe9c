/*
 * Follows purchases through IAPManager against the local store, from the request to the store's
 * answer, the grant and the reports. A probe subclass writes down the calls that would move icons
 * or update views, so tests can compare their order and arguments. The usual course is to get the
 * store ready, make a request, step the world once for the answer, and compare user data, events
 * and sounds with values read beforehand. One request at a time holds the pending slot, and
 * several tests check when that slot is filled, replaced or emptied.
 */
#include <gtest/gtest.h>

#include "data/remote/RemoteConfigDefaults.h"
#include "data/userdata/UserAsset.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/GlobalFunction.h"
#include "platform/store/LocalStore.h"
#include "retention/LivesManager.h"
#include "shop/BundleView.h"
#include "shop/DiamondEventController.h"
#include "shop/DiamondView.h"
#include "shop/IAPManager.h"
#include "shop/IAPRestore.h"
#include "shop/IapWrapper.h"
#include "shop/records/BundleItemData.h"
#include "shop/records/DiamondItemData.h"
#include "shop/records/TicketsItem.h"
#include "tests/shop/ShopFixture.h"

using namespace Panterra::Shop;
using Platform::Store::LocalStore;
using Platform::Store::PurchaseScript;
using VeloraModule::Sound::SoundNameSe;

namespace {
// The purchase service with its steps towards later classes written down instead of logged.
class ProbeIAP : public IAPManager {
public:
    // Calls in the order they were made. Tests that run several cases clear it before each one.
    std::vector<std::string> steps;

protected:
    // An empty reference, or one whose object has been destroyed, reads as the popup controller.
    // This is how a test sees that a view was gone when the grant ran.
    static std::string From(const Engine::Ref<Engine::GameObject>& o) { return o ? o->name : "popup controller"; }
    // Joins boosters as key and value, so DoubleCoin 3 and InfinityLive 20 become "DoubleCoin
    // 3,InfinityLive 20".
    static std::string List(const Boosters& b) {
        std::string s;
        for (auto& e : b) s += (s.empty() ? "" : ",") + e.key + " " + std::to_string(e.value);
        return s;
    }
    // The one override that also calls the base, because tests read the granted minutes back from
    // the user data.
    void GrantInfiniteLives(int minutes) override {
        steps.push_back(fmt::format("lives {}", minutes));
        IAPManager::GrantInfiniteLives(minutes);
    }
    // Only records. Diamonds still arrive in the user data, so the credit does not depend on this
    // call, and the expected steps carry "add 0".
    void CollectDiamond(Engine::Ref<Engine::GameObject> o, int add, int icons) override {
        steps.push_back(fmt::format("diamond icons {} add {} from {}", icons, add, From(o)));
    }
    void CollectBooster(Engine::Ref<Engine::GameObject> o, const Boosters& b, bool add) override {
        steps.push_back(fmt::format("booster icons [{}] add {} from {}", List(b), add, From(o)));
    }
    void MenuCollectDiamond(Engine::Ref<Engine::GameObject> o, int add, int icons) override {
        steps.push_back(fmt::format("menu diamond icons {} add {} from {}", icons, add, From(o)));
    }
    void MenuCollectBooster(Engine::Ref<Engine::GameObject> o, const Boosters& b, bool add) override {
        steps.push_back(fmt::format("menu booster icons [{}] add {} from {}", List(b), add, From(o)));
    }
    void MenuCollectTicket(Engine::Ref<Engine::GameObject> o, int add, int icons) override {
        steps.push_back(fmt::format("menu ticket icons {} add {} from {}", icons, add, From(o)));
    }
    // g++ 12 at -O3 sees an out-of-bounds read in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
    void HideLoadingLock() override { steps.push_back("loading lock hidden"); }
    void CheckVip() override { steps.push_back("vip check"); }
    void ShowVipInShop() override { steps.push_back("shop vip tab"); }
    void ShowNoInternetNotice() override { steps.push_back("no internet notice"); }
#pragma GCC diagnostic pop
};

using Steps = std::vector<std::string>;

using ShopTesting::UDB;

// Holds no gtest fixture itself; PurchaseWorld below adds it. The constructor only creates the
// service, which leaves a test time to change the store's controls before the first frame starts
// the initialisation.
class PurchaseRig : public ShopTesting::ShopRig {
public:
    PurchaseRig() {
        iap = Engine::GameObject::Create("Purchases")->AddComponent<ProbeIAP>();
        // Two different sounds, so that counting "Popup" and "TapButton" tells the two outcomes of
        // a purchase apart.
        iap->audioFaild = {SoundNameSe::Popup, 1, 0};
        iap->audioSuccess = {SoundNameSe::TapButton, 1, 0};
    }
    // Start, then the store's answer.
    void StoreReady() {
        // The first step starts the service and its initialisation, the second brings the store's
        // answer.
        world.Steps(2);
        ASSERT_TRUE(iap->IsInitialized());
    }
    std::int64_t Gems() { return UDB::UserAssetPrimaryCurrency(); }
    int LivesMinutes() { return UDB::UserAssetInfiniteLivesMinutes(); }
    // Product ids in the order they were charged. A purchase is listed even when it was not
    // confirmed, so confirmation is checked separately.
    std::vector<std::string> Charged() {
        std::vector<std::string> ids;
        for (auto& p : LocalStore::Purchases()) ids.push_back(p.productId);
        return ids;
    }
    // The controller becomes the current event through its static instance, so a test that changes
    // events destroys the old one and steps before calling this.
    void SetEvent(DiamondEventType type) {
        auto* c = Engine::GameObject::Create("DiamondEvent")->AddComponent<DiamondEventController>();
        c->eventType = type;
    }
    ProbeIAP* iap = nullptr;
};

class PurchaseWorld : public ::testing::Test, public PurchaseRig {};

// live is counted in hours, so 0.5 grants 30 minutes. cost is the price text from which the
// reported revenue is read.
DiamondItemData Pack(int idProduct, int amount, float live, const char* cost = "$9.99") {
    DiamondItemData d;
    d.idProduct = idProduct;
    d.amount = amount;
    d.live = live;
    d.cost = cost;
    return d;
}
}  // namespace

// Runs three packs through one world. Since balances, purchases and events pile up from case to
// case, each case is judged by its difference from values read just before the request.
TEST_F(PurchaseWorld, DiamondPacksAreBoughtAndGrantedByTheSaleEvent) {
    struct Case {
        const char* name;
        DiamondEventType event;
        DiamondItemData pack;
        // The id that is charged, which carries the sale suffix; plainId is the one reported to
        // analytics, without it.
        const char* storeId;
        const char* plainId;
        int diamonds, minutes;
        Steps steps;
    };
    // In the first case 650 diamonds double to 1300 and 2 hours become 2 * 60 * 2 = 240 minutes,
    // charged under ".200". Half price leaves the amount at 3000 and changes only the charged id
    // to ".50". The icon count is looked up by amount, 7 for 650 and 11 for 3000, and an amount
    // without an entry, such as 500, is used as the count itself.
    const Case cases[] = {
        {"double value, 650 pack, 2 h",
         DiamondEventType::DoubleValue,
         Pack(2, 650, 2),
         "com.panterra.650diamond.200",
         "com.panterra.650diamond",
         1300,
         240,
         {"diamond icons 7 add 0 from Buy", "booster icons [InfinityLive 1] add false from Buy", "lives 240"}},
        {"half price, pot pack",
         DiamondEventType::HalfPrice,
         Pack(4, 3000, 0),
         "com.panterra.3000diamond.50",
         "com.panterra.pot_diamond",
         3000,
         0,
         {"diamond icons 11 add 0 from Buy"}},
        {"no event, half an hour, an amount off the table",
         DiamondEventType::None,
         Pack(0, 500, 0.5f),
         "com.panterra.100diamond",
         "com.panterra.100diamond",
         500,
         30,
         {"diamond icons 500 add 0 from Buy", "booster icons [InfinityLive 1] add false from Buy", "lives 30"}},
    };
    StoreReady();
    auto* viewObject = Engine::GameObject::Create("Pack");
    auto* view = viewObject->AddComponent<DiamondView>();
    auto* button = Engine::GameObject::Create("Buy");
    view->purchase = button->AddComponent<Panterra::Utility::BaseButton>();
    Engine::Ref<DiamondEventController> event;
    for (auto& c : cases) {
        // The old event has to be gone before the next is created, and the step lets its
        // destruction finish; otherwise a case could be priced by the event of the one before.
        if (auto* old = DiamondEventController::Instance.Get()) Engine::Destroy(&old->gameObject());
        world.Step();
        if (c.event != DiamondEventType::None) SetEvent(c.event);
        iap->steps.clear();
        auto gems = Gems();
        auto minutes = LivesMinutes();
        auto charges = Charged().size();
        auto earned = Events("panterra_gem_earn").size();
        auto success = Played("Popup");
        int done = 0;
        iap->PurchaseDiamond(c.pack, view, [&] { ++done; });
        world.Step();
        EXPECT_EQ(Charged().size(), charges + 1) << c.name;
        EXPECT_EQ(Charged().back(), c.storeId) << c.name;
        EXPECT_TRUE(LocalStore::Purchases().back().confirmed) << c.name;
        EXPECT_EQ(Gems() - gems, c.diamonds) << c.name;
        EXPECT_EQ(LivesMinutes() - minutes, c.minutes) << c.name;
        EXPECT_EQ(iap->steps, c.steps) << c.name;
        EXPECT_EQ(done, 1) << c.name;
        EXPECT_EQ(Played("Popup"), success + 1) << c.name;  // audioFaild plays on success
        ASSERT_EQ(Events("panterra_gem_earn").size(), earned + 1) << c.name;
        EXPECT_EQ(Param(Events("panterra_gem_earn").back(), "diamond"), std::to_string(c.diamonds)) << c.name;
        EXPECT_EQ(Param(Events("panterra_gem_earn").back(), "where"), "iap") << c.name;
        EXPECT_EQ(Param(Events("panterra_iap").back(), "sku"), c.plainId) << c.name;
        // The price is held as a float and widened to a double when it is written, so 9.99 shows
        // its nearest float value.
        EXPECT_EQ(Param(Events("panterra_iap").back(), "panterra_revenue"), "9.989999771118164") << c.name;
        // The slot is free again after the grant, which the next case needs for its own request.
        EXPECT_FALSE(iap->PendingProductId()) << c.name;
    }
    // The first logged purchase of the device says so, later ones do not.
    auto iaps = Events("panterra_iap");
    // The flag reads "0" on the first logged purchase and "1" on those after it.
    EXPECT_EQ(Param(iaps.front(), "first_iap"), "0");
    EXPECT_EQ(Param(iaps.back(), "first_iap"), "1");
}

// The same purchase is read back from three places, and each has its own field names and number
// form: text for the analytics events, a JSON number for the adjust revenue.
TEST_F(PurchaseWorld, ASuccessReportsTheStoresRevenueToEverySink) {
    StoreReady();
    iap->PurchaseDiamond(Pack(1, 300, 0, "$4.99"));
    world.Step();
    auto af = Events("af_purchase");
    ASSERT_EQ(af.size(), 1u);
    EXPECT_EQ(Param(af[0], "af_content_id"), "com.panterra.300diamond");
    EXPECT_EQ(Param(af[0], "af_purchase"), "4.99");
    EXPECT_EQ(Param(af[0], "af_currency"), "USD");
    auto flyer = Attribution("appsflyer", "af_purchase");
    ASSERT_EQ(flyer.size(), 1u);
    EXPECT_EQ(flyer[0]["values"]["af_content_id"], "com.panterra.300diamond");
    EXPECT_EQ(flyer[0]["values"]["af_purchase"], "4.99");
    EXPECT_EQ(flyer[0]["values"]["af_currency"], "USD");
    auto adjust = Attribution("adjust", "b4nw8r");
    ASSERT_EQ(adjust.size(), 1u);
    // Compared with a tolerance because the revenue went through a float on its way here.
    EXPECT_NEAR(adjust[0]["revenue"].get<double>(), 4.99, 1e-5);
    EXPECT_EQ(adjust[0]["currency"], "USD");
    EXPECT_EQ(adjust[0]["transaction_id"], "com.panterra.300diamond");

    // Price texts read for the revenue; one that is no number counts 0 (logged) and the grant still runs.
    EXPECT_FLOAT_EQ(IAPManager::Revenue("$4.99"), 4.99f);
    EXPECT_FLOAT_EQ(IAPManager::Revenue("1.49$"), 1.49f);
    EXPECT_FLOAT_EQ(IAPManager::Revenue("free"), 0);
    world.ExpectLogged(Engine::LogLevel::Error, "'free' is no number");
    auto gems = Gems();
    // An unreadable price affects only the report: the revenue is 0, while the 100 diamonds were
    // paid for and are granted.
    iap->PurchaseDiamond(Pack(0, 100, 0, "gratis"));
    world.Step();
    EXPECT_EQ(Gems() - gems, 100);
    EXPECT_EQ(Param(Events("panterra_iap").back(), "panterra_revenue"), "0");
    world.ExpectLogged(Engine::LogLevel::Error, "'gratis' is no number");
}

// Tickets differ from diamond packs here: their callback runs once whatever the outcome, so a
// caller cannot take it as proof of a purchase. The balance, the event and the recorded steps tell
// success from failure.
TEST_F(PurchaseWorld, FailuresGrantNothingButTheTicketCallbackStillRuns) {
    StoreReady();
    TicketsItem pack;
    pack.idProduct = 27;
    pack.valueTickets = 5;
    pack.cost = "$0.99";
    struct Case {
        const char* name;
        PurchaseScript script;
        long tickets;
        Steps steps;
    };
    const Case cases[] = {
        {"cancelled", PurchaseScript::Cancel, 0, {}},
        {"declined", PurchaseScript::Fail, 0, {}},
        {"bought", PurchaseScript::Buy, 5, {"menu ticket icons 3 add 0 from popup controller"}},
    };
    for (auto& c : cases) {
        LocalStore::Controls().next = c.script;
        iap->steps.clear();
        auto tickets = UDB::UserAssetCurrentTicket();
        auto logged = Events("panterra_iap").size();
        auto failSound = Played("TapButton");
        int called = 0;
        iap->PurchaseTickets(pack, [&] { ++called; });
        world.Step();
        EXPECT_EQ(called, 1) << c.name;
        EXPECT_EQ(UDB::UserAssetCurrentTicket() - tickets, c.tickets) << c.name;
        // The ticket count doubles as the success flag: 5 for the bought case expects one more
        // event, 0 expects none.
        EXPECT_EQ(Events("panterra_iap").size(), logged + (c.tickets ? 1 : 0)) << c.name;
        EXPECT_EQ(Played("TapButton"), failSound + (c.tickets ? 0 : 1)) << c.name;  // audioSuccess on failure
        EXPECT_EQ(iap->steps, c.steps) << c.name;
    }
    // A row outside the sku list is refused before any request.
    pack.idProduct = 47;
    // The list has 47 rows, so 46 is the last valid index and 47 the first one outside. The throw
    // comes before the pending slot is taken, which the next line checks.
    EXPECT_THROW(iap->PurchaseTickets(pack, [] {}), std::invalid_argument);
    EXPECT_FALSE(iap->PendingProductId());
}

// Covers a store answer that arrives after its request has lost the pending slot. The paid product
// must still be granted exactly once, and the newer request must not be mistaken for it.
TEST_F(PurchaseWorld, APaidPurchaseNothingWaitsForIsGrantedOnceFromItsSavedRequest) {
    StoreReady();
    auto gems = Gems();
    // The 100 pack is asked for; before the store answers, a request for the 300 pack takes the slot (its
    // store answer never comes).
    LocalStore::Controls().response.DelayFrames(3);
    iap->PurchaseDiamond(Pack(0, 100, 0));
    world.Step();
    // Changes only requests made from here on; the one already under way keeps its delay of three
    // frames.
    LocalStore::Controls().response.NeverAnswer();
    iap->PurchaseDiamond(Pack(1, 300, 0));
    auto played = Played("Popup");
    // Four steps outlast the three-frame delay, so the answer for the 100 pack has arrived by the
    // checks below.
    world.Steps(4);
    EXPECT_EQ(Charged(), (std::vector<std::string>{"com.panterra.100diamond"}));
    // The 100 pack was paid: nothing waits for it any more, so it is granted from the request saved for
    // its product, and finished; the 300 pack still waits for its own answer.
    EXPECT_EQ(Gems() - gems, 100);
    EXPECT_EQ(Played("Popup"), played + 1);
    EXPECT_TRUE(LocalStore::Purchases()[0].confirmed);
    EXPECT_EQ(iap->PendingProductId(), std::optional<std::string>("com.panterra.300diamond"));

    // The next start of the store delivers nothing again, and nobody paid twice.
    LocalStore::Controls().response.Clear();
    // Initialising again gives the store a chance to deliver unfinished purchases. The 100 pack
    // was confirmed, so the balance must not move a second time.
    iap->Initialized();
    world.Step();
    EXPECT_EQ(Gems() - gems, 100);
    EXPECT_EQ(Charged(), (std::vector<std::string>{"com.panterra.100diamond"}));
}

// A request made before the store is ready is held, not refused, and ends as a failure after 15 s
// of unscaled time.
TEST_F(PurchaseWorld, AStoreThatNeverBecomesReadyEndsTheRequestAsAFailure) {
    // Set before the first step, because the initialisation that should fail begins there.
    LocalStore::Controls().failInitialization = Platform::Store::InitializationFailureReason::PurchasingUnavailable;
    world.Steps(2);
    EXPECT_FALSE(iap->IsInitialized());
    TicketsItem pack;
    pack.idProduct = 27;
    pack.valueTickets = 5;
    pack.cost = "$0.99";
    int called = 0;
    auto tickets = UDB::UserAssetCurrentTicket();
    iap->PurchaseTickets(pack, [&] { ++called; });
    Engine::Time::timeScale = 0;  // a paused game does not hold the bound back
    // Checks both sides of the limit: nothing has happened at 14.9 s, and by 15.1 s the callback
    // has run once and the notice was shown.
    world.RunFor(14.9f);
    EXPECT_EQ(called, 0);
    world.RunFor(0.2f);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(UDB::UserAssetCurrentTicket(), tickets);
    EXPECT_EQ(iap->steps, (Steps{"no internet notice"}));
    EXPECT_EQ(Played("TapButton"), 1u);
    EXPECT_FALSE(iap->PendingProductId());
    // The time scale is shared state, so it is put back for whatever runs next.
    Engine::Time::timeScale = 1;
}

// The same two questions are asked before the purchase, during the plan and after it has run out,
// so the bonus is shown to follow the plan's running time and not the mere fact of a purchase.
TEST_F(PurchaseWorld, VipPlansAnswerTheVipQuestionWhileTheyRun) {
    StoreReady();
    EXPECT_FALSE(GlobalFunction::IsVipSubscription());
    EXPECT_FLOAT_EQ(UDB::GetVipIncreaseCoinPercent(), 0);

    int done = 0;
    iap->PurchaseVip("com.panterra.sub1m", "$9.99", [&] { ++done; });
    world.Step();
    // The order counts: the loading lock goes first, then the plan is checked, and only then does
    // the shop tab show it.
    EXPECT_EQ(iap->steps, (Steps{"loading lock hidden", "vip check", "shop vip tab"}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Param(Events("panterra_iap").back(), "sku"), "com.panterra.sub1m");
    EXPECT_TRUE(GlobalFunction::IsVipSubscription());
    EXPECT_FLOAT_EQ(UDB::GetVipIncreaseCoinPercent(), 20);

    // 32 days, given in seconds, is longer than any calendar month, so the plan is over whichever
    // month the test clock starts in.
    Engine::Clock::Advance(32.0 * 24 * 3600);
    EXPECT_FALSE(GlobalFunction::IsVipSubscription());
    EXPECT_FLOAT_EQ(UDB::GetVipIncreaseCoinPercent(), 0);
}

TEST_F(PurchaseWorld, BundlesCreditDiamondsAndBoostersAndFlyFromWhereTheyCan) {
    StoreReady();
    BundleItemData bundle;
    bundle.idProduct = 6;
    bundle.valueDiamond = 100;
    bundle.cost = "$2.99";
    // InfinityLive is counted in minutes here, unlike the hours of a diamond pack, so 20 adds 20
    // minutes. The other keys add to their booster balances.
    bundle.booster = {{"DoubleCoin", 3}, {"InfinityLive", 20}, {"Lollipop", 1}};
    auto* view = Engine::GameObject::Create("Bundle")->AddComponent<BundleView>();
    view->purchase = Engine::GameObject::Create("BundleBuy")->AddComponent<Panterra::Utility::BaseButton>();
    auto gems = Gems();
    auto minutes = LivesMinutes();
    auto doubleCoin = UDB::UserAssetBoosterValue("DoubleCoin");
    auto lollipop = UDB::UserAssetBoosterValue("Lollipop");
    iap->PurchaseBundle(bundle, view);
    // Destroying the view between request and answer checks that the grant does not need it: the
    // credits still arrive, and the icons start from the popup controller through the menu
    // variants.
    Engine::Destroy(&view->gameObject());  // gone before the store answers
    world.Step();
    EXPECT_EQ(Gems() - gems, 100);
    EXPECT_EQ(LivesMinutes() - minutes, 20);
    EXPECT_EQ(UDB::UserAssetBoosterValue("DoubleCoin") - doubleCoin, 3);
    EXPECT_EQ(UDB::UserAssetBoosterValue("Lollipop") - lollipop, 1);
    // The lives are granted before either icon call, and the booster list still names InfinityLive
    // so that its icon is shown with the rest.
    EXPECT_EQ(iap->steps,
              (Steps{"lives 20", "menu diamond icons 8 add 0 from popup controller",
                     "menu booster icons [DoubleCoin 3,InfinityLive 20,Lollipop 1] add false from popup controller"}));
    EXPECT_EQ(Param(Events("panterra_gem_earn").back(), "diamond"), "100");
}

// Before the store is ready the text queries return no value and the numeric price is 0, so a
// caller has to treat 0 as unknown. An unknown product has no value even afterwards.
TEST_F(PurchaseWorld, StorePricesShowOnceTheStoreIsReady) {
    EXPECT_FALSE(iap->GetItemLocalPriceString("com.panterra.650diamond"));
    EXPECT_EQ(iap->GetItemLocalPrice("com.panterra.650diamond"), 0);
    StoreReady();
    EXPECT_EQ(iap->GetItemLocalPriceString("com.panterra.650diamond"), std::optional<std::string>("$9.99"));
    EXPECT_EQ(iap->GetItemLocalCurrency("com.panterra.650diamond"), std::optional<std::string>("USD"));
    EXPECT_DOUBLE_EQ(iap->GetItemLocalPrice("com.panterra.650diamond"), 9.99);
    EXPECT_FALSE(iap->GetItemLocalCurrency("com.panterra.unknown"));
}

// Offers refer to products by their position in the sku list, so inserting or reordering rows
// would sell the wrong product. This test compares each offer's own product id with the row at its
// index.
TEST_F(PurchaseWorld, TheSkuListHoldsEveryOfferProductAtItsIndexAndTheStoreSellsEveryRow) {
    StoreReady();
    ASSERT_EQ(iap->SkuItem.size(), 47u);
    int offers = 0;
    for (auto& [key, value] : Panterra::DataHelper::RemoteConfigDefaults()) {
        // rfind with position 0 can match only at the start, so this keeps the keys beginning with
        // "OFFER_". Values that are not text, or whose object has no skuIndex, are skipped as
        // well.
        if (key.rfind("OFFER_", 0) != 0) continue;
        auto* text = std::get_if<std::string>(&value);
        if (!text) continue;
        auto offer = Engine::Json::parse(*text);
        if (!offer.is_object() || !offer.contains("skuIndex")) continue;
        int index = offer["skuIndex"].get<int>();
        // Stops the test before a too large index is used to read the list.
        ASSERT_LT(index, 47) << key;
        EXPECT_EQ(iap->SkuItem[index].sku, offer["idProduct"].get<std::string>()) << key;
        ++offers;
    }
    // The count keeps the loop from passing on nothing, for instance if the keys were renamed and
    // no offer matched.
    EXPECT_EQ(offers, 20);
    for (auto& row : iap->SkuItem) EXPECT_TRUE(iap->GetItemLocalPriceString(row.sku)) << row.sku;
    // Every sale-event variant of the diamond packs is on sale too.
    for (int row = 0; row < 6; ++row) {
        std::string id = iap->SkuItem[row].sku;
        // The pot pack's sale variants are sold under its amount, so its plain id is swapped
        // before the suffix is added, giving "com.panterra.3000diamond.50".
        if (id == "com.panterra.pot_diamond") id = "com.panterra.3000diamond";
        EXPECT_TRUE(iap->GetItemLocalPriceString(id + ".50")) << id;
        EXPECT_TRUE(iap->GetItemLocalPriceString(id + ".200")) << id;
    }
}

// A call during a running initialisation changes nothing, while a call after it has finished
// builds a new wrapper. From then on the old one must stay silent, or a single purchase would be
// handled twice.
TEST_F(PurchaseWorld, AReplacedWrapperHearsNothingAndOneInitialisationRunsAtATime) {
    world.Step();  // started: the first initialisation runs
    auto* first = iap->Wrapper();
    iap->Initialized();  // under way: no second one
    EXPECT_EQ(iap->Wrapper(), first);
    world.Step();
    ASSERT_TRUE(iap->IsInitialized());
    iap->Initialized();
    EXPECT_NE(iap->Wrapper(), first);
    // Lets the second initialisation finish, so the purchase below goes through the new wrapper.
    world.Step();
    // Only the current wrapper answers: one grant, one sound.
    auto gems = Gems();
    iap->PurchaseDiamond(Pack(0, 100, 0));
    world.Step();
    EXPECT_EQ(Gems() - gems, 100);
    // A second sound would mean that the replaced wrapper had answered too.
    EXPECT_EQ(Played("Popup"), 1u);
}

// The store reports a purchase, but its receipt does not pass the check, so nothing is granted and
// the purchase stays unconfirmed. The diamond callback does not run on failure, unlike the one for
// tickets.
TEST_F(PurchaseWorld, AReceiptThatFailsItsCheckIsAFailure) {
    StoreReady();
    LocalStore::Controls().forgeReceipts = true;
    auto gems = Gems();
    int done = 0;
    iap->PurchaseDiamond(Pack(0, 100, 0), nullptr, [&] { ++done; });
    world.Step();
    EXPECT_EQ(Gems(), gems);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Played("TapButton"), 1u);
    world.ExpectLogged(Engine::LogLevel::Error, "fails its check");
    EXPECT_FALSE(LocalStore::Purchases()[0].confirmed);
}

TEST_F(PurchaseWorld, TheRestoreButtonHidesAndRestoresOnlyWhereTheStoreCan) {
    StoreReady();
    // Bought first so that the store has a plan to restore later.
    iap->PurchaseVip("com.panterra.sub3m", "$19.99", nullptr);
    world.Step();
    auto* button = Engine::GameObject::Create("Restore");
    auto* restore = button->AddComponent<IAPRestore>();
    world.Step();
    EXPECT_FALSE(button->activeSelf());  // hidden when it starts
    struct Case {
        const char* platform;
        Steps steps;
    };
    // Both platforms run the same request and the same button; only the iPhone case brings the
    // plan back and goes through the steps of a VIP purchase.
    for (auto c : {Case{"Android", {}}, Case{"iPhone", {"loading lock hidden", "vip check", "shop vip tab"}}}) {
        // A request for the plan waits (its store answer never comes), so a restored plan is what answers it.
        LocalStore::Controls().response.NeverAnswer();
        iap->PurchaseVip("com.panterra.sub3m", "$19.99", nullptr);
        // Cleared once the request is out: that request stays unanswered, while the restore that
        // follows can be answered.
        LocalStore::Controls().response.Clear();
        LocalStore::Settings().platformName = c.platform;
        iap->steps.clear();
        restore->Restore();
        world.Step();
        EXPECT_EQ(iap->steps, c.steps) << c.platform;
        // The flag is written and the button stays hidden on both platforms, even where nothing
        // was restored.
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("restored"), 1) << c.platform;
        EXPECT_FALSE(button->activeSelf()) << c.platform;
    }
}

// With a lives manager running, the grant has to reach its own fields and not just the saved
// record.
TEST_F(PurchaseWorld, InfiniteLivesOfABundleGoToARunningLivesManager) {
    StoreReady();
    auto* lives =
        Engine::Instantiate(Engine::Prefab{"retention/LivesManager"})->GetComponent<Quillmoor::Common::LivesManager>();
    lives->Initialized();
    BundleItemData bundle;
    bundle.idProduct = 6;
    bundle.cost = "$2.99";
    bundle.booster = {{"InfinityLive", 20}};
    auto* view = Engine::GameObject::Create("Bundle")->AddComponent<BundleView>();
    view->purchase = Engine::GameObject::Create("BundleBuy")->AddComponent<Panterra::Utility::BaseButton>();
    iap->PurchaseBundle(bundle, view);
    world.Step();
    EXPECT_TRUE(lives->HasInfiniteLives());
    EXPECT_EQ(lives->infiniteLivesMinutes, 20);
    // The manager writes its own fields over the record. Had the grant gone only to the record,
    // this save would replace the 20 minutes with the manager's older value.
    lives->SaveUserData();  // its own save keeps the grant
    EXPECT_EQ(LivesMinutes(), 20);
}
