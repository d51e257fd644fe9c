/*
 * Checks the world map's scrolling and its way back, and what a press on each country's button
 * does to the player's store. A Rig supplies the world, the menu, the popups and scripted bundle
 * downloads, and a button made from it needs one step to start before it is pressed. A press
 * either does nothing, shows the coming soon notice, or fetches the country's bundle, adds a
 * record if none is saved, makes the country current and loads the menu again. The Rig's store is
 * reached through static calls, so each case builds a new Rig.
 */
#include <gtest/gtest.h>

#include "app/LoadingRef.h"
#include "app/WorldButton.h"
#include "app/WorldMapController.h"
#include "data/userdata/FirstVisitCountry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/app/worldmap/WorldMapKit.h"

namespace {

using namespace WorldMapKit;
using Mode = BundleScript::Mode;

// Null while the country has no record, which the tests use to tell a first visit from a later
// one.
const Country* Saved(GD::ECountry c) { return UDB::GetCountryDataByID(static_cast<int>(c)); }

// A map of two pages: a canvas of the given width, the scroll's content with its horizontal layout, and a
// country object of no rectangle (so the layout leaves it where it is put) at local x 1764.
struct SmallMap {
    WorldMapController* map = nullptr;
    Engine::RectTransform* content = nullptr;
    Engine::HorizontalLayoutGroup* layout = nullptr;

