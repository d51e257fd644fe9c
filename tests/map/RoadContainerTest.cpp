// The road's container and scrolling: the level opened after a level, the extra-shift draw, "find a job",
// the avatar, the reveal of a range and the road's scroll helpers.
#include <gtest/gtest.h>

#include "app/RatingPopup.h"
#include "data/userdata/MainPlayerData.h"
#include "engine/assets/Assets.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/task/Routines.h"
#include "foundation/utility/Bezier2.h"
#include "tests/map/RoadFixture.h"

namespace {

using RoadKit::RoadFixture;
namespace GD = Panterra::GameData;
using UDB = Panterra::UserData::UserDatabaseController;

// Both bounds are inclusive. Record replaces an earlier entry, so a Record made after this call
// can lower one level again, as the ticket cases below do with level 7.
void AllThreeStars(int from, int to) {
    for (int l = from; l <= to; ++l) RoadFixture::Record(l, 3);
}

// Reads the marks back from the player's records, not from the buttons. Record appends each entry,
// so the stored order is the order of recording; sorting lets the tests index the result and
// compare two results directly.
std::vector<int> ShiftLevels() {
    std::vector<int> out;
    for (const auto& r : UDB::UserCountryRestaurantData())
        for (const auto& l : r.levels)
            if (l.isShift) out.push_back(l.id);
    std::sort(out.begin(), out.end());
    return out;
}

// Limit 11 means the range 6-10 is just behind the player, and the ticket count is then weighed
// against its end, 10. With 8 tickets, level 7 holds one star and so has not reached its Normal
// tier, where its ticket lies: 7 comes back. An expected 0 means that no level is to be opened.
TEST(RoadContainer, TheLevelOpenedAfterALevelFollowsTheRangeAndTheTickets) {
    struct Case {
        const char* name;
        int limit;
        std::int64_t tickets;
        std::function<void()> records;
        int expected;
    };
    const std::vector<Case> cases{
        {"a fresh country", 1, 0, [] {}, 1},
        {"inside a range", 8, 0, [] {}, 8},
        {"range 6-10 ended, tickets equal its end", 11, 10, [] { AllThreeStars(1, 10); }, 11},
        {"tickets beyond its end", 11, 12, [] { AllThreeStars(1, 10); }, 10},
        {"fewer tickets: the first level whose ticket is still to win", 11, 8,
         [] {
             AllThreeStars(1, 10);
             RoadFixture::Record(7, 1);
         },
         7},
        {"fewer tickets and every ticket won", 11, 8, [] { AllThreeStars(1, 10); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's constructor places the player, so records and tickets can only be written
        // after it, and they go in before the road wakes so that the start-up sees them. That is
        // why the table holds functions and not finished records.
        RoadFixture road(c.limit, 12);
        c.records();
        UDB::UserAssetCurrentCountryData()->tickets = c.tickets;
        road.Build();
        road.RunStartUp();
        EXPECT_EQ(road.container->GetNextLevelToAutoPopup(), c.expected);
    }
}

// Limit 11 puts the range 6-10 behind the player, while 1-5 has no records and so cannot supply a
// mark of its own. The direct SetShiftLevel calls repeat the start-up's draw without building a
// second road.
TEST(RoadContainer, AFinishedRangeGetsOneShiftLevelAtTheNextStartUp) {
    RoadFixture road(11, 12);
    AllThreeStars(6, 9);
    RoadFixture::Record(10, 2);
    road.Build();
    road.RunStartUp();
    EXPECT_EQ(ShiftLevels(), std::vector<int>{}) << "level 10 has two stars";

    RoadFixture::Record(10, 3);
    road.container->SetShiftLevel();
    const auto marked = ShiftLevels();
    // Stops the test before marked[0] would read an empty vector. The draw may pick any of 6 to 9,
    // so the lines below bound the level and do not name it.
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_GE(marked[0], 6);
    EXPECT_LE(marked[0], 9) << "the range's last level is never drawn";

    road.container->SetShiftLevel();
    EXPECT_EQ(ShiftLevels(), marked) << "a marked range is not drawn again";
}

TEST(RoadContainer, ShiftRangesAtTheLimitStayUnmarkedAndASingleLevelRangeMarksItsLevel) {
    RoadFixture road(10, 20);
    // The range 9-9 is listed under the second restaurant although Record files level 9 under the
    // first. It has to be in place before the start-up, which makes the draw. The range 11-15 has
    // no records and adds no mark.
    road.kit.menu->restaurantDatas[1].shiftLevelRange = {{11, 15}, {9, 9}};
    AllThreeStars(1, 10);
    road.Build();
    road.RunStartUp();
    const auto marked = ShiftLevels();
    // 1-5 below the limit: one of 1-4; 6-10 ends at the limit: none; 9-9: 9.
    ASSERT_EQ(marked.size(), 2u);
    // ShiftLevels sorts, so index 0 is the level drawn from 1-5 and index 1 is the single-level
    // range.
    EXPECT_LE(marked[0], 4);
    EXPECT_EQ(marked[1], 9);
}

// The cases follow the search's order of preference, from near to far: a mark in the range, the
// restaurant, the country, then a ticket to win, a missing star and last the limit. Each case
// leaves the earlier choices empty; from level 4, the mark on 8 counts because 1-5 holds none.
// Level 17 lies outside 11-15, so its search ends without a target.
TEST(RoadContainer, FindAJobScrollsToTheLevelTheSearchChooses) {
    struct Case {
        const char* name;
        int from;
        std::function<void()> records;
        int target;  // 0: no scroll
    };
    const std::vector<Case> cases{
        {"the range's marked level", 4,
         [] {
             AllThreeStars(1, 5);
             RoadFixture::Record(3, 3, true);
         },
         3},
        {"the restaurant's first marked level", 4,
         [] {
             AllThreeStars(1, 10);
             RoadFixture::Record(8, 3, true);
         },
         8},
        {"the country's first marked level", 4,
         [] {
             AllThreeStars(1, 5);
             RoadFixture::Record(12, 3, true);
         },
         12},
        {"a level whose ticket is still to win", 4,
         [] {
             AllThreeStars(1, 5);
             // One star is the Easy tier, and level 6 keeps its ticket on Normal, so the ticket is
             // still to win.
             RoadFixture::Record(6, 1);
         },
         6},
        {"a level short of three stars", 4,
         [] {
             AllThreeStars(1, 10);
             // Two stars have passed level 11's Normal tier and its ticket, so what is missing is
             // the third star. The state is given because Record would otherwise derive "Normal"
             // from two stars.
             RoadFixture::Record(11, 2, false, "Hard");
         },
         11},
        {"else the playable limit", 4, [] { AllThreeStars(1, 10); }, 14},
        {"no range holds the level", 17, [] { AllThreeStars(1, 10); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoadFixture road(14, 20);
        road.Build();
        road.RunStartUp();
        c.records();  // after the start-up, whose own draw would mark the finished ranges
        road.container->SearchShiftLevel(c.from);
        road.kit.world.RunFor(0.5f);
        // Centring puts the slot at half the view: level 3 stands at 900, so the content moves to
        // 500 - 900 = -400, and level 14 gives -3700. Without a target the content must still be
        // at 0.
        const float expected = c.target ? RoadFixture::kViewWidth / 2 - RoadFixture::kSlotSpacing * c.target : 0;
        EXPECT_FLOAT_EQ(road.ContentX(), expected);
    }
}

// Level 26 is the first choice for a search from 27, as both lie in 25-30, but the buttons end at
// 20. The start-up marks levels in the finished ranges 1-5 and 6-10 as well, so an unmoved road
// also shows that the search does not fall back to those.
TEST(RoadContainer, FindAJobForALevelWithoutAButtonScrollsNowhere) {
    RoadFixture road(14, 20);
    road.kit.menu->restaurantDatas[1].shiftLevelRange = {{11, 15}, {25, 30}};
    AllThreeStars(1, 10);
    RoadFixture::Record(26, 3, true);  // beyond the road's buttons
    road.Build();
    road.RunStartUp();
    road.container->SearchShiftLevel(27);
    road.kit.world.RunFor(0.5f);
    EXPECT_FLOAT_EQ(road.ContentX(), 0);
}

// Index 2 in both lists is level 3 and its Hard tier. The ticket is the last reward there because
// RoadLevel appends it after the diamonds, so back() reaches it.
TEST(RoadContainer, TheAvatarRestsHigherOverStarsAndATicketStillToWin) {
    RoadFixture road(4, 12);
    // The avatar's ticket tier reads the key trimmed and in any case.
    road.kit.menu->restaurantDatas[0].levels[2].levelMission[2].reward.back().key = "  TICKET ";
    RoadFixture::Record(2, 2);
    RoadFixture::Record(3, 3);
    road.Build();
    road.RunStartUp();
    struct Case {
        int level;
        float offset;  // (stars, 1-based ticket tier): (0, 1), (2, 1), (3, 3)
    };
    // Level 1 has no star and its ticket is open, which gives the highest place, 1.5. Level 2 with
    // two stars is past its Easy ticket and level 3 has won everything, so both sit lower.
    for (const auto& c : std::vector<Case>{{1, 1.5f}, {2, 0.775f}, {3, 0.95f}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_NEAR(road.container->AvatarOffset(c.level), c.offset, 1e-5f);
    }
    // At rest over the level to play.
    ASSERT_TRUE(road.avatar->gameObject().activeSelf());
    const Engine::Vector3 slot = road.Slot(4)->position();
    EXPECT_FLOAT_EQ(road.avatar->transform().position().x, slot.x);
    EXPECT_NEAR(road.avatar->transform().position().y, slot.y + road.container->AvatarOffset(4), 1e-4f);
    EXPECT_GE(road.avatar->initializeCount, 1);
}

TEST(RoadContainer, AfterAWinTheAvatarJumpsFromTheWonLevelToTheNextOne) {
    RoadFixture road(5, 12);
    // Replaces the constructor's value, limit - 1 = 4, which would leave the avatar resting over
    // level 5 with nothing to jump. It must be set before the start-up, which places the avatar by
    // it.
    LevelButtonContainer::currentMaxMapLevel = 3;  // rested on level 4 before the level
    RoadFixture::Record(4, 1);
    road.Build();
    road.RunStartUp();
    const Engine::Vector3 from = road.Slot(4)->position();
    const Engine::Vector3 to = road.Slot(5)->position();
    EXPECT_FLOAT_EQ(road.avatar->transform().position().x, from.x);
    EXPECT_NEAR(road.avatar->transform().position().y, from.y + road.container->AvatarOffset(4), 1e-4f);
    EXPECT_FALSE(road.scroll->horizontal) << "no dragging during the jump";

    // With the 0.1 s of start-up this is 2.6 s in, and the next step reaches 2.9 s; the landing
    // has to fall between the two. A change to the wait or the flight time must move both figures.
    road.kit.world.RunFor(2.5f);  // 2 s of wait, then in the air
    EXPECT_NE(road.avatar->transform().position().x, to.x);
    road.kit.world.RunFor(0.3f);
    // Level 5 has no star and a ticket to win: it lands 1.5 over it.
    EXPECT_FLOAT_EQ(road.avatar->transform().position().x, to.x);
    EXPECT_NEAR(road.avatar->transform().position().y, to.y + 1.5f, 1e-4f);
    EXPECT_TRUE(road.scroll->horizontal);
    // The value has moved on to limit - 1, so a later start-up rests the avatar over level 5 and
    // does not repeat the jump.
    EXPECT_EQ(LevelButtonContainer::currentMaxMapLevel, 4);
}

TEST(RoadContainer, TheAvatarStaysWhenTheRevealedEndHoldsItBackAndHidesOutsideTheFurthestCountry) {
    {
        SCOPED_TRACE("revealed end below the next level");
        // The same state as for the jump, limit 5 and last rest on level 4, except that the road
        // is revealed only up to 4.
        RoadFixture road(5, 4);
        LevelButtonContainer::currentMaxMapLevel = 3;
        road.Build();
        road.RunStartUp();
        const Engine::Vector3 at = road.avatar->transform().position();
        // Three seconds outlast the wait and flight of a real jump, so an avatar that was merely
        // late would be caught.
        road.kit.world.RunFor(3);
        EXPECT_EQ(road.avatar->transform().position(), at);
        EXPECT_FLOAT_EQ(at.x, road.Slot(4)->position().x);
    }
    {
        SCOPED_TRACE("a country behind the furthest");
        RoadFixture road(5, 12);
        auto& player = *Panterra::UserData::MainPlayerData::currentPlayer;
        // The progress is copied, extended and handed back through the setter. With Paris added,
        // the road's own country is no longer the furthest one.
        UserGameProgress progress = *player.UserProgressData();
        Country paris;
        paris.id = 2;
        paris.countryName = "Paris";
        progress.countries.push_back(paris);
        player.SetUserProgressData(progress);
        road.Build();
        road.RunStartUp();
        EXPECT_FALSE(road.avatar->gameObject().activeSelf());
    }
}

// The range is 9-12, yet five buttons fly: button 8, the one before the range, goes first. They
// leave at 0, 0.25, 0.5, 0.75 and 1.0 s, and the last needs 0.9 s more, so completion is due at
// 1.9 s.
TEST(RoadContainer, ARevealedRangeFliesInOneButtonAQuarterSecondApartAndCompletesOnce) {
    RoadFixture road(8, 8);
    road.Build();
    road.RunStartUp();
    UDB::SetUserAssetCurrentMapLevelUnlock(12);  // the gift box opens first
    const Engine::Vector3 start{-600, -300, 0};
    std::vector<Engine::Vector3> home;
    // The slots themselves are what flies, so their places are noted before the routine starts to
    // move them.
    for (int l = 8; l <= 12; ++l) home.push_back(road.Slot(l)->localPosition);
    int completes = 0;
    const float t0 = Engine::Time::time;
    Engine::Routines::Run(road.container->UnlockRangeLevel(road.menu, 9, 12, start, [&] { ++completes; }),
                          road.container);
    // A value of -1 means that the slot has not been seen away from home yet, so only the first
    // departure is stored. Positions are sampled once a frame, which is why the checks below allow
    // 0.05 s.
    std::vector<float> departures(5, -1);
    float landed = -1;
    // The loop runs on past the landing at 1.9 s so that a second completion call would still be
    // counted.
    while (Engine::Time::time - t0 < 2.5f) {
        for (int i = 0; i < 5; ++i)
            if (departures[static_cast<std::size_t>(i)] < 0 &&
                !(road.Slot(8 + i)->localPosition == home[static_cast<std::size_t>(i)]))
                departures[static_cast<std::size_t>(i)] = Engine::Time::time - t0;
        if (landed < 0 && completes) landed = Engine::Time::time - t0;
        road.kit.world.Step();
    }
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("button " + std::to_string(8 + i));
        EXPECT_NEAR(departures[static_cast<std::size_t>(i)], 0.25f * static_cast<float>(i), 0.05f);
        EXPECT_EQ(road.Slot(8 + i)->localPosition, home[static_cast<std::size_t>(i)]) << "each lands on its slot";
        EXPECT_TRUE(RoadFixture::Shown(road.Button(8 + i)->root));
    }
    EXPECT_EQ(completes, 1);
    EXPECT_NEAR(landed, 1.0f + 0.9f, 0.05f) << "when the last flight lands";
    EXPECT_EQ(UDB::UserAssetCurrentMapLevelUnlock(), 12);
}

// The end, 7, lies below the limit, 8, so the routine takes its short way out: no slot moves and
// the callback is not called, so a caller cannot wait for it. The stored end still changes, here
// from 12 down to 7.
TEST(RoadContainer, ARevealUpToTheLimitRevealsNothingButStoresTheEndAndPlacesTheAvatar) {
    RoadFixture road(8, 12);
    road.Build();
    road.RunStartUp();
    // Switched off by hand, so that finding it active afterwards proves the routine placed it.
    road.avatar->gameObject().SetActive(false);
    const Engine::Vector3 slot9 = road.Slot(9)->localPosition;
    int completes = 0;
    Engine::Routines::Run(road.container->UnlockRangeLevel(road.menu, 9, 7, {-600, -300, 0}, [&] { ++completes; }),
                          road.container);
    road.kit.world.RunFor(2);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(UDB::UserAssetCurrentMapLevelUnlock(), 7);
    EXPECT_EQ(road.Slot(9)->localPosition, slot9);
    EXPECT_TRUE(road.avatar->gameObject().activeSelf());
}

// Level 1 stands at 300, less than half the 1000-wide view, so centring it would pull the road
// past its start and nothing moves. Level 10 gives 500 - 3000 = -2500. Level 16 would give 500 -
// 4800 = -4300 and is held at -4000.
TEST(RoadScroll, ScrollAtMapLevelCentresTheButtonClampsAtTheRoadsEndAndLeavesTheStartAlone) {
    struct Case {
        int level;
        float contentX;
        bool isScroll;
    };
    for (const auto& c :
         std::vector<Case>{{1, 0, false}, {10, 500 - 3000, true}, {16, -RoadFixture::kRoadWidth, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        RoadFixture road(20, 20);
        road.Build();
        road.RunStartUp();
        Engine::Run(road.layout->ScrollAtMapLevel(road.Button(c.level)), road.layout);
        road.kit.world.Step();
        EXPECT_FLOAT_EQ(road.ContentX(), c.contentX);
        EXPECT_EQ(road.layout->isScroll, c.isScroll);
    }
}

// The stored key and the player's flag are separate: at 40 the prompt appears and its key is
// written, but the flag stays false. The end 30 is the counterexample, with no key and no popup.
TEST(RoadContainer, TheRatingPromptComesOnceAtTwentyFortyAndEightyRevealedLevels) {
    struct Case {
        int revealed;
        bool prompts, playerFlag;
    };
    for (const auto& c : std::vector<Case>{{20, true, true}, {40, true, false}, {80, true, true}, {30, false, false}}) {
        SCOPED_TRACE("revealed end " + std::to_string(c.revealed));
        RoadFixture road(10, c.revealed);
        road.Build();
        road.RunStartUp();
        const std::string key = "rating_" + std::to_string(c.revealed);
        road.container->CheckShowRating();
        // The two runs, 1.4 s and then 0.2 s, stand on either side of the 1.5 s delay.
        road.kit.world.RunFor(1.4f);
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(key), 0) << "1.5 s later";
        road.kit.world.RunFor(0.2f);
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(key), c.prompts ? 1 : 0);
        EXPECT_EQ(UDB::IsShowRating(), c.playerFlag);
        const auto* rating = Engine::FindObjectOfType<RatingPopup>();
        EXPECT_EQ(rating != nullptr, c.prompts);
        // The first popup is cleared, and the frame lets it go, before the second call. Any popup
        // found after the 2 s, longer than the delay, would therefore be a new one.
        LevelKit::LevelRig::Popups()->ResetPopup();
        road.kit.world.Step();
        road.container->CheckShowRating();  // once only
        road.kit.world.RunFor(2);
        EXPECT_EQ(Engine::FindObjectOfType<RatingPopup>(), nullptr);
    }
}

TEST(RoadScroll, TheRoadScrollsToTheCurrentMapLevel) {
    RoadFixture road(20, 20);
    road.Build();
    road.RunStartUp();
    // Set after the start-up, so the move to 500 - 3000 = -2500 comes from the routine started
    // below.
    UDB::SetUserAssetCurrentMapLevel(10);
    Engine::Run(road.layout->GetCurrentMapLevel(), road.layout);
    road.kit.world.Step();
    EXPECT_FLOAT_EQ(road.ContentX(), RoadFixture::kViewWidth / 2 - RoadFixture::kSlotSpacing * 10);
    EXPECT_TRUE(road.layout->isScroll);
}

TEST(RoadScroll, FocusingOnAnObjectTweensTheRoadNearTheLeftEdgeAndCallsBackAfterFourTenths) {
    RoadFixture road(20, 20);
    road.Build();
    road.RunStartUp();
    int done = 0;
    road.menu->MoveCameraFocusOnObject(road.scroll, &road.Button(10)->root->gameObject(), [&] { ++done; });
    // The tween has arrived by 0.35 s but the callback has not run; it follows by 0.45 s. The
    // target is (3000 - 190) / 4000 = 0.7025 of the content's full width, not of the width less
    // the view.
    road.kit.world.RunFor(0.35f);
    EXPECT_EQ(done, 0);
    // (x - 190) / content width, x the button's place in the content.
    EXPECT_NEAR(road.scroll->horizontalNormalizedPosition(), (3000.0f - 190) / RoadFixture::kRoadWidth, 1e-3f);
    road.kit.world.RunFor(0.1f);
    EXPECT_EQ(done, 1);
}

// An object at 2000 moves the content to 500 - 2000 = -1500. At 300 it is closer to the start than
// half the view, and with a time of 0 there is no tween; in both cases the road stays and the
// callback still comes, after one frame.
TEST(RoadScroll, MoveScrollToLandsExactlyOnTheCentreOrCallsBackAtOnce) {
    struct Case {
        const char* name;
        float x, time;
        float contentX;
        bool moves;
    };
    const std::vector<Case> cases{
        {"a far object", 2000, 0.3f, 500 - 2000, true},
        {"within half a screen of the start", 300, 0.3f, 0, false},
        {"no time", 2000, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoadFixture road(20, 20);
        road.Build();
        road.RunStartUp();
        int called = 0;
        Engine::Run(road.menu->MoveScrollTo(road.scroll, c.x, c.time, [&] { ++called; }), road.menu);
        road.kit.world.Step();  // the one-frame wait
        if (c.moves) {
            // At 0.2 s of the 0.3 s the content must be strictly between start and target, which
            // rules out a jump straight to the end. The further 0.15 s completes the tween.
            road.kit.world.RunFor(0.2f);
            EXPECT_EQ(called, 0);
            EXPECT_LT(road.ContentX(), 0);
            EXPECT_GT(road.ContentX(), c.contentX);
            road.kit.world.RunFor(0.15f);
        }
        EXPECT_EQ(called, 1);
        EXPECT_FLOAT_EQ(road.ContentX(), c.contentX);
        // Extra time after the end shows that the callback is not repeated and the content does
        // not drift.
        road.kit.world.RunFor(0.5f);
        EXPECT_EQ(called, 1);
        EXPECT_FLOAT_EQ(road.ContentX(), c.contentX);
    }
}

// The follower's content is 2000 wide against the road's 4000, so what is mirrored is the
// normalized position, not the distance.
TEST(RoadScroll, FollowersMirrorTheRoadAndThePositionIsKeptInTheCountryRecord) {
    RoadFixture road(20, 20);
    auto* follower = RoadFixture::Ui("Follower", nullptr, {1000, 600});
    auto* followRect = follower->AddComponent<Engine::ScrollRect>();
    followRect->movementType = Engine::ScrollMovementType::Unrestricted;
    followRect->content =
        RoadFixture::Ui("FollowContent", follower, {2000, 600})->GetComponent<Engine::RectTransform>();
    road.Build();
    road.layout->followScroll.push_back(followRect);
    road.RunStartUp();
    road.layout->ScrollChangeCallback({0.4f, 1});
    EXPECT_FLOAT_EQ(followRect->horizontalNormalizedPosition(), 0.4f);
    // With the flag off the callback leaves the follower at 0.4, although 0.9 is passed in.
    road.layout->isHorizontal = false;
    road.layout->ScrollChangeCallback({0.9f, 1});
    EXPECT_FLOAT_EQ(followRect->horizontalNormalizedPosition(), 0.4f);

    road.scroll->SetHorizontalNormalizedPosition(0.3f);
    road.layout->SaveNornallizedPosition();
    // Moving away between saving and loading makes sure that the 0.3 read at the end was restored
    // and not simply left over.
    road.scroll->SetHorizontalNormalizedPosition(0.8f);
    road.layout->LoadNormallizedPosition();
    EXPECT_NEAR(road.scroll->horizontalNormalizedPosition(), 0.3f, 1e-4f);
}

// Build is not called: the fixture only supplies the world and the country's data, and the menu
// wakes at once with no template assigned.
TEST(RoadScroll, ACountryWithoutARoadTemplateGetsNoRoadAndALogLine) {
    Engine::TestWorld* world = nullptr;
    RoadFixture road(5, 10);
    world = &road.kit.world;
    auto* object = Engine::GameObject::Create("Menu");
    auto* menu = object->AddComponent<RealMenuController>();
    world->RunFor(0.1f);
    EXPECT_FALSE(menu->CountryMenu.IsLive());
    EXPECT_GT(Engine::ConsumeLoggedMatching(Engine::LogLevel::Warning, ".*no road template.*"), 0u);
}

}  // namespace

namespace {

TEST(RoadScroll, TheMenuMakesTheCountrysRoadFromItsTemplateOnceTheDataAreLoaded) {
    RoadFixture road(5, 10);
    auto* object = Engine::GameObject::Create("Menu");
    // Kept inactive until the template is assigned and the data are marked as not loaded;
    // otherwise the menu would wake without either.
    object->SetActive(false);
    auto* menu = object->AddComponent<RealMenuController>();
    menu->countryMenus.data = {Engine::Prefab{"prefabs/map/FixtureRoad"}};  // NewYork, ECountry 1
    road.kit.menu->isLoaded = false;
    object->SetActive(true);
    road.kit.world.RunFor(0.2f);
    EXPECT_FALSE(menu->CountryMenu.IsLive()) << "not before the country's data are loaded";
    road.kit.menu->isLoaded = true;
    // Two frames pass with the road still absent, and the third, run below with the other asset
    // folder, makes it.
    road.kit.world.Step();
    road.kit.world.Step();
    EXPECT_FALSE(menu->CountryMenu.IsLive()) << "two frames after";
    // The template is a test fixture: the fixtures' folder stands in for the assets for the one frame.
    const std::filesystem::path assets = Engine::Assets::Root();
    Engine::Assets::SetRoot(std::filesystem::path(PANTERRA_SOURCE_DIR) / "tests/fixtures");
    road.kit.world.Step();
    // The root is put back before the ASSERT, which leaves the test on failure and would otherwise
    // pass the fixture folder on to the next test.
    Engine::Assets::SetRoot(assets);
    ASSERT_TRUE(menu->CountryMenu.IsLive());
    EXPECT_EQ(menu->CountryMenu->transform().parent(), &menu->transform());
    ASSERT_TRUE(menu->RoadScrollViewLayout.IsLive());
    EXPECT_EQ(menu->RoadScrollViewLayout.Get(), menu->CountryMenu->scrollViewLayout.Get());
    ASSERT_TRUE(menu->TruckScrollObj.IsLive());
    EXPECT_EQ(menu->TruckScrollObj->gameObject().name, "Cupcakes");
}

}  // namespace
