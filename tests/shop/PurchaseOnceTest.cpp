// A paid pack is granted exactly once, whatever ends the game between the charge and the store's
// confirmation: the grant and its transaction id commit together, the store is confirmed after that
// commit, and a purchase delivered again after a restart is granted only when its id is not recorded.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/firebase/FirebaseDatabaseController.h"
#include "data/firebase/FirebaseHandler.h"
#include "data/userdata/GrantedPurchases.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/PlayerStore.h"
#include "data/userdata/UserDataController.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/db/DbError.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"
#include "platform/store/LocalStore.h"
#include "shop/DiamondEventController.h"
#include "shop/IAPManager.h"
#include "shop/records/BundleItemData.h"
#include "shop/records/DiamondItemData.h"
#include "tests/platform/backend/TestBackend.h"

namespace {

using Panterra::Shop::DiamondItemData;
using Panterra::Shop::IAPManager;
using Panterra::UserData::MainPlayerData;
namespace GrantedPurchases = Panterra::UserData::GrantedPurchases;
using Platform::Store::LocalStore;
using UDB = Panterra::UserData::UserDatabaseController;

// The commit fails at one stage of the purchase's save; "after-commit" is the row on the disk and the
// process gone before the store heard of it.
struct FailingCommit {
    std::string stage;
    int left = 0;  // commits still to fail
    FailingCommit() {
        PlayerStore::SetCommitProbe([this](std::string_view s) {
            if (left > 0 && s == stage) {
                --left;
                throw Engine::Db::DbError("COMMIT: database or disk is full", 13);
            }
        });
    }
    ~FailingCommit() { PlayerStore::SetCommitProbe({}); }
};

class PurchaseOnce : public ::testing::Test {
protected:
    PurchaseOnce() { Launch(true); }

    // The game on the world's data folder: a new player the first time, the stored one after. `loaded`
    // runs once the player is current, before the store starts; with `storeFirst` the store starts (and
    // delivers) before the player is loaded.
    void Launch(bool fresh, const std::function<void()>& loaded = {}, bool storeFirst = false) {
        Engine::Application::SetPersistentDataPath(folder);
        TestBackend::ConfigureIn(folder);
        if (storeFirst) {
            iap = Engine::GameObject::Create("Purchases")->AddComponent<IAPManager>();
            world.Steps(3);
        }
        auto* go = Engine::GameObject::Create("UserData");
        go->AddComponent<Panterra::DataHelper::FirebaseHandler>();
        go->AddComponent<FirebaseDatabaseController>()->Init();
        users = go->AddComponent<UserDataController>();
        users->InitDB();
        if (fresh) users->RegisterNewUser();
        else ASSERT_TRUE(users->LoadStoredPlayer(Engine::PlayerPrefs::GetString(UserDataController::kActiveUserIdKey)));
        if (loaded) loaded();
        if (!storeFirst) iap = Engine::GameObject::Create("Purchases")->AddComponent<IAPManager>();
        world.Steps(3);  // the store starts and delivers what was left open
        ASSERT_TRUE(iap->IsInitialized());
    }
    // The process ends at once (no quit save) and the game starts again.
    void KillAndRestart() {
        world.Restart();
        Launch(false);
    }
    static DiamondItemData Pack300() {
        DiamondItemData d;
        d.id = 2;
        d.idProduct = 1;  // com.panterra.300diamond
        d.amount = 300;
        d.live = 0.5f;
        d.cost = "$4.99";
        return d;
    }
    static Panterra::Shop::BundleItemData SousChef() {
        Panterra::Shop::BundleItemData b;
        b.id = 3;
        b.idProduct = 8;  // com.panterra.souschef
        b.name = "Sous-Chef Pack";
        b.valueDiamond = 800;
        b.cost = "$11.99";
        b.booster = {{"AvoidBurn", 3}, {"InstantCook", 3}, {"Helper", 3}, {"InfinityLive", 360}};
        return b;
    }
    static DiamondItemData Pack() {
        DiamondItemData d;
        d.idProduct = 0;  // com.panterra.100diamond
        d.amount = 100;
        d.cost = "$0.99";
        return d;
    }
    std::int64_t StoredGems() {
        PlayerStore store{PlayerStore::DefaultFile(folder)};
        auto row = store.SelectPlayer(MainPlayerData::currentPlayer->ID());
        auto doc = row ? MainPlayerData::parseFromJson(*row) : std::nullopt;
        return doc ? doc->UserAssetData()->gem : -1;
    }
    static bool AllConfirmed() {
        for (const auto& p : LocalStore::Purchases())
            if (!p.confirmed) return false;
        return true;
    }

