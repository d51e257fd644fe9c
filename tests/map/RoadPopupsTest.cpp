// The restaurant-complete, badge, new-dishes, end-of-road and infinite-lives popups, and the back key over
// the six road map popups, opened through the popup controller in a bare world.
#include <gtest/gtest.h>

#include <functional>

#include "data/gamedata/ArraySpriteData.h"
#include "data/gamedata/DataAssetJson.h"
#include "data/gamedata/EBooster.h"
#include "data/gamedata/JsonHelper.h"
#include "data/gamedata/StringData.h"
#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "map/PopupBadgeLevel.h"
#include "map/PopupFindTicketEndMap.h"
#include "map/PopupGiftLevel.h"
#include "map/PopupNewTruckDishes.h"
#include "map/PopupTruckComplete.h"
#include "retention/PopupInfinityLive.h"
#include "shop/records/IAPData.h"
#include "shop/records/TicketsItem.h"
#include "tests/map/RoadPopupFixture.h"

using namespace RoadPopupTesting;

namespace {
// gtest builds a new object of this class for each TEST_F, so the recorded steps and the rig's
// other members start fresh in each test, while popups opened twice within one test share the same
// menu slots.
class RoadPopups : public ::testing::Test, public RoadPopupRig {};
}  // namespace

// The six cases run one after another in the same world. Where the opener takes an "exit" action,
// the back key must run that one. The restaurant-complete and infinite-lives popups get no such
// action, and for them it must run "ok".
TEST_F(RoadPopups, TheBackKeyHidesEachPopupAndRunsItsOwnActionOnce) {
    struct Case {
        const char* name;
        std::function<void(RoadPopupRig&)> open;
        // A function rather than a pointer, because the menu's slot is read after open has run.
        std::function<PopupBase*(RoadPopupRig&)> popup;
        const char* ran;
    };
    const Case cases[] = {
        {"gift",
         [](RoadPopupRig& r) {
             // Three differently named actions go in, so a back key wired to the wrong one shows
             // up in the steps as "ok" or "buy" instead of "exit".
             r.controller->ShowGiftLevel(r.menu, 3, 10, r.Caller("ok"), r.Caller("exit"), r.Caller("buy"));
         },
         [](RoadPopupRig& r) -> PopupBase* { return r.menu->GiftLevel.Get(); }, "exit"},
        {"badge",
         [](RoadPopupRig& r) {
             r.controller->ShowBadgeLevel(r.menu, "badge_level_title_text_gold",
                                          "badge_level_message_text_complete_gold", {}, "badge_gold", r.Caller("ok"),
                                          r.Caller("exit"));
         },
         [](RoadPopupRig& r) -> PopupBase* { return r.menu->BadgeLevel.Get(); }, "exit"},
        {"new dishes",
         [](RoadPopupRig& r) {
             r.controller->ShowNewTruckDishes(r.menu, "", "new_truck_dish_have", "new_truck_unlock_1_BurgerTruck", 30,
                                              {2, 10}, r.Caller("ok"), r.Caller("exit"));
         },
         [](RoadPopupRig& r) -> PopupBase* { return r.menu->NewTruckDishes.Get(); }, "exit"},
        {"restaurant complete",
         [](RoadPopupRig& r) {
             // The second action here belongs to the account button and is no exit. The back key
             // must therefore record "ok" and never "account".
             r.controller->ShowTruckComplete(r.menu, 30, 60, "Helper", 2, r.Caller("ok"), r.Caller("account"));
         },
         [](RoadPopupRig& r) -> PopupBase* { return r.menu->TruckComplete.Get(); }, "ok"},
        {"infinite lives", [](RoadPopupRig& r) { r.controller->ShowInfinityLive(r.menu, 60, r.Caller("ok")); },
         [](RoadPopupRig& r) -> PopupBase* { return r.menu->InfinityLive.Get(); }, "ok"},
        {"end of road",
         [](RoadPopupRig& r) {
             r.controller->ShowFindTicketEndMap(r.menu, "find_ticket_endmap_NewYork_1", "find_ticket_endmap_NewYork_2",
                                                "find_ticket_endmap_NewYork_3", "find_ticket_endmap_NewYork_4", "", 4,
                                                110, r.Caller("ok"), r.Caller("exit"));
         },
         [](RoadPopupRig& r) -> PopupBase* { return r.menu->FindTicketEndMap.Get(); }, "exit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The steps outlive a case. Without the clear, the second popup would be compared with the
        // first one's "exit" still in front of its own.
        steps.clear();
        c.open(*this);
        PopupBase* popup = c.popup(*this);
        ASSERT_NE(popup, nullptr);
        // The back key acts once the scale-in has ended. Pressed right after the open it would do
        // nothing, and the popup would still show below.
        Settle();
        BackKey();
        // The pointer taken before the close is read again here, so this relies on a closed popup
        // being hidden and kept, not destroyed.
        EXPECT_FALSE(Shows(popup)) << "hidden by the popup itself";
        EXPECT_EQ(steps, Steps{c.ran});
        // The popup hides itself, but the stack is emptied by the caller's action through
        // ReleaseStack. An action that never ran would therefore fail here as well as in the
        // steps.
        EXPECT_EQ(Stack(), 0u);
        BackKey();  // the caller took it off the stack: nothing more
        EXPECT_EQ(steps, Steps{c.ran});
    }
}

// One popup is opened three times: without parameters, with {5, 8}, and without again. The third
// opening matters because the kept popup still carries the text written by the second.
TEST_F(RoadPopups, TheBadgeShowsItsNumbersOnlyWithParametersAndElseTheTemplatesMessage) {
    controller->ShowBadgeLevel(menu, "badge_level_title_text_silver", "badge_level_message_text_progress_silver", {},
                               "badge_silver", Caller("ok"), Caller("exit"));
    // One step is enough for the texts to be readable. The longer Settle is needed just before a
    // button is pressed.
    world.Step();
    auto* badge = menu->BadgeLevel.Get();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(Shown(badge->title), "Silver badge");
    EXPECT_EQ(Picture(badge->iconBadge), "badge_silver");
    const std::string templateMessage = "Every level has 3 stars: the gold badge is yours!";
    // The message key passed in is the progress one for silver, yet the template's own sentence
    // about gold shows. With an empty parameter list the key is not applied to the message at all.
    EXPECT_EQ(Shown(badge->message), templateMessage);

    Settle();
    badge->buttonOk->Release();
    // Gives the popup time to scale out and run its action before the steps are read and it is
    // opened again.
    world.RunFor(0.4f);
    EXPECT_EQ(steps, Steps{"ok"});
    controller->ShowBadgeLevel(menu, "badge_level_title_text_silver", "badge_level_message_text_progress_silver",
                               {5, 8}, "badge_silver", Caller("ok"), Caller("exit"));
    world.Step();
    // The slot hands back the same object, which is why the badge pointer stays usable for the
    // remaining checks without being fetched again.
    EXPECT_EQ(menu->BadgeLevel.Get(), badge);
    // The parameters fill the sentence in order: 5 is the count reached and 8 the number of
    // levels.
    EXPECT_EQ(Shown(badge->message),
              "5 of 8 levels have 2 stars or more.\nGet 2 stars everywhere for the silver badge!");
    EXPECT_TRUE(badge->title->param.empty()) << "the title takes no parameters";

    // Shown again without parameters, the kept popup brings the template's message back.
    Settle();
    badge->buttonExit->Release();
    world.RunFor(0.4f);
    controller->ShowBadgeLevel(menu, "badge_level_title_text_gold", "badge_level_message_text_complete_gold", {},
                               "badge_gold", Caller("ok"), Caller("exit"));
    world.Step();
    EXPECT_EQ(Shown(badge->title), "Gold badge");
    EXPECT_EQ(Shown(badge->message), templateMessage);
    // The steps are not cleared between openings, so both presses are listed in order: "ok" closed
    // the first showing and "exit" the second. The third is never closed.
    EXPECT_EQ(steps, (Steps{"ok", "exit"}));
}

// Two openings of the same popup cover both sides: 0 minutes and no picture leave the template's
// content alone, then 90 minutes and "ticket" replace it.
TEST_F(RoadPopups, NewDishesWriteTheirLivesOnlyWhenThereAreSome) {
    controller->ShowNewTruckDishes(menu, "", "new_truck_dish_have", "new_truck_unlock_1_BurgerTruck", 0, {3, 10},
                                   Caller("ok"), Caller("exit"));
    world.Step();
    auto* dishes = menu->NewTruckDishes.Get();
    ASSERT_NE(dishes, nullptr);
    // The list {3, 10} fills the message's two numbers in order, tickets held and then tickets
    // needed.
    EXPECT_EQ(Shown(dishes->message), "You have 3 of the 10 tickets that open it.");
    EXPECT_EQ(Shown(dishes->textNewTruck), "The Burger Truck serves burgers and fries.");
    EXPECT_EQ(Shown(dishes->valueLive), "") << "0 minutes leave the template's text";
    EXPECT_EQ(Picture(dishes->imageNewTruck), "item_gift") << "no picture given: the template's";

    Settle();
    dishes->buttonOk->Release();
    // The second press comes before any frame has run. The action must still be recorded once, or
    // a quick double tap would run the caller's step twice.
    dishes->buttonOk->Release();  // while it scales out
    world.RunFor(0.4f);
    EXPECT_EQ(steps, Steps{"ok"});
    controller->ShowNewTruckDishes(menu, "ticket", "new_truck_dish_have", "new_truck_unlock_1_SteakGrillTruck", 90,
                                   {5, 10}, Caller("ok"), Caller("exit"));
    world.Step();
    // 90 minutes are split into 60 + 30, hence one hour and thirty minutes.
    EXPECT_EQ(Shown(dishes->valueLive), "1h 30m");
    EXPECT_EQ(Picture(dishes->imageNewTruck), "ticket");
    EXPECT_EQ(Shown(dishes->message), "You have 5 of the 10 tickets that open it.");
}

// Both buttons lead to the first action. The popup also keeps what its first opening gave it,
// values and actions alike, so a second opening with other arguments changes neither.
TEST_F(RoadPopups, ARestaurantCompleteShowsItsRewardsAndBothButtonsRunOk) {
    // The actions hold these counters by reference, and the kept popup still runs the first action
    // at the last press, so they have to live until the test ends.
    int ok = 0, account = 0;
    controller->ShowTruckComplete(
        menu, 30, 90, "DoubleCoin", 2,
        [&] {
            ++ok;
            // Takes the popup off the stack as the rig's Caller does. A handwritten action has to
            // do this itself.
            controller->ReleaseStack();
        },
        [&] { ++account; });
    world.Step();
    auto* complete = menu->TruckComplete.Get();
    ASSERT_NE(complete, nullptr);
    EXPECT_FALSE(complete->btnLoginFacebook->gameObject().activeSelf());
    EXPECT_EQ(Shown(complete->valueGem), "X30");
    EXPECT_EQ(Shown(complete->valueLive), "1h 30m");
    // The pictures are stored from index 0 while the booster values start at 1, so value 4 reads
    // index 4 - 1 = 3. The next check pins the actual name, which guards against a reordered list.
    EXPECT_EQ(Picture(complete->iconBooster), complete->iconBoosterData.data.at(3));  // DoubleCoin is 4
    EXPECT_EQ(Picture(complete->iconBooster), "booster_doublecoin");
    EXPECT_EQ(Shown(complete->valueBooster), "X2");

    Settle();
    complete->ButtonOk()->Release();
    world.RunFor(0.4f);
    EXPECT_FALSE(Shows(complete));
    EXPECT_EQ(ok, 1);
    // Each argument differs from the first opening and both actions are empty. If the popup took
    // them over, the gem text would become "X99" and the next press would leave ok at 1.
    controller->ShowTruckComplete(menu, 99, 1, "Helper", 9, {}, {});  // kept: not initialised again
    Settle();
    EXPECT_EQ(Shown(complete->valueGem), "X30");
    complete->ButtonExit()->Release();
    world.RunFor(0.4f);
    // The exit button ran the action of the first opening, taking the count from 1 to 2. The
    // account action was reached by neither button.
    EXPECT_EQ(ok, 2);
    EXPECT_EQ(account, 0);
}

// A booster name without a picture must not stop the popup from opening: it logs an error, and the
// icon stays as the template has it.
TEST_F(RoadPopups, AnUnknownBoosterLeavesTheIconAndIsLogged) {
    controller->ShowTruckComplete(menu, 1, 1, "Rocket", 1, {}, {});
    world.ExpectLogged(Engine::LogLevel::Error, "no booster picture for 'Rocket'");
    ASSERT_NE(menu->TruckComplete.Get(), nullptr);
    EXPECT_EQ(Picture(menu->TruckComplete->iconBooster), "booster_avoidburn");
}

// The button's number is derived, not passed in: 110 tickets needed less 4 held leaves 106 to
// find.
TEST_F(RoadPopups, TheEndOfTheRoadShowsTheTicketsMissingAndItsOkRunsTheCallersActionOnce) {
    controller->ShowFindTicketEndMap(menu, "find_ticket_endmap_NewYork_1", "find_ticket_endmap_NewYork_2",
                                     "find_ticket_endmap_NewYork_3", "find_ticket_endmap_NewYork_4", "ticket", 4, 110,
                                     Caller("ok"), Caller("exit"));
    world.Step();
    auto* end = menu->FindTicketEndMap.Get();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(Shown(end->message), "You have 4 of the 110 tickets needed.");
    EXPECT_EQ(Shown(end->buttonOkText), "Find 106 more");
    EXPECT_EQ(Shown(end->textChef), "Well done, chef!");
    EXPECT_EQ(Shown(end->textLong), "Replay a level to win its ticket.");
    EXPECT_EQ(Picture(end->imageEndMap), "ticket");
    Settle();
    end->buttonOk->Release();
    // Pressed again before a frame has passed, so one recorded "ok" shows that a closing popup
    // ignores further presses.
    end->buttonOk->Release();
    world.RunFor(0.4f);
    EXPECT_EQ(steps, Steps{"ok"});
    EXPECT_FALSE(Shows(end));
}

TEST_F(RoadPopups, InfiniteLivesShowTheirTimeAndOkRunsTheCallersAction) {
    controller->ShowInfinityLive(menu, 120, Caller("ok"));
    world.Step();
    auto* lives = menu->InfinityLive.Get();
    ASSERT_NE(lives, nullptr);
    // 120 minutes make exactly two hours, and a minutes part of zero is left out instead of being
    // written as "0m".
    EXPECT_EQ(Shown(lives->liveValue), "2h");
    EXPECT_EQ(lives->liveValue->languageId, "Time_short");
    Settle();
    lives->buttonOk->Release();
    world.RunFor(0.4f);
    EXPECT_EQ(steps, Steps{"ok"});
    EXPECT_FALSE(Shows(lives));
}

// Works on the prefabs directly, without controller or rig, to catch assets that have drifted from
// the code. Bindings come first, then a picture for each booster, then the ticket packs, followed
// from the gift popup's data through the sku list to the store's catalogue.
TEST(RoadPopupAssets, EachTemplateBindsEveryFieldAndThePacksSellTicketProductsOfTheStore) {
    Engine::TestWorld world;
    // EXPECT is used because gtest's ASSERT macros return without a value, which a function
    // returning a pointer does not allow.
    auto load = [](const char* name) {
        auto* go = Engine::Instantiate(Engine::Prefab{std::string("prefabs/popup/") + name});
        EXPECT_NE(go, nullptr) << name;
        return go;
    };
    auto* gift = load("PopupGiftLevel")->GetComponent<PopupGiftLevel>();
    ASSERT_NE(gift, nullptr);
    for (bool bound : {gift->buttonOk.IsLive(), gift->buttonExit.IsLive(), gift->buttonBuy.IsLive(),
                       gift->message.IsLive(), gift->buttonOkText.IsLive(), gift->_amount.IsLive(), gift->cost.IsLive(),
                       gift->saleOff.IsLive(), gift->package.IsLive()})
        EXPECT_TRUE(bound);
    EXPECT_EQ(gift->sprites.size(), 3u);

    auto* complete = load("PopupTruckComplete")->GetComponent<PopupTruckComplete>();
    ASSERT_NE(complete, nullptr);
    for (bool bound : {complete->buttonOk.IsLive(), complete->buttonExit.IsLive(), complete->btnLoginFacebook.IsLive(),
                       complete->valueGem.IsLive(), complete->valueLive.IsLive(), complete->valueBooster.IsLive(),
                       complete->iconBooster.IsLive()})
        EXPECT_TRUE(bound);
    for (auto booster : Engine::EnumValues<Panterra::GameData::EBooster>()) {
        // Same shift by one as in the popup. A booster with value 0 would give -1, which turns
        // into a huge unsigned index and is caught by the bound check below.
        const auto index = static_cast<std::size_t>(static_cast<int>(booster) - 1);
        ASSERT_LT(index, complete->iconBoosterData.data.size()) << Engine::EnumName(booster);
        EXPECT_FALSE(complete->iconBoosterData.data[index].empty()) << Engine::EnumName(booster);
    }

    auto* badge = load("PopupBadgeLevel")->GetComponent<PopupBadgeLevel>();
    ASSERT_NE(badge, nullptr);
    for (bool bound : {badge->buttonOk.IsLive(), badge->buttonExit.IsLive(), badge->title.IsLive(),
                       badge->message.IsLive(), badge->iconBadge.IsLive()})
        EXPECT_TRUE(bound);
    auto* dishes = load("PopupNewTruckDishes")->GetComponent<PopupNewTruckDishes>();
    ASSERT_NE(dishes, nullptr);
    for (bool bound : {dishes->buttonOk.IsLive(), dishes->buttonExit.IsLive(), dishes->message.IsLive(),
                       dishes->textNewTruck.IsLive(), dishes->valueLive.IsLive(), dishes->imageNewTruck.IsLive()})
        EXPECT_TRUE(bound);
    auto* end = load("PopupFindTicketEndMap")->GetComponent<PopupFindTicketEndMap>();
    ASSERT_NE(end, nullptr);
    for (bool bound : {end->buttonOk.IsLive(), end->buttonExit.IsLive(), end->message.IsLive(),
                       end->buttonOkText.IsLive(), end->textChef.IsLive(), end->textWish.IsLive(),
                       end->textGift.IsLive(), end->textLong.IsLive(), end->imageEndMap.IsLive()})
        EXPECT_TRUE(bound);
    auto* lives = load("PopupInfinityLive")->GetComponent<PopupInfinityLive>();
    ASSERT_NE(lives, nullptr);
    EXPECT_TRUE(lives->liveValue.IsLive());
    EXPECT_TRUE(lives->buttonOk.IsLive());

    // The packs: at least three, each on a row of the sku list that the store stand-in sells as a
    // consumable ticket product at the pack's own price text.
    using VeloraModule::Utility::JsonHelper;
    const auto packs =
        JsonHelper::FromJson<Panterra::Shop::TicketsItem>(JsonHelper::FixJson(gift->shopTicketsData.data));
    // The minimum also keeps the loop below from passing over an empty list without checking
    // anything.
    ASSERT_GE(packs.size(), 3u);
    const auto skus = JsonHelper::FromJson<Panterra::Shop::IAPData>(JsonHelper::FixJson(
        VeloraModule::DataStorage::LoadDataAsset<VeloraModule::DataStorage::StringData>("store/SkuData").data));
    // A catalogue file that cannot be read counts as an empty list, so the test then fails with
    // the sku that is not sold.
    const auto catalogue = Engine::ParseJson(Engine::Assets::ReadText("store/catalogue.json").value_or("[]"), "store");
    for (const auto& pack : packs) {
        SCOPED_TRACE(pack.idProduct);
        // idProduct is a position in the sku list, not an id of its own, so inserting or
        // reordering sku rows shifts what a pack sells. Both bounds are checked before it is used
        // as an index.
        ASSERT_GE(pack.idProduct, 0);
        ASSERT_LT(static_cast<std::size_t>(pack.idProduct), skus.size());
        const auto& sku = skus[static_cast<std::size_t>(pack.idProduct)];
        // The sku's name carries the ticket count, so a pack of 5 has to point at the row
        // "com.panterra.5tickets".
        EXPECT_EQ(sku.sku, "com.panterra." + std::to_string(pack.valueTickets) + "tickets");
        EXPECT_EQ(sku.productType, "Consumable");
        // The checks inside the loop run just for a matching row. Without this flag, a sku missing
        // from the catalogue would pass unnoticed.
        bool sold = false;
        for (const auto& row : catalogue)
            if (row.value("id", "") == sku.sku) {
                sold = true;
                EXPECT_EQ(row.value("type", ""), "Consumable");
                // Prices are compared as text, so the currency sign and the decimals must match
                // too.
                EXPECT_EQ(row.value("priceText", ""), pack.cost);
            }
        EXPECT_TRUE(sold) << sku.sku;
    }
}
