// The shop's catalogue items as the player sees them: a diamond pack under each sale event with and
// without the store, the life badge, and the name keys of boosters and bundles.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/language/LanguageTextManager.h"
#include "shop/BoosterView.h"
#include "shop/BundleView.h"
#include "shop/DiamondEventController.h"
#include "shop/DiamondView.h"
#include "shop/IAPManager.h"
#include "shop/records/BoosterItemData.h"
#include "shop/records/BundleItemData.h"
#include "shop/records/DiamondItemData.h"
#include "tests/shop/ShopFixture.h"

namespace {

using Panterra::Shop::DiamondEventType;
using Panterra::Shop::DiamondItemData;
using Panterra::Shop::DiamondView;

// The rig is a second base, so its constructor builds a world, a registered player and the sound
// service before any test body runs. GoogleTest makes a new fixture object per test, so no store
// and no sale event exist until Store() or Event() is called.
class ShopViews : public ::testing::Test, public ShopTesting::ShopRig {
protected:
    // ASSERT_TRUE leaves this helper but not the test that called it: when the store fails to
    // start, the failure is recorded and the caller carries on with a manager that is not ready.
    void Store() {
        iap = Engine::GameObject::Create("Purchases")->AddComponent<Panterra::Shop::IAPManager>();
        world.Steps(2);
        ASSERT_TRUE(iap->IsInitialized());
    }
    // One controller serves the whole test; later calls only change its type. Set it before an
    // item's SetData, as the cases below do, because the labels are read right after that call.
    void Event(DiamondEventType kind) {
        if (!event) event = Engine::GameObject::Create("Event")->AddComponent<Panterra::Shop::DiamondEventController>();
        event->eventType = kind;
    }
    DiamondView* Item() {
        return Engine::Instantiate(Engine::Prefab{"prefabs/shop/DiamondItem"})->GetComponent<DiamondView>();
    }
    // A missing label and a switched-off one both read as "(hidden)", which keeps them apart from
    // a label that is shown with empty text. Only the label's own switch is looked at, not its
    // parents'.
    static std::string Shown(const Engine::Ref<Engine::Text>& t) {
        return t && t->gameObject().activeSelf() ? t->text : "(hidden)";
    }
    static bool On(const Engine::Ref<Engine::GameObject>& g) { return g && g->activeSelf(); }