    Engine::TestWorld world;
    std::filesystem::path folder = world.dataDir() / "install";
    UserDataController* users = nullptr;
    IAPManager* iap = nullptr;
};

TEST_F(PurchaseOnce, AKillOrAFailedCommitAtEachPointOfAPurchaseGrantsThePackExactlyOnce) {
    struct Case {
        const char* what;
        const char* stage;  // where the purchase's save fails; "" for none
        bool kill;          // the game ends right after the answer
    };
    const Case cases[] = {
        {"the grant's commit fails, the game plays on and quits", "before-commit", false},
        {"the grant's commit fails and the game is killed", "before-commit", true},
        {"killed after the commit, before the confirmation", "after-commit", true},
        {"killed after the confirmation", "", true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.Restart();
        folder = world.dataDir() / ("install" + std::to_string(++index));
        Launch(true);
        const std::int64_t gems = UDB::UserAssetPrimaryCurrency();
        {
            FailingCommit failing;
            failing.stage = c.stage;
            iap->PurchaseDiamond(Pack());
            failing.left = *c.stage ? 1 : 0;  // the request itself was saved before the store was asked
            world.Step();
            ASSERT_EQ(LocalStore::Purchases().size(), 1u) << "charged once";
            EXPECT_EQ(LocalStore::Purchases()[0].confirmed, !*c.stage) << "confirmed only after the grant's commit";
            EXPECT_EQ(UDB::UserAssetPrimaryCurrency() - gems, 100) << "granted in this run";
        }
        Engine::LogSink::ConsumeAll(Engine::LogLevel::Error, [](std::string_view t) {
            return t.find("could not be saved") != std::string_view::npos ||
                   t.find("could not be saved after a purchase") != std::string_view::npos;
        });
        if (c.kill) KillAndRestart();
        else {
            Engine::Application::RaiseQuit();  // the quit save, on a disk with space again
            KillAndRestart();
        }
        EXPECT_EQ(UDB::UserAssetPrimaryCurrency() - gems, 100) << "after the restart: granted exactly once";
        EXPECT_EQ(StoredGems() - gems, 100);
        EXPECT_TRUE(AllConfirmed()) << "the store is finished";
        EXPECT_EQ(LocalStore::Purchases().size(), 1u) << "nobody paid twice";
        // And the next start changes nothing.
        KillAndRestart();
        EXPECT_EQ(UDB::UserAssetPrimaryCurrency() - gems, 100);
    }
}

TEST_F(PurchaseOnce, APurchaseNoRequestTakesIsGrantedOnceFromTheRowThatSellsIt) {
    struct Case {
        const char* what;
        std::function<void(IAPManager&)> buy;
        std::int64_t diamonds;
        int avoidBurn;
    };
    const Case cases[] = {
        {"a 300 pack", [](IAPManager& iap) { iap.PurchaseDiamond(Pack300()); }, 300, 0},
        {"the Sous-Chef bundle", [](IAPManager& iap) { iap.PurchaseBundle(SousChef()); }, 800, 3},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.Restart();
        folder = world.dataDir() / ("rows" + std::to_string(++index));
        Launch(true);
        const std::int64_t gems = UDB::UserAssetPrimaryCurrency();
        {
            FailingCommit failing;
            failing.stage = "before-commit";
            c.buy(*iap);
            failing.left = 1;
            world.Step();
        }
        Engine::LogSink::ConsumeAll(Engine::LogLevel::Error, [](std::string_view t) {
            return t.find("could not be saved") != std::string_view::npos;
        });
        world.Restart();
        // The saved request is gone (an older save, another device): only the catalogue knows the product.
        Launch(false,
               [] { MainPlayerData::currentPlayer->Set(GrantedPurchases::kRequestsKey, Engine::Json::array()); });
        EXPECT_EQ(UDB::UserAssetPrimaryCurrency() - gems, c.diamonds) << "granted once from its row";
        EXPECT_EQ(UDB::UserAssetBoosterValue("AvoidBurn"), c.avoidBurn);
        EXPECT_EQ(StoredGems() - gems, c.diamonds);
        EXPECT_TRUE(AllConfirmed());
        KillAndRestart();
        EXPECT_EQ(UDB::UserAssetPrimaryCurrency() - gems, c.diamonds) << "and never again";
    }
}

TEST_F(PurchaseOnce, APurchaseDeliveredBeforeAPlayerIsLoadedIsGrantedOnceOneIs) {
    const std::int64_t gems = UDB::UserAssetPrimaryCurrency();
    {
        FailingCommit failing;
        failing.stage = "before-commit";
        iap->PurchaseDiamond(Pack());
        failing.left = 1;
        world.Step();
    }
    Engine::LogSink::ConsumeAll(Engine::LogLevel::Error, [](std::string_view t) {
        return t.find("could not be saved") != std::string_view::npos;
    });
    world.Restart();
    MainPlayerData::currentPlayer.reset();
    Launch(false, {}, true);
    world.Step();
    EXPECT_EQ(UDB::UserAssetPrimaryCurrency() - gems, 100);
    EXPECT_EQ(StoredGems() - gems, 100);
    EXPECT_TRUE(AllConfirmed());
}

TEST_F(PurchaseOnce, ADoubleValuePackAnsweredAfterItsEventEndedIsCreditedAsPaidFor) {
    auto* event = Engine::GameObject::Create("Event")->AddComponent<Panterra::Shop::DiamondEventController>();
    event->eventType = Panterra::Shop::DiamondEventType::DoubleValue;
    const std::int64_t gems = UDB::UserAssetPrimaryCurrency();
    DiamondItemData d;
    d.idProduct = 2;  // com.panterra.650diamond
    d.amount = 650;
    d.cost = "$9.99";
    iap->PurchaseDiamond(d);
    event->eventType = Panterra::Shop::DiamondEventType::None;  // the event ends before the store answers
    world.Step();
    ASSERT_EQ(LocalStore::Purchases().size(), 1u);
    EXPECT_EQ(LocalStore::Purchases()[0].productId, "com.panterra.650diamond.200");
    EXPECT_EQ(UDB::UserAssetPrimaryCurrency() - gems, 1300);
}

TEST_F(PurchaseOnce, TheGrantedIdsAreBoundedToTheLastFiftyAndAWronglyTypedListFailsTheDocument) {
    namespace GP = Panterra::UserData::GrantedPurchases;
    MainPlayerData doc;
    for (int i = 0; i < 60; ++i) GP::Record(doc, "T" + std::to_string(i));
    GP::Record(doc, "T59");  // once
    EXPECT_EQ(doc.Find(GP::kGrantedKey)->size(), GP::kKept);
    EXPECT_FALSE(GP::Contains(doc, "T9"));
    EXPECT_TRUE(GP::Contains(doc, "T10"));
    EXPECT_TRUE(GP::Contains(doc, "T59"));
    std::string why;
    EXPECT_FALSE(MainPlayerData::parseFromJson(R"({"ID":"p","IapGranted":"T1"})", &why).has_value());
    EXPECT_NE(why.find("\"IapGranted\" holds"), std::string::npos) << why;
    EXPECT_FALSE(MainPlayerData::parseFromJson(R"({"ID":"p","IapGranted":[1]})").has_value());
    Engine::LogSink::ConsumeAll(Engine::LogLevel::Error, [](std::string_view) { return true; });
}

}  // namespace
