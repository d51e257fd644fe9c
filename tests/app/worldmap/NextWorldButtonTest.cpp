/*
 * Checks what a press on the button at the end of a road does: ask for more tickets, announce the
 * next country as coming soon, or leave for it. A RoadEnd first sets up the player's store and the
 * road, and its Build then adds the button with scripted bundle downloads. Release starts the
 * flow, and the test world's clock carries it through the boat's run, the download and the switch
 * of country. The outcomes are read from the user store, the requested bundles, the popups and the
 * number of menu loads.
 */
#include <gtest/gtest.h>

#include "app/NextWorldButton.h"
#include "data/userdata/FirstVisitCountry.h"
#include "engine/anim/AnimationState.h"
#include "foundation/button/BaseButton.h"
#include "map/PopupFindTicketEndMap.h"
#include "tests/app/worldmap/WorldMapKit.h"
#include "tests/map/RoadFixture.h"

namespace {

using namespace WorldMapKit;
using Mode = BundleScript::Mode;
using RoadKit::RoadFixture;

// The small road of the map's tests with a next-world button at its end (tickets 110 of New York, to
// Paris), its boat's "run" 2 s long.
template <class Variant>
struct RoadEnd {
    RoadFixture road;
    // The button keeps a pointer to this, so a RoadEnd must stay where it is once Build has run.
    // Its mode may still change after Build, as the failed download below does.
    BundleScript bundles;
    // Null until Build. The two graphics below also stay null unless Build is asked for them and
    // the variant has the matching field.
    Scripted<Variant>* button = nullptr;
    Engine::SkeletonGraphic* boat = nullptr;
    Engine::SkeletonGraphic* balloon = nullptr;

    explicit RoadEnd(GD::ECountry to, bool withBoat, int limit = 16, int revealed = 20) : road(limit, revealed) {}