    // Non-null doubles as "the store is running" in the case loop, so it has to be reset by hand
    // when the manager is destroyed.
    Panterra::Shop::IAPManager* iap = nullptr;
    Panterra::Shop::DiamondEventController* event = nullptr;
};

TEST_F(ShopViews, APackShowsEachSaleEventsPricesWithAndWithoutTheStore) {
    struct Case {
        const char* what;
        DiamondEventType kind;
        bool store;
        // Filled in the order id, idProduct, amount, life in hours, price text: {3, 2, 650, 1,
        // "$9.99"} is product 2 with 650 diamonds and one hour of life.
        DiamondItemData row;
        const char* value;
        const char* oldValue;
        const char* cost;
        const char* oldCost;
        // The badge is the life badge: expected for lives of 1, 2 and 6 hours, and not for 0 or
        // 0.005.
        bool x2, xHalf, popular, badge;
    };
    // The order counts, since the store carries over from case to case: it starts for the first,
    // is removed for the second, stays away for the third, starts anew for the fourth and is kept
    // for the fifth.
    const Case cases[] = {
        {"half price, store ready: the event product's price, the plain one struck",
         DiamondEventType::HalfPrice,
         true,
         {3, 2, 650, 1, "$9.99"},
         "650",
         "(hidden)",
         "$4.99",
         "$9.99",
         false,
         true,
         true,
         true},
        {"double value, no store: twice the diamonds, the plain amount struck",
         DiamondEventType::DoubleValue,
         false,
         {4, 3, 1400, 2, "$19.99"},
         "2800",
         "1400",
         "$19.99",
         "(hidden)",
         true,
         false,
         false,
         true},
        {"half price, no store: half the catalogue's text",
         DiamondEventType::HalfPrice,
         false,
         {3, 2, 650, 0, "$9.99"},
         "650",
         "(hidden)",
         "5$",
         "$9.99",
         false,
         true,
         true,
         false},
        {"no event, store ready: the plain product's price",
         DiamondEventType::None,
         true,
         {1, 0, 100, 0.005f, "$0.99"},
         "100",
         "(hidden)",
         "$0.99",
         "(hidden)",
         false,
         false,
         false,
         false},
        {"the pot pack's event product is the 3000 one",
         DiamondEventType::HalfPrice,
         true,
         {5, 4, 3000, 6, "$39.99"},
         "3000",
         "(hidden)",
         "$19.99",
         "$39.99",
         false,
         true,
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.store && !iap) Store();
        if (!c.store && iap) {
            // The step after Destroy lets the world process the removal before the next item is
            // built. Leaving iap set would keep a dangling pointer and make a later store case
            // skip Store().
            Engine::Destroy(&iap->gameObject());
            world.Step();
            iap = nullptr;
        }
        Event(c.kind);
        // Each case gets a new item, so a label or badge switched on by one case cannot leak into
        // the next.
        auto* view = Item();
        view->SetData(c.row, nullptr);
        EXPECT_EQ(Shown(view->value), c.value);
        EXPECT_EQ(Shown(view->oldValue), c.oldValue);
        EXPECT_EQ(Shown(view->cost), c.cost);
        EXPECT_EQ(Shown(view->oldCost), c.oldCost);
        EXPECT_EQ(On(view->x2), c.x2);
        EXPECT_EQ(On(view->xHalf), c.xHalf);
        EXPECT_EQ(On(view->popular), c.popular);
        EXPECT_EQ(On(view->live), c.badge);
    }
    // The last case wants the store, so the loop has to end with one running.
    ASSERT_NE(iap, nullptr);
    // The sale kind is passed in, so the half-price event still set from the last case has no
    // bearing. The pot pack's sale id is built on its amount, 3000diamond, and not on its own
    // name.
    EXPECT_EQ(Panterra::Shop::IAPManager::EventProductId("com.panterra.pot_diamond", DiamondEventType::DoubleValue),
              "com.panterra.3000diamond.200");
}

TEST_F(ShopViews, HalfPricesAndLifeBadgesAreWrittenCultureFreeWithTheUnitWordChosenNotSubstituted) {
    // Half of 4.99 is 2.495, written as 2.5 with the currency sign moved behind the number; 9.99
    // gives 4.995, written as 5 with no trailing zero.
    EXPECT_EQ(DiamondView::HalfValue("$4.99"), "2.5$");
    EXPECT_EQ(DiamondView::HalfValue("$9.99"), "5$");
    EXPECT_EQ(DiamondView::HalfValue("$0.99"), "0.5$");
    struct Case {
        float live;
        DiamondEventType kind;
        const char* text;
    };
    // The unit follows the life before doubling: 0.5 doubled is "60 min", while a plain 1 is "1
    // hrs". A life of 0.009 has no badge even though doubling makes it 0.018.
    const Case cases[] = {
        {0.5f, DiamondEventType::None, "30 min"},      {0.5f, DiamondEventType::DoubleValue, "60 min"},
        {0.5f, DiamondEventType::HalfPrice, "30 min"}, {2, DiamondEventType::DoubleValue, "4 hrs"},
        {1.5f, DiamondEventType::None, "1.5 hrs"},     {0.005f, DiamondEventType::None, ""},
        {0.009f, DiamondEventType::DoubleValue, ""},   {1, DiamondEventType::None, "1 hrs"},
    };
    for (const auto& c : cases) EXPECT_EQ(DiamondView::LiveDuration(c.live, c.kind, " hrs", " min"), c.text) << c.live;
    // A minutes word holding the hours letter stays whole.
    EXPECT_EQ(DiamondView::LiveDuration(0.5f, DiamondEventType::None, "h", "mhin"), "30mhin");
}

TEST_F(ShopViews, BoosterAndBundleNamesTakeTheirWordsKeysAndAnUnknownNameKeepsItsOwn) {
    auto* item =
        Engine::Instantiate(Engine::Prefab{"prefabs/shop/BoosterItem"})->GetComponent<Panterra::Shop::BoosterView>();
    // The word key is built from the name, lower-cased and without its space: "Avoid Burn" becomes
    // "avoidburn", then "booster_avoidburn", with "_des" added for the description.
    Panterra::Shop::BoosterItemData row{1, "Avoid Burn", 3, 60, "AvoidBurn", ""};
    item->SetData(0, row, "booster_avoidburn", "", nullptr);
    EXPECT_EQ(item->tmpName, "booster_avoidburn");
    EXPECT_EQ(item->tmpDes, "booster_avoidburn_des");
    EXPECT_EQ(item->nameBooster->languageId, "booster_avoidburn");
    EXPECT_EQ(item->cost->text, "60");

    auto* other =
        Engine::Instantiate(Engine::Prefab{"prefabs/shop/BoosterItem"})->GetComponent<Panterra::Shop::BoosterView>();
    // Only the name changes; the key argument passed below stays the same, so the different result
    // comes from the row's name. A second item is used because the first one's label already holds
    // a key.
    row.name = "Mystery Spoon";
    other->SetData(1, row, "booster_avoidburn", "", nullptr);
    EXPECT_EQ(other->tmpName, "mysteryspoon") << "the raw lower-case name goes to the information popup";
    EXPECT_EQ(other->nameBooster->languageId, "") << "the label is left as it is";

    auto* bundle =
        Engine::Instantiate(Engine::Prefab{"prefabs/shop/BundleItem"})->GetComponent<Panterra::Shop::BundleView>();
    Panterra::Shop::BundleItemData b;
    b.id = 3;
    b.idProduct = 8;
    b.name = "Sous-Chef Pack";
    b.valueDiamond = 800;
    b.cost = "$11.99";
    b.booster = {{"AvoidBurn", 3}, {"InfinityLive", 360}};
    bundle->SetData(b, "panel", "", Engine::Prefab{"prefabs/shop/BoosterRewardItem"}, {"a", "b"});
    // "Sous-Chef Pack" loses its hyphen and the word "Pack" and is upper-cased, giving
    // "offer_SOUSCHEF".
    EXPECT_EQ(bundle->nameKey, "offer_SOUSCHEF");
    EXPECT_EQ(bundle->cost->text, "$11.99") << "no store: the row's text";
    EXPECT_EQ(bundle->diamondObj->text, "x800");
    // Two booster entries give two children; the 800 diamonds have a label of their own and add no
    // third.
    EXPECT_EQ(bundle->container->transform().childCount(), 2u);
}

}  // namespace
