// The gift popup: its pack by target, its price, its texts, and buying a ticket pack on the store stand-in
// with the real purchase service, the country data holder and the scene loader over a bare "menu".
#include "map/PopupGiftLevel.h"

#include <gtest/gtest.h>

#include "app/Loader.h"
#include "data/MenuController.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDataController.h"
#include "engine/core/SceneManager.h"
#include "platform/backend/BackendServices.h"
#include "platform/backend/LocalBackend.h"
#include "platform/store/LocalStore.h"
#include "shop/IAPManager.h"
#include "tests/data/CloudHelpers.h"
#include "tests/map/RoadPopupFixture.h"

using namespace RoadPopupTesting;
using Panterra::Shop::IAPManager;
using Panterra::UserData::MainPlayerData;
using Platform::Store::LocalStore;
using Platform::Store::PurchaseScript;
using UDB = Panterra::UserData::UserDatabaseController;

namespace {

// Base fixture for the popup tests that need no purchase. Show opens the popup through the map's
// controller with three caller actions, runs one frame and returns what sits in the menu's
// GiftLevel slot, so a test gets the popup the menu itself holds.
class GiftPopup : public ::testing::Test, public RoadPopupRig {
public:
    PopupGiftLevel* Show(std::int64_t current, int target) {
        controller->ShowGiftLevel(menu, current, target, Caller("ok"), Caller("exit"), Caller("buy"));
        world.Step();
        return menu->GiftLevel.Get();
    }
};

// What a level-scoped service stands for: the table is cleared when the country loads again.
struct LevelScoped {};

// The purchase path: the purchase service on the store stand-in, the country data holder, the loader and a
// bare "menu" scene that holds only a menu controller; every other service outlives the scene as in the game.
class GiftPurchase : public GiftPopup {
public:
    GiftPurchase() {
        // Every root but the menu is moved out of the active scene's lifetime. A load of "menu"
        // then takes the old menu and its popup with it, while the player data, the controller and
        // the test's services stay.
        for (auto* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (root != &menu->gameObject()) Engine::DontDestroyOnLoad(root);
        auto* services = Engine::GameObject::Create("Services");
        Engine::DontDestroyOnLoad(services);
        iap = services->AddComponent<IAPManager>();
        menuData = services->AddComponent<Panterra::Controller::MenuController>();
        menuData->isLoaded = true;
        loader = Engine::Instantiate(Engine::Prefab{"prefabs/loading/Loader"})->GetComponent<Loader>();
        loader->loadingType = Loader::ELoadingType::Async;
        // The builder stands in for the real menu scene. It reads the stored tickets at the moment
        // of the load, so a save made after the load began building would show here as the old
        // number.
        Engine::SceneManager::RegisterBuilder("menu", [this](Engine::Scene&) {
            ++menuLoads;
            ticketsStoredAtMenuLoad = StoredTickets();
            Engine::GameObject::Create("Menu")->AddComponent<RealMenuController>();
        });
        // An empty scene to leave to: it has no menu controller, and loading it does not raise
        // menuLoads.
        Engine::SceneManager::RegisterBuilder("elsewhere", [](Engine::Scene&) {});
        // The ID ends up in the path of the cloud copy, so it has to match the one CloudTickets
        // reads.
        MainPlayerData::currentPlayer->SetFirebaseID("gift-buyer");
        // The purchase service is not ready in the frame it is added; two frames are enough for it
        // to initialize.
        world.Steps(2);
        EXPECT_TRUE(iap->IsInitialized());
    }
    // The update call adds a difference instead of setting a total. With 3 tickets held and n = 8
    // it adds 5, and with 13 held it takes 5 away.
    static void SetTickets(std::int64_t n) { UDB::UpdateUserAssetCurrentTicket(n - UDB::UserAssetCurrentTicket()); }
    // The current country's tickets in the player's stored row, -1 when there is none.
    static std::int64_t TicketsIn(const std::optional<std::string>& row) {
        // No row, a row that does not parse and a row without the current country all give -1, so
        // none of them can pass for a country with 0 tickets.
        if (!row) return -1;
        auto doc = MainPlayerData::parseFromJson(*row);
        if (!doc) return -1;
        auto* country = doc->UserProgressData()->GetCountryByName(UDB::UserAssetCurrentCountry());
        return country ? country->tickets : -1;
    }
    // Reads the row back from the player store, not the value in memory, so a test can tell
    // tickets that were saved from tickets that were merely credited.
    static std::int64_t StoredTickets() {
        auto* data = FindService<UserDataController>();
        return data ? TicketsIn(data->auto_->SelectPlayer(MainPlayerData::currentPlayer->ID())) : -1;
    }
    std::int64_t CloudTickets() {
        return TicketsIn(
            CloudTesting::ReadCloud(world, Platform::Backend::LocalInstance()->LocalDatabase(), "NEW/DATA/gift-buyer"));
    }
    std::size_t Charges() const { return LocalStore::Purchases().size(); }

    IAPManager* iap = nullptr;
    Panterra::Controller::MenuController* menuData = nullptr;
    Loader* loader = nullptr;
    int menuLoads = 0;
    std::int64_t ticketsStoredAtMenuLoad = -1;
    // The service table is given a pointer to this member, so it lives in the fixture and outlasts
    // the registration.
    LevelScoped levelScoped;
};

}  // namespace

// The rows sit on the edges between packs. Target 24 gets pack 2 although 23 gets pack 0 and 25
// gets pack 1, so a plain ascending range check would break that row. 50 is the last target here
// with pack 1, and 51 moves to pack 2.
TEST_F(GiftPopup, ThePackFollowsTheTargetAndShowsItsOwnPriceWithoutAStore) {
    struct Case {
        int target;
        int option;
        const char* saleOff;
        const char* amount;
        const char* cost;
        const char* picture;
    };
    const Case cases[] = {
        {23, 0, "50%", "x5", "$0.99", "ticket_pack_1"},  {24, 2, "75%", "x40", "$4.99", "ticket_pack_3"},
        {25, 1, "50%", "x15", "$1.99", "ticket_pack_2"}, {50, 1, "50%", "x15", "$1.99", "ticket_pack_2"},
        {51, 2, "75%", "x40", "$4.99", "ticket_pack_3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        auto* gift = Show(0, c.target);
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->option, c.option);
        EXPECT_EQ(PopupGiftLevel::PackFor(c.target), c.option);
        EXPECT_EQ(Shown(gift->saleOff), c.saleOff);
        EXPECT_EQ(Shown(gift->_amount), c.amount);
        EXPECT_EQ(Shown(gift->cost), c.cost);
        EXPECT_EQ(Picture(gift->package), c.picture);
        // The popup is shown five times in this loop, so a pack list that grew on each show
        // instead of being replaced would fail from the second round on.
        EXPECT_EQ(gift->datas.size(), 3u);
        controller->ReleaseStack();
        Hide(gift);
    }
}

TEST_F(GiftPopup, SaysHowManyTicketsAreMissingAndItsButtonsRunTheCallersActions) {
    auto* gift = Show(3, 10);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(Shown(gift->message), "You have 3 of the 10 tickets needed.");
    // The shortfall is the target less the current tickets: 10 - 3 = 7.
    EXPECT_EQ(Shown(gift->buttonOkText), "Find 7 more");
    Settle();
    // Two presses in the same frame must run the caller's action once; the single "ok" in steps
    // proves the second one was ignored.
    gift->buttonOk->Release();
    gift->buttonOk->Release();
    world.RunFor(0.4f);
    EXPECT_EQ(steps, Steps{"ok"});
    EXPECT_FALSE(Shows(gift));
    // Closing with a button hides the popup and the next show reuses the same object. A purchase
    // is different: it destroys the popup.
    EXPECT_EQ(Show(3, 10), gift) << "kept in its slot";
    Settle();
    gift->buttonExit->Release();
    world.RunFor(0.4f);
    EXPECT_EQ(steps, (Steps{"ok", "exit"}));
}

TEST_F(GiftPopup, ThePriceIsTheStoresOnceTheStoreIsReady) {
    // The first show is there to get the popup object, whose pack data can then be replaced.
    // Target 30 selects pack 1, so the middle entry supplies the price from here on.
    auto* gift = Show(0, 30);
    ASSERT_NE(gift, nullptr);
    // The costs are written unlike the store's own prices, so the text on the popup tells which of
    // the two sources it came from.
    gift->shopTicketsData.data = R"js([{"idProduct":27,"valueTickets":5,"cost":"0.99 (pack)"},
{"idProduct":28,"valueTickets":15,"cost":"1.99 (pack)"},{"idProduct":29,"valueTickets":40,"cost":"4.99 (pack)"}])js";
    controller->ReleaseStack();
    Hide(gift);
    Show(0, 30);
    EXPECT_EQ(Shown(gift->cost), "1.99 (pack)") << "no purchase service";

    controller->ReleaseStack();
    Hide(gift);
    auto* iap = Engine::GameObject::Create("Purchases")->AddComponent<IAPManager>();
    ASSERT_FALSE(iap->IsInitialized());
    Show(0, 30);
    EXPECT_EQ(Shown(gift->cost), "1.99 (pack)") << "the store is not ready yet";

    world.Steps(2);
    ASSERT_TRUE(iap->IsInitialized());
    controller->ReleaseStack();
    Hide(gift);
    // The popup has to be shown again to pick up the store's price, which now replaces "1.99
    // (pack)" for the same product.
    Show(0, 30);
    EXPECT_EQ(Shown(gift->cost), "$1.99");
}