    // Only the country named by `listed` enters the map's list, though both exist in the content,
    // so a test can make the current country one the map does not know.
    SmallMap(float canvasWidth, const char* listed) {
        auto* root = Engine::GameObject::Create("WorldMap");
        // Inactive while it is put together, so the map does not start before its canvas, scroll
        // and country list are set.
        root->SetActive(false);
        root->AddComponent<Engine::RectTransform>()->sizeDelta = {canvasWidth, 1920};
        auto* canvas = root->AddComponent<Engine::Canvas>();
        auto* view = Engine::GameObject::Create("Countries", root);
        view->AddComponent<Engine::RectTransform>()->sizeDelta = {canvasWidth, 1600};
        auto* scroll = view->AddComponent<Engine::ScrollRect>();
        scroll->vertical = false;
        scroll->movementType = Engine::ScrollMovementType::Unrestricted;
        auto* contentObject = Engine::GameObject::Create("Content", view);
        content = contentObject->AddComponent<Engine::RectTransform>();
        // Two pages of 1176 each, which puts their centres at 588 and 588 + 1176 = 1764, the
        // positions of the two countries below.
        content->sizeDelta = {2352, 1600};
        layout = contentObject->AddComponent<Engine::HorizontalLayoutGroup>();
        scroll->content = content;
        Engine::GameObject::Create("NewYork", contentObject)->transform().localPosition = {588, 0, 0};
        Engine::GameObject::Create("Paris", contentObject)->transform().localPosition = {1764, 0, 0};
        map = root->AddComponent<WorldMapController>();
        map->canvas = canvas;
        map->CountryScroll = scroll;
        map->countryObj.push_back(contentObject->FindChild(listed));
        root->SetActive(true);
    }
};

TEST(WorldMap, CentresTheFirstPageAndOnceLaidOutScrollsToTheCurrentCountryWhenItIsListed) {
    Rig rig;
    ASSERT_NE(rig.kit.Resolve<LoadingRef>(), nullptr);
    // Raised beforehand so that the check below proves the map's start cleared it.
    rig.kit.Resolve<LoadingRef>()->IsShowOffer = true;
    UDB::SetUserAssetCurrentCountry("Paris");
    SmallMap listed(1376, "Paris");
    rig.world().Steps(3);
    EXPECT_FALSE(rig.kit.Resolve<LoadingRef>()->IsShowOffer) << "the offer may open again on the next road map";
    // The left padding centres the first page on the canvas: 1376 / 2 - 588 = 100.
    EXPECT_EQ(listed.layout->padding.left, 100);
    // Paris at 1764 must move to where the first page's centre was, so the content shifts by 588 -
    // 1764 = -1176, exactly one page.
    EXPECT_FLOAT_EQ(listed.content->transform().localPosition.x, -1176);

    // The focus waits for the layout to give the content a width.
    SmallMap waiting(1376, "Paris");
    // Taken away before the first step, so the map starts with a content that has no width yet.
    waiting.content->sizeDelta = {0, 1600};
    rig.world().Steps(5);
    EXPECT_FLOAT_EQ(waiting.content->transform().localPosition.x, 0);
    waiting.content->sizeDelta = {2352, 1600};
    rig.world().Steps(2);
    EXPECT_FLOAT_EQ(waiting.content->transform().localPosition.x, -1176);

    // Paris is current but only New York is listed: the map opens at its start.
    SmallMap unlisted(1080, "NewYork");
    rig.world().Steps(3);
    // The same sum on a narrower canvas goes below zero: 1080 / 2 - 588 = -48. The page is wider
    // than the screen and overhangs it equally on both sides.
    EXPECT_EQ(unlisted.layout->padding.left, -48);
    EXPECT_FLOAT_EQ(unlisted.content->transform().localPosition.x, 0);
}

TEST(WorldMap, BackGoesToTheCurrentCountrysRoadMap) {
    Rig rig;
    SmallMap small(1080, "NewYork");
    rig.world().Step();
    // Raised by hand because this map has no country button, whose start would otherwise raise it.
    // Back clears it at once, while the menu load takes further frames.
    rig.kit.menu->isWorldMap = true;
    small.map->Back();
    EXPECT_FALSE(rig.kit.menu->isWorldMap);
    ASSERT_TRUE(rig.world().RunUntil([&] { return rig.kit.menuLoads == 1; }));
}

// The look depends on both inputs: a button shows itself locked below 110 tickets or when forced.
// The first two rows sit on either side of the limit, 109 and 110.
TEST(WorldButton, ShowsItselfLockedBelowItsTicketsOrWhenForcedAndOnlyAnUnlockedOneEnters) {
    struct Case {
        const char* what;
        int tickets;
        bool isLocked;
        bool locked;
    };
    const Case cases[] = {
        {"one ticket short", 109, false, true},
        {"exactly enough", 110, false, false},
        {"plenty", 500, false, false},
        {"forced locked", 500, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        Rig::SetTotalTickets(c.tickets);
        // Lowered first, so that finding it raised after one step shows that the button's start
        // did it.
        rig.kit.menu->isWorldMap = false;
        auto* paris = rig.Make<ParisButton>(GD::ECountry::Paris, 110, c.isLocked);
        rig.world().Step();
        EXPECT_TRUE(rig.kit.menu->isWorldMap);
        EXPECT_EQ(paris->lockObject->activeSelf(), c.locked);
        EXPECT_EQ(paris->unlockObjects->activeSelf(), !c.locked);
        EXPECT_EQ(paris->interactable, !c.locked) << "a locked button keeps the scene's tappable state";

        paris->interactable = true;  // even when tappable, too few tickets do nothing
        paris->Release();
        rig.world().RunFor(0.5f);
        // Tickets alone decide here. The forced row, with 500 tickets and its locked look showing,
        // still enters once it is made tappable.
        const bool enters = c.tickets >= 110;
        EXPECT_EQ(UDB::UserAssetCurrentCountry(), enters ? "Paris" : "NewYork");
        EXPECT_EQ(rig.bundles.requested.size(), enters ? 1u : 0u);
        if (enters) rig.world().ExpectLogged(Engine::LogLevel::Error, "Paris");  // its data do not ship here
    }
}

// The bundle script answers at once, so the request, the new record and the switch of country can
// be checked right after Release, before any frame runs.
TEST(WorldButton, AFirstVisitBuildsTheCountrysRecordAndLoadsItsRoadMap) {
    struct Case {
        GD::ECountry country;
        const char* bundle;
        const char* current;
        int firstId;
    };
    const Case cases[] = {
        {GD::ECountry::Paris, "parisbundle", "PatisserieTruck", 5},
        {GD::ECountry::Japan, "japanbundle", "SushiBar", 8},
        {GD::ECountry::Italy, "italybundle", "Pizzeria", 11},
    };
    for (const auto& c : cases) {
        const std::string name = Engine::EnumName(c.country);
        SCOPED_TRACE(name);
        Rig rig;
        Rig::SetTotalTickets(1000);
        // The casts give the three branches one common pointer type, which the conditional
        // operator cannot find between sibling classes.
        WorldButton* button =
            c.country == GD::ECountry::Paris   ? static_cast<WorldButton*>(rig.Make<ParisButton>(c.country, 100))
            : c.country == GD::ECountry::Japan ? static_cast<WorldButton*>(rig.Make<JapanButton>(c.country, 100))
                                               : static_cast<WorldButton*>(rig.Make<ItalyButton>(c.country, 100));
        rig.world().Step();
        ASSERT_EQ(Saved(c.country), nullptr);
        button->Release();
        EXPECT_EQ(rig.bundles.requested, std::vector<std::string>{c.bundle});
        ASSERT_NE(Saved(c.country), nullptr);
        const Country& record = *Saved(c.country);
        EXPECT_EQ(record.id, static_cast<int>(c.country));
        EXPECT_EQ(record.countryName, name);
        EXPECT_EQ(record.currentRestaurant, c.current);
        EXPECT_EQ(record.currentMapLevel, 1);
        EXPECT_EQ(record.nextMapLevel, 1);
        ASSERT_EQ(record.restaurants.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            // A country's restaurants have consecutive ids: Paris, starting at 5, gets 5, 6 and 7.
            // The first is open to play and the other two start locked.
            EXPECT_EQ(record.restaurants[i].id, c.firstId + i);
            EXPECT_EQ(record.restaurants[i].name, Engine::EnumName(static_cast<GD::ERestaurant>(c.firstId + i)));
            EXPECT_EQ(record.restaurants[i].state, i == 0 ? "Current" : "Locked");
            EXPECT_TRUE(record.restaurants[i].levels.empty());
        }
        EXPECT_EQ(UDB::UserAssetCurrentCountry(), name);
        EXPECT_FALSE(rig.kit.menu->isWorldMap);
        // Waits for the road map to finish setting itself up as well as for the load, so that the
        // error about the country's data has been logged before it is looked for.
        ASSERT_TRUE(rig.world().RunUntil([&] { return rig.kit.menuLoads == 1 && !rig.kit.menu->IsInitLevelMap(); }));
        rig.world().ExpectLogged(Engine::LogLevel::Error, name);
    }
}

TEST(WorldButton, ALaterVisitTakesTheSavedRecordAsItStands) {
    Rig rig;
    Rig::SetTotalTickets(1000);
    Country saved = *Panterra::UserData::FirstVisitCountry(GD::ECountry::Italy);
    saved.tickets = 7;
    // A first-visit record has no levels, so this one shows whether the saved record was kept or
    // replaced by a new one.
    saved.restaurants[0].levels.push_back(RestaurantLevel{});
    Rig::Countries().push_back(saved);
    auto* italy = rig.Make<ItalyButton>(GD::ECountry::Italy, 100);
    rig.world().Step();
    italy->Release();
    EXPECT_EQ(UDB::UserAssetCurrentCountry(), "Italy");
    EXPECT_EQ(*Saved(GD::ECountry::Italy), saved);
    EXPECT_EQ(Rig::Countries().size(), 2u);
    rig.world().RunFor(1);
    rig.world().ExpectLogged(Engine::LogLevel::Error, "Italy");
}

// Unlike the other countries entered here, New York requests no bundle, so its switch waits for no
// download.
TEST(WorldButton, NewYorkBuildsNoRecordAndEntersItsSavedOne) {
    Rig rig;
    // Makes another country current, since entering New York from New York would show no change.
    // No Paris record is added, which is why one record is expected at the end.
    UDB::SetUserAssetCurrentCountry("Paris");
    auto* newYork = rig.Make<NewYorkButton>(GD::ECountry::NewYork, 0);
    rig.world().Step();
    newYork->Release();
    EXPECT_EQ(UDB::UserAssetCurrentCountry(), "NewYork");
    EXPECT_EQ(Rig::Countries().size(), 1u);
    EXPECT_TRUE(rig.bundles.requested.empty());
    ASSERT_TRUE(rig.world().RunUntil([&] { return rig.kit.menuLoads == 1; }));
}

// The order matters: record and current country are written only after the download succeeds, so a
// player who loses the connection stays in a country whose files are present.
TEST(WorldButton, ParisEntersOnlyOnceItsBundleIsInAndAFailedDownloadWritesNothing) {
    {
        Rig rig;
        Rig::SetTotalTickets(110);
        auto* paris = rig.Make<ParisButton>(GD::ECountry::Paris, 110);
        rig.world().Step();
        const auto before = Rig::Countries();

        // Holds the download open: its completion is kept in pendingFinish until the test calls
        // it.
        rig.bundles.mode = Mode::Deferred;
        paris->Release();
        rig.world().RunFor(1);
        EXPECT_EQ(Rig::Countries(), before) << "nothing is written while the files come in";
        EXPECT_EQ(UDB::UserAssetCurrentCountry(), "NewYork");
        EXPECT_EQ(rig.kit.menuLoads, 0);
        // Entry happens inside this call, so the store can be checked straight after it. The menu
        // load still needs frames of its own.
        rig.bundles.pendingFinish();
        EXPECT_EQ(UDB::UserAssetCurrentCountry(), "Paris");
        EXPECT_NE(Saved(GD::ECountry::Paris), nullptr);
        ASSERT_TRUE(rig.world().RunUntil([&] { return rig.kit.menuLoads == 1 && !rig.kit.menu->IsInitLevelMap(); }));
        rig.world().ExpectLogged(Engine::LogLevel::Error, "Paris");
    }
    // Built after the block above has destroyed its Rig, so the two do not share the store.
    Rig failing;
    Rig::SetTotalTickets(110);
    failing.bundles.mode = Mode::Fails;
    auto* offline = failing.Make<ParisButton>(GD::ECountry::Paris, 110);
    failing.world().Step();
    // A copy of the records, so the comparison after the failed download covers their contents and
    // not just their number.
    const auto untouched = Rig::Countries();
    offline->Release();
    failing.world().RunFor(1);
    EXPECT_EQ(Rig::Countries(), untouched);
    EXPECT_EQ(UDB::UserAssetCurrentCountry(), "NewYork");
    EXPECT_EQ(Rig::NoticeTitle(), "noti_no_internet_title");
    EXPECT_EQ(failing.kit.menuLoads, 0);
}

// Two things lead to the notice for a country that can otherwise be entered: absent game data, or,
// for Paris and Italy, being forced locked while the unlocked look is showing. Brazil, Russia and
// Australia give it even with game data and 1000 tickets.
TEST(WorldButton, CountriesWithoutContentOnlyAnnounceThemselvesAsComingSoon) {
    struct Case {
        const char* what;
        // A factory rather than a button, because each row needs its own class and the Rig it is
        // made in does not exist until the loop runs.
        std::function<WorldButton*(Rig&)> make;
        bool showUnlockedLook;  // shown after the set-up
        bool hasGameData;
        bool comingSoon;
    };
    const Case cases[] = {
        {"Paris forced locked with the unlocked look",
         [](Rig& r) { return r.Make<ParisButton>(GD::ECountry::Paris, 0, true, true); }, true, true, true},
        {"Italy forced locked with the unlocked look",
         [](Rig& r) { return r.Make<ItalyButton>(GD::ECountry::Italy, 0, true, true); }, true, true, true},
        {"Japan has no such test", [](Rig& r) { return r.Make<JapanButton>(GD::ECountry::Japan, 0, true, true); }, true,
         true, false},
        {"Brazil", [](Rig& r) { return r.Make<BrazilButton>(GD::ECountry::Brazil, 0); }, false, true, true},
        {"Russia with tickets to spare",
         [](Rig& r) { return r.Make<RussiaButton>(GD::ECountry::Russia, 0, false, true); }, false, true, true},
        {"Australia", [](Rig& r) { return r.Make<AustraliaButton>(GD::ECountry::Australia, 0, true, true); }, false,
         true, true},
        {"Japan whose game data do not ship", [](Rig& r) { return r.Make<JapanButton>(GD::ECountry::Japan, 0); }, false,
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.bundles.hasGameData = c.hasGameData;
        Rig::SetTotalTickets(1000);
        WorldButton* button = c.make(rig);
        rig.world().Step();
        // Must follow the step: the button's start hides the unlocked look of a forced-locked
        // button, which would undo it.
        if (c.showUnlockedLook) button->unlockObjects->SetActive(true);
        // Start-up switches a locked button off, so it is made tappable again for the press to
        // reach its own checks.
        button->interactable = true;
        button->Release();
        rig.world().RunFor(0.5f);
        EXPECT_EQ(Rig::NoticeTitle(), c.comingSoon ? "noti_comingsoon_title" : "");
        if (c.comingSoon) {
            EXPECT_TRUE(rig.bundles.requested.empty());
            EXPECT_EQ(Rig::Countries().size(), 1u) << "no record";
            EXPECT_EQ(UDB::UserAssetCurrentCountry(), "NewYork");
            Rig::Popups()->Notification->buttonOk->Release();
            rig.world().RunFor(0.5f);
            EXPECT_TRUE(Rig::Popups()->stackPopup.empty()) << "its OK releases the stack";
        } else {
            // The forced-locked Japan row ends here: it goes on to request its bundle where Paris
            // and Italy stop at the notice.
            EXPECT_EQ(rig.bundles.requested.size(), 1u);
            rig.world().RunFor(1);
            rig.world().ExpectLogged(Engine::LogLevel::Error, "Japan");
        }
    }
}

}  // namespace