    // Separate from the constructor so that a test can write tickets and level records in between,
    // before the button starts. The object stays inactive until the fields are set, so the
    // button's start-up finds them complete.
    void Build(GD::ECountry to, bool withBoat, bool withBalloon = false) {
        road.Build();
        auto* object = RoadFixture::Ui("NextWorld", &road.content->gameObject(), {180, 180}, {3900, 0, 0});
        object->SetActive(false);
        button = object->template AddComponent<Scripted<Variant>>();
        button->script = &bundles;
        button->ticketRequires = 110;
        button->country = to;
        // Lets one template serve variants that have no such field: for them the branch drops out
        // at compile time and withBoat has no effect.
        if constexpr (requires { button->boat; }) {
            if (withBoat) {
                boat = RoadFixture::Ui("Boat", object, {200, 200})->AddComponent<Engine::SkeletonGraphic>();
                boat->skeletonDataAsset = "anim/map_boat";
                button->boat = boat;
            }
        }
        if constexpr (requires { button->balloon; }) {
            if (withBalloon) {
                balloon = RoadFixture::Ui("Balloon", object, {100, 100})->AddComponent<Engine::SkeletonGraphic>();
                balloon->skeletonDataAsset = "anim/map_balloon";
                button->balloon = balloon;
            }
        }
        object->SetActive(true);
        road.RunStartUp();
    }
    Engine::TestWorld& world() { return road.kit.world; }
    PopupFindTicketEndMap* FindTicket() const { return road.menu->FindTicketEndMap.Get(); }
    // An empty string covers no graphic, no animation state and an idle track 0 alike, so cases
    // without a boat need no branch of their own.
    static std::string Playing(Engine::SkeletonGraphic* s) {
        if (!s) return "";
        auto* state = s->GetAnimationState();
        auto entry = state ? state->GetCurrent(0) : nullptr;
        return entry ? entry->AnimationName() : "";
    }
};

// Writes through the record unchecked, so the RoadEnd must already exist to have put New York's
// record (id 1) in the store.
void NewYorkTickets(std::int64_t n) { UDB::GetCountryDataByID(1)->tickets = n; }

// Each of the first three rows differs from the last in one input. 109 against a need of 110 is
// short while 110 itself is enough, so the limit is inclusive; the flag and the absent game data
// lead to the same notice.
TEST(NextWorldButton, TooFewTicketsOpenFindTicketsComingSoonOpensTheNoticeAndEnoughDeparts) {
    struct Case {
        const char* what;
        std::int64_t tickets;
        bool isComingSoon;
        bool hasGameData;
        const char* opens;  // "find", "soon" or "departs"
    };
    const Case cases[] = {
        {"one ticket short", 109, false, true, "find"},
        {"enough, coming soon", 110, true, true, "soon"},
        {"enough, the next country has no game data", 110, false, false, "soon"},
        {"enough", 110, false, true, "departs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RoadEnd<NextWorldNewYork> end(GD::ECountry::Paris, true);
        NewYorkTickets(c.tickets);
        end.bundles.hasGameData = c.hasGameData;
        end.Build(GD::ECountry::Paris, true);
        // Set after start-up, so the press has to read the flag itself rather than a value taken
        // when the button started.
        end.button->isComingSoon = c.isComingSoon;
        end.button->imageEndMap = "map_ticket";
        end.button->Release();
        // Long enough for a popup to show, yet well inside the 2 s run, so a departing boat is
        // still playing and its bundle not yet requested.
        end.world().RunFor(0.5f);
        const std::string opens = c.opens;
        PopupFindTicketEndMap* find = end.FindTicket();
        EXPECT_EQ(find != nullptr && find->gameObject().activeSelf(), opens == "find");
        if (find) {
            EXPECT_EQ(find->current, 109);
            EXPECT_EQ(find->target, 110);
            EXPECT_EQ(find->keyMessage1, "find_ticket_endmap_NewYork_1");
            EXPECT_EQ(find->keyMessage4, "find_ticket_endmap_NewYork_4");
            EXPECT_EQ(find->imageEndMapName, "map_ticket");
        }
        EXPECT_EQ(Rig::NoticeTitle(), opens == "soon" ? "noti_comingsoon_title" : "");
        // A departure switches the button off, which keeps a second tap during the run from
        // starting another one.
        EXPECT_EQ(end.button->interactable, opens != "departs");
        EXPECT_EQ(end.Playing(end.boat), opens == "departs" ? "run" : "");
        EXPECT_TRUE(end.bundles.requested.empty()) << "nothing is fetched before the boat has gone";
        EXPECT_EQ(UDB::UserAssetCurrentCountry(), "NewYork");
    }
}

TEST(NextWorldButton, TheBoatLeavesAtTheEndOfItsRunAndThenParisIsEnteredWithItsFirstVisitRecord) {
    RoadEnd<NextWorldNewYork> end(GD::ECountry::Paris, true);
    NewYorkTickets(110);
    end.Build(GD::ECountry::Paris, true);
    end.button->Release();
    end.world().RunFor(1.8f);  // "run" is 2 s: the departure is 0.1 s before its end
    EXPECT_TRUE(end.bundles.requested.empty());
    EXPECT_TRUE(end.boat->gameObject().activeSelf());
    // Brings the total to 2.0 s. The departure falls at 2.0 - 0.1 = 1.9 s, so the checks at 1.8 s
    // and here enclose it.
    end.world().RunFor(0.2f);
    EXPECT_EQ(end.bundles.requested, std::vector<std::string>{"parisbundle"});
    EXPECT_EQ(UDB::UserAssetCurrentCountry(), "Paris");
    const Country* paris = UDB::GetCountryDataByID(2);
    ASSERT_NE(paris, nullptr);
    EXPECT_EQ(*paris, *Panterra::UserData::FirstVisitCountry(GD::ECountry::Paris));
    EXPECT_FALSE(end.road.kit.menu->isWorldMap) << "raised, then cleared by the country switch";
    // The store names Paris before the menu has loaded again, so the load needs its own wait.
    ASSERT_TRUE(end.world().RunUntil([&] { return end.road.kit.menuLoads == 1; }));
    end.world().ExpectLogged(Engine::LogLevel::Error, "Paris");
}

// With no boat there is no run to wait for: Release gets as far as the switch of country before it
// returns, and the checks follow without running the clock.
TEST(NextWorldButton, ASecondDepartureReusesTheSavedRecord) {
    RoadEnd<NextWorldNewYork> end(GD::ECountry::Paris, false);
    NewYorkTickets(110);
    Country saved = *Panterra::UserData::FirstVisitCountry(GD::ECountry::Paris);
    saved.tickets = 3;
    // A fresh record has its second restaurant locked, so this change would be lost, and the
    // comparison fail, if the departure rebuilt the record.
    saved.restaurants[1].state = "Current";
    Rig::Countries().push_back(saved);
    end.Build(GD::ECountry::Paris, false);
    end.button->Release();
    EXPECT_EQ(UDB::UserAssetCurrentCountry(), "Paris");
    EXPECT_EQ(*UDB::GetCountryDataByID(2), saved);
    EXPECT_EQ(Rig::Countries().size(), 2u);
    end.world().RunFor(1);
    end.world().ExpectLogged(Engine::LogLevel::Error, "Paris");
}

TEST(NextWorldButton, ParisLeavesAtOnceAndAButtonLeadingElsewhereDoesNothing) {
    {
        RoadEnd<NextWorldParis> paris(GD::ECountry::Japan, false);
        NewYorkTickets(110);  // the road's country stands in for Paris here: only its tickets count
        paris.Build(GD::ECountry::Japan, false);
        paris.button->Release();
        EXPECT_EQ(paris.bundles.requested, std::vector<std::string>{"japanbundle"});
        EXPECT_EQ(UDB::UserAssetCurrentCountry(), "Japan");
        EXPECT_NE(UDB::GetCountryDataByID(3), nullptr);
        paris.world().RunFor(1);
        paris.world().ExpectLogged(Engine::LogLevel::Error, "Japan");
    }

    // Tickets suffice here, so only the destination can stop this button: this variant leaves for
    // Paris, not Italy.
    RoadEnd<NextWorldNewYork> wrong(GD::ECountry::Italy, false);
    NewYorkTickets(110);
    wrong.Build(GD::ECountry::Italy, false);
    wrong.button->Release();
    wrong.world().RunFor(1);
    EXPECT_TRUE(wrong.bundles.requested.empty());
    EXPECT_EQ(UDB::UserAssetCurrentCountry(), "NewYork");
    EXPECT_EQ(Rig::Countries().size(), 1u);
    EXPECT_EQ(wrong.road.kit.menuLoads, 0);
}

TEST(NextWorldButton, AFailedDownloadKeepsNewYorkCurrentAndLetsThePlayerTryAgain) {
    RoadEnd<NextWorldNewYork> end(GD::ECountry::Paris, true);
    NewYorkTickets(110);
    end.Build(GD::ECountry::Paris, true);
    // The mode is read when the download is requested, so setting it any time before the boat has
    // left is enough.
    end.bundles.mode = Mode::Fails;
    const auto before = Rig::Countries();
    end.button->Release();
    // Past the departure at 1.9 s, so the download has been tried and has failed by the time the
    // button and boat are checked for their return.
    end.world().RunFor(2.5f);
    EXPECT_EQ(end.bundles.requested.size(), 1u);
    EXPECT_EQ(Rig::Countries(), before) << "no Paris record, New York's untouched";
    EXPECT_EQ(UDB::UserAssetCurrentCountry(), "NewYork");
    EXPECT_TRUE(end.button->interactable);
    EXPECT_TRUE(end.boat->gameObject().activeSelf());
    EXPECT_EQ(Rig::NoticeTitle(), "noti_no_internet_title");
    EXPECT_EQ(end.road.kit.menuLoads, 0);
}

// OK looks for the lowest level whose ticket is still owed and falls back to the highest reached
// level, 15. With 9 and 12 short it opens 9; with only 15 short, or none, the fallback gives 15.
TEST(NextWorldButton, FindTicketsOkScrollsToTheFirstLevelStillOwingItsTicketAndOpensIt) {
    struct Case {
        const char* what;
        std::vector<int> shortOfTicket;  // levels won below their ticket tier; the rest of 1-15 at 3 stars
        int opened;
    };
    const Case cases[] = {
        {"levels 9 and 12 owe their tickets", {9, 12}, 9},
        {"only the highest reached level owes it, which the walk stops short of", {15}, 15},
        {"none owes one: the highest reached level", {}, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RoadEnd<NextWorldNewYork> end(GD::ECountry::Paris, true, 15, 20);
        for (int level = 1; level <= 15; ++level) {
            const bool owes = std::find(c.shortOfTicket.begin(), c.shortOfTicket.end(), level) != c.shortOfTicket.end();
            // One star leaves the level's ticket owed, three stars earn it.
            RoadFixture::Record(level, owes ? 1 : 3);
        }
        NewYorkTickets(10);
        end.Build(GD::ECountry::Paris, true);
        end.button->restaurant = GD::ERestaurant::BurgerTruck;
        end.button->Release();
        end.world().RunFor(0.5f);
        ASSERT_NE(end.FindTicket(), nullptr);
        end.FindTicket()->buttonOk->Release();
        EXPECT_TRUE(Rig::Popups()->stackPopup.empty()) << "OK releases the stack";
        // The checks come 1.3 s and then 1.7 s after OK, so the level must open between the two.
        end.world().RunFor(0.3f + 1.0f);
        EXPECT_EQ(end.road.popup->openings, 0) << "the level opens 1.2 s after the scroll";
        end.world().RunFor(0.4f);
        EXPECT_EQ(end.road.popup->openings, 1);
        EXPECT_EQ(end.road.popup->level, c.opened);
        ASSERT_TRUE(end.button->userRestaurantData.has_value()) << "cached";
        EXPECT_EQ(end.button->userRestaurantData->id, static_cast<int>(GD::ERestaurant::BurgerTruck));
    }

    // Without a saved restaurant of the button's kind, OK only closes the popup.
    RoadEnd<NextWorldNewYork> none(GD::ECountry::Paris, true);
    NewYorkTickets(10);
    none.Build(GD::ECountry::Paris, true);
    // The store holds no Pizzeria, so the lookup behind OK finds nothing to scroll to.
    none.button->restaurant = GD::ERestaurant::Pizzeria;
    none.button->Release();
    none.world().RunFor(0.5f);
    ASSERT_NE(none.FindTicket(), nullptr);
    none.FindTicket()->buttonOk->Release();
    // Longer than the 1.7 s within which a level opened above, so a late opening would be caught.
    none.world().RunFor(2);
    EXPECT_EQ(none.road.popup->openings, 0);
    EXPECT_FALSE(none.FindTicket()->gameObject().activeSelf());
}

// Calls Scroll directly, so tickets and the popup play no part. Level 25 lies beyond the last
// button, 20, which is scrolled to and opened instead, with a warning in the log.
TEST(NextWorldButton, AScrollToALevelOffTheRoadGoesToTheNearestButton) {
    RoadEnd<NextWorldNewYork> end(GD::ECountry::Paris, true, 20, 20);
    end.Build(GD::ECountry::Paris, true);
    auto* realMenu = end.road.menu;
    end.button->Scroll(realMenu, 25);
    end.world().RunFor(2);
    end.world().ExpectLogged(Engine::LogLevel::Warning, "level 25 is not on the road; scrolled to 20");
    EXPECT_EQ(end.road.popup->openings, 1);
    EXPECT_EQ(end.road.popup->level, 20);
}

// No press is needed: the animation is chosen at start-up, which is why the tickets are written
// before Build. 109 gives "hot_ballon" and 110 "hot_ballon2", spelled as the animations are named.
TEST(NextWorldButton, TheBalloonShowsWhetherTheWayIsOpenWhenTheButtonStarts) {
    for (std::int64_t tickets : {109, 110}) {
        SCOPED_TRACE(tickets);
        RoadEnd<NextWorldJapan> end(GD::ECountry::Italy, false);
        NewYorkTickets(tickets);
        end.Build(GD::ECountry::Italy, false, true);
        EXPECT_EQ(end.Playing(end.balloon), tickets >= 110 ? "hot_ballon2" : "hot_ballon");
    }
}

}  // namespace