TEST_F(GiftPopup, TooFewPacksAreLoggedAndAMissingPackSellsNothing) {
    auto* gift = Show(0, 30);
    ASSERT_NE(gift, nullptr);
    // With one pack left, target 30 asks for pack 1, which is not there, so the buy button is
    // hidden. Target 10 asks for pack 0 and can still be sold, though the short list is logged as
    // an error again.
    gift->shopTicketsData.data = R"([{"idProduct":27,"valueTickets":5,"cost":"$0.99"}])";
    controller->ReleaseStack();
    Hide(gift);
    Show(0, 30);
    world.ExpectLogged(Engine::LogLevel::Error, "hold 1 ticket packs, 3 are needed: the gift popup sells none");
    EXPECT_FALSE(gift->buttonBuy->gameObject().activeSelf());
    Show(0, 10);
    controller->ReleaseStack();
    Hide(gift);
    Show(0, 10);
    world.ExpectLogged(Engine::LogLevel::Error, "hold 1 ticket packs, 3 are needed");
    // The same popup had its button hidden for target 30, so a show with a sellable pack must
    // switch it back on.
    EXPECT_TRUE(gift->buttonBuy->gameObject().activeSelf()) << "pack 0 is there";
}

// Target 10 selects the pack of 5, and 8 + 5 = 13 reaches it. The order checked is credit,
// clearing of the level's services, the caller's action, then the menu load with the save already
// made.
TEST_F(GiftPurchase, APackThatReachesTheTargetSavesThenLoadsTheCountryAgain) {
    SetTickets(8);
    auto* gift = Show(8, 10);
    ASSERT_NE(gift, nullptr);
    // The reload destroys the popup, so its end is watched through a Ref; the raw pointer must not
    // be used after that.
    Engine::Ref<PopupGiftLevel> bought(gift);
    ServiceLocator::Instance().RegisterCache<LevelScoped>(&levelScoped);
    Settle();
    gift->buttonBuy->Release();
    ASSERT_TRUE(world.RunUntil([&] { return !steps.empty(); }, 5));
    EXPECT_EQ(UDB::UserAssetCurrentTicket(), 13);
    EXPECT_EQ(steps, Steps{"buy"});
    EXPECT_FALSE(ServiceLocator::Instance().ContainsCache<LevelScoped>());

    ASSERT_TRUE(world.RunUntil([&] { return menuLoads > 0; }, 5));
    // The extra half second gives a second load or a repeated action time to show up.
    world.RunFor(0.5f);
    EXPECT_EQ(menuLoads, 1);
    EXPECT_EQ(ticketsStoredAtMenuLoad, 13) << "saved before the menu loads";
    EXPECT_EQ(CloudTickets(), 13) << "with the cloud copy";
    EXPECT_EQ(steps, Steps{"buy"});
    EXPECT_FALSE(bought.IsLive());
    EXPECT_TRUE(Under<PopupGiftLevel>().empty());
    EXPECT_EQ(Charges(), 1u);

    // The fixture's menu went with the old scene, so the next show must be given the controller
    // that the builder created.
    auto* reloaded = FindService<RealMenuController>();
    ASSERT_NE(reloaded, nullptr);
    controller->ShowGiftLevel(reloaded, 13, 20, {}, {}, {});
    ASSERT_TRUE(reloaded->GiftLevel.IsLive()) << "the next show builds a new one";
}

// Target 20 also selects the pack of 5, but 8 + 5 = 13 falls short of it. The tickets are credited
// and saved, the popup is destroyed and the menu is not loaded.
TEST_F(GiftPurchase, APackShortOfTheTargetOnlyCreditsAndTwoTapsBuyOnce) {
    SetTickets(8);
    auto* gift = Show(8, 20);
    ASSERT_NE(gift, nullptr);
    Engine::Ref<PopupGiftLevel> bought(gift);
    Settle();
    // The delay keeps the purchase open for a few frames, which leaves room for the second tap
    // below.
    LocalStore::Controls().response.DelayFrames(3);
    gift->buttonBuy->Release();
    world.Step();
    EXPECT_FALSE(gift->buttonBuy->interactable);
    gift->buttonBuy->Release();
    // Calling Buy directly goes round the locked button, so the guard against a second purchase
    // cannot rest on the button alone. Two purchases would give 18 tickets and two charges.
    gift->Buy(20);
    ASSERT_TRUE(world.RunUntil([&] { return !steps.empty(); }, 10));
    EXPECT_EQ(UDB::UserAssetCurrentTicket(), 13);
    EXPECT_EQ(StoredTickets(), 13);
    EXPECT_EQ(Charges(), 1u);
    // Read as soon as the caller's action has run, while the popup still exists; half a second
    // later it is gone.
    EXPECT_TRUE(gift->buttonBuy->interactable);
    world.RunFor(0.5f);
    EXPECT_EQ(steps, Steps{"buy"});
    EXPECT_EQ(menuLoads, 0);
    EXPECT_FALSE(bought.IsLive()) << "closed for good";
    EXPECT_FALSE(menu->GiftLevel.IsLive());
    EXPECT_EQ(Stack(), 0u);
    EXPECT_NE(Show(13, 20), nullptr) << "built anew";
}

// With 8 tickets and target 10 a successful purchase would reload the menu, so menuLoads staying 0
// shows that the failure path does not take that branch. Each round starts with a new popup,
// because the one before was destroyed.
TEST_F(GiftPurchase, AFailedOrCancelledPurchaseCreditsNothingAndClosesThePopup) {
    for (auto script : {PurchaseScript::Cancel, PurchaseScript::Fail}) {
        SCOPED_TRACE(static_cast<int>(script));
        steps.clear();
        SetTickets(8);
        LocalStore::Controls().next = script;
        auto* gift = Show(8, 10);
        ASSERT_NE(gift, nullptr);
        Engine::Ref<PopupGiftLevel> tried(gift);
        Settle();
        gift->buttonBuy->Release();
        ASSERT_TRUE(world.RunUntil([&] { return !steps.empty(); }, 5));
        EXPECT_EQ(UDB::UserAssetCurrentTicket(), 8);
        EXPECT_TRUE(gift->buttonBuy->interactable) << "usable again";
        world.RunFor(0.5f);
        EXPECT_EQ(steps, Steps{"buy"});
        EXPECT_FALSE(tried.IsLive());
        EXPECT_EQ(menuLoads, 0);
    }
}

// The purchase service outlives the scene and still credits the pack when the answer comes. The
// popup's own follow-up must not run, although 13 tickets reach the target of 10 and would
// otherwise load the menu and pull the player back.
TEST_F(GiftPurchase, ASceneLeftBeforeTheAnswerKeepsTheTicketsAndRunsNothingElse) {
    SetTickets(8);
    auto* gift = Show(8, 10);
    ASSERT_NE(gift, nullptr);
    Settle();
    LocalStore::Controls().response.DelayFrames(4);
    gift->buttonBuy->Release();
    // From here the popup goes with its scene, so the rest of the test checks tickets, steps and
    // charges and leaves the gift pointer alone.
    loader->Load("elsewhere", nullptr);
    ASSERT_TRUE(world.RunUntil([] { return UDB::UserAssetCurrentTicket() == 13; }, 20));
    world.RunFor(0.5f);
    EXPECT_EQ(StoredTickets(), 13) << "credited and saved by the purchase service";
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(menuLoads, 0);
    EXPECT_EQ(Charges(), 1u);
}
