// The road's buttons: their looks from the saved progress, the marker, the tap and the level start.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "foundation/language/LanguageTextManager.h"
#include "level/GameplayDataHandle.h"
#include "level/ParticlePlay.h"
#include "retention/LivesManager.h"
#include "retention/PopupGetMoreLife.h"
#include "tests/map/RoadFixture.h"

namespace {

using RoadKit::RoadFixture;
namespace GD = Panterra::GameData;
using UDB = Panterra::UserData::UserDatabaseController;

// Flattens a tier for comparing: key "Coin" with value 70 gives "Coin:70". An empty key gives an
// empty string whatever the value, so an unused tier can be written as "".
std::string TierText(const GD::StringIntSerialize& t) {
    return t.key.empty() ? "" : t.key + ":" + std::to_string(t.value);
}

TEST(RoadButtons, EveryButtonShowsThePlayersProgressAndTheMarkerEndsOnTheLevelToPlay) {
    // The playable limit is 8 and the revealed end is 12: levels up to 8 are open, those after it
    // up to 12 are visible but locked, and 13 onwards are hidden.
    RoadFixture road(8, 12);
    road.Record(3, 2, false, "Normal");  // ticket on Hard (5): still to win
    road.Record(4, 1);                   // ticket on Normal (4), state Easy: still to win
    road.Record(5, 2);                   // state Normal = its ticket tier, 2 stars: won
    road.Record(6, 3, true);
    road.Record(7, 0);
    // Comes after the records, because the buttons take their looks from the saved progress when
    // the road starts up.
    road.Build();
    road.RunStartUp();

    struct Look {
        int level;
        bool root, lock, ticket;
        int stars;
        bool shift;
    };
    // The ticket shows on an open level as long as its tier has not been beaten. Levels 3 and 5
    // both have 2 stars, but level 3 has its ticket on Hard, which takes a third star, so it
    // stays; level 5 has it on Normal, so it is gone.
    const std::vector<Look> looks{
        {1, true, false, true, 0, false},  // below the limit without a record: to play
        {2, true, false, true, 0, false},    {3, true, false, true, 2, false},
        {4, true, false, true, 1, false},    {5, true, false, false, 2, false},
        {6, true, false, false, 3, true},    {7, true, false, true, 0, false},  // a record with no star
        {8, true, false, true, 0, false},   // the level to play, without a ticket tier: the ticket all the same
        {10, true, true, false, 0, false},  // locked
        {12, true, true, false, 0, false},   {13, false, false, false, 0, false},  // beyond the revealed end
        {20, false, false, false, 0, false},
    };
    for (const auto& l : looks) {
        SCOPED_TRACE("level " + std::to_string(l.level));
        MapLevelHandle* b = road.Button(l.level);
        EXPECT_EQ(RoadFixture::Shown(b->root), l.root);
        // Nothing beneath a hidden root can be seen, so the other fields of such a row are not
        // compared.
        if (!l.root) continue;
        EXPECT_EQ(RoadFixture::Shown(b->imgLevelLock), l.lock);
        EXPECT_EQ(RoadFixture::Shown(b->imgTicket.Get()), l.ticket);
        // Counts the star images that are visible, to be matched with the number of stars on
        // record.
        int stars = 0;
        for (auto& s : b->listImgLevel) stars += RoadFixture::Shown(s) ? 1 : 0;
        EXPECT_EQ(stars, l.stars);
        EXPECT_EQ(RoadFixture::Shown(b->imgLevelExtraShift), l.shift);
    }
    // The marker sits on the last button that switched it on, as its first child.
    ASSERT_TRUE(road.marker->gameObject().activeInHierarchy());
    EXPECT_EQ(road.marker->transform().parent(), &road.Button(8)->root->transform());
    EXPECT_EQ(road.marker->transform().GetSiblingIndex(), 0);
    // A ticket won on the easy tier sits higher.
    EXPECT_FLOAT_EQ(road.Button(1)->imgTicket->transform().localPosition.y, 80);
    // The ticket of level 4 is on Normal, 15 units lower than that of level 1 on Easy.
    EXPECT_FLOAT_EQ(road.Button(4)->imgTicket->transform().localPosition.y, 65);
    EXPECT_TRUE(road.Button(10)->_isLock);
    EXPECT_TRUE(road.Button(8)->IsResolved());
}

TEST(RoadButtons, InitialisingRepairsTheLegacyCafeEntries) {
    RoadFixture road(8, 12);
    GD::RestaurantData coffee = RoadKit::RoadRestaurant(GD::ERestaurant::Cafe, 21, 21, {});
    // Recreates the legacy state by hand: id 0 and, on this entry, the old name and type. The
    // spelling "CoffeTruck" is part of that data and has to stay as it is for the entry to be
    // recognised.
    coffee.id = 0;
    coffee.name = coffee.type = "CoffeTruck";
    GD::RestaurantData cafe = coffee;
    // This entry has the right name and just the wrong id, so the id is repaired independently of
    // the name.
    cafe.name = "Cafe";
    cafe.type = "Cafe";
    // The menu already holds two restaurants, so the added ones land at indices 2 and 3, which the
    // checks use.
    road.kit.menu->restaurantDatas.push_back(coffee);
    road.kit.menu->restaurantDatas.push_back(cafe);
    // The saved progress carries the old id too. It has to change along with the restaurant data,
    // or the two would no longer match by id.
    Restaurant saved("Cafe");
    saved.id = 0;
    UDB::UserCountryRestaurantData().push_back(saved);
    road.Build();
    road.RunStartUp();

    const auto& datas = road.kit.menu->restaurantDatas;
    EXPECT_EQ(datas[2].id, 6);
    EXPECT_EQ(datas[2].name, "Cafe");
    EXPECT_EQ(datas[3].id, 6);
    EXPECT_EQ(UDB::UserCountryRestaurantData().back().id, 6);
}

// Each case on its own road: limit 12, revealed end 14, five lives.
struct TapCase {
    const char* name;
    int level;
    // Writes the saved progress of the row. It runs after the fixture is set up and before the
    // road is built, so the start-up sees it.
    std::function<void()> records;
    bool opens;
    PopupStartLevel::Layout layout;
    int state;  // the state to play (normal layout)
    // Expected tiers in the form TierText gives, with "" for an unused one.
    std::string tier1, tier2, tier3;
};

TEST(RoadButtons, ATapOpensTheLayoutTheRecordCallsForWithTheMissionOfItsTier) {
    // In the normal layout the stars choose the tier: none gives state 3 and "Coin:60", one gives
    // 4 and "Coin:70", two give 5 and "Coin:80". With three stars the normal layout is over. A
    // level with its shift then plays the tier its ticket is on, and a level without it offers the
    // job search.
    const std::vector<TapCase> cases{
        {"no record: the first tier, easy", 9, [] {}, true, PopupStartLevel::Layout::Normal, 3, "Customer:8", "Coin:60",
         ""},
        {"one star: the second tier, normal", 4, [] { RoadFixture::Record(4, 1); }, true,
         PopupStartLevel::Layout::Normal, 4, "Customer:8", "Coin:70", ""},
        {"two stars: the third tier, hard", 5, [] { RoadFixture::Record(5, 2); }, true, PopupStartLevel::Layout::Normal,
         5, "Customer:8", "Coin:80", ""},
        {"three stars, shift, ticket on easy: the first tier", 2, [] { RoadFixture::Record(2, 3, true); }, true,
         PopupStartLevel::Layout::ExtraShift, 0, "Customer:8", "Coin:60", ""},
        {"three stars, shift, ticket on normal: its tier", 6, [] { RoadFixture::Record(6, 3, true); }, true,
         PopupStartLevel::Layout::ExtraShift, 0, "Customer:8", "Coin:70", ""},
        {"three stars without shift: find a job", 5, [] { RoadFixture::Record(5, 3); }, true,
         PopupStartLevel::Layout::FindAJob, 0, "", "", ""},
        {"four stars: nothing", 7, [] { RoadFixture::Record(7, 4); }, false, PopupStartLevel::Layout::None, 0, "", "",
         ""},
        {"locked: nothing", 13, [] {}, false, PopupStartLevel::Layout::None, 0, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new road for each row, so the records of one row do not decide the layout of the next.
        RoadFixture road(12, 14);
        c.records();
        road.Build();
        road.RunStartUp();
        road.Button(c.level)->ButtonCall();
        EXPECT_EQ(road.popup->openings, c.opens ? 1 : 0);
        // Nothing was opened, so the popup holds no values that belong to this tap.
        if (!c.opens) continue;
        EXPECT_EQ(road.popup->layout, c.layout);
        EXPECT_EQ(road.popup->level, c.level);
        // This layout is opened without mission tiers, so the comparison ends with the layout and
        // the level.
        if (c.layout == PopupStartLevel::Layout::FindAJob) continue;
        if (c.layout == PopupStartLevel::Layout::Normal) {
            EXPECT_EQ(static_cast<int>(road.popup->stateLevel), c.state);
            // The expected ticket tier is worked out from the button's own level data instead of
            // being listed in the table, so it follows the fixture's data.
            EXPECT_EQ(road.popup->stateLevelContainTicket,
                      GD::LevelData::GetStateContainTicket(&*road.Button(c.level)->LevelData()));
        }
        EXPECT_EQ(TierText(road.popup->missionTier1), c.tier1);
        EXPECT_EQ(TierText(road.popup->missionTier2), c.tier2);
        EXPECT_EQ(TierText(road.popup->missionTier3), c.tier3);
        EXPECT_EQ(road.popup->keyTitleText, "start_level_title_text");
        EXPECT_EQ(road.popup->keyGoal, "start_level_goals_text");
        // Formatting with a bare "{0}" brings out the first parameter of each list as text. For
        // level 9 the joined result is "9/Goals".
        EXPECT_EQ(Engine::FormatList("{0}", road.popup->titleMultilangueParams) + "/" +
                      Engine::FormatList("{0}", road.popup->goalMultilanguageParams),
                  std::to_string(c.level) + "/Goals");
    }
}

TEST(RoadButtons, TheTierSplitKeepsTheLaterLimitAndSkipsTheBonusEntry) {
    RoadFixture road(12, 14);
    // The levels are stored from index 0, so index 8 is level 9. The entry is changed before the
    // build and the tap that reads it.
    auto& mission = road.kit.menu->restaurantDatas[0].levels[8].levelMission[0];  // level 9
    // Two limits, a target and a bonus entry. The later limit wins, so "Time" gives way to
    // "Customer:8" in the first tier; "Coin:60" fills the second, and the bonus entry leaves the
    // third empty.
    mission.mission = {{"Time", 60}, {"Customer", 8}, {"Coin", 60}, {"Bonus", 0}};
    road.Build();
    road.RunStartUp();
    road.Button(9)->ButtonCall();
    ASSERT_EQ(road.popup->openings, 1);
    EXPECT_EQ(TierText(road.popup->missionTier1), "Customer:8");
    EXPECT_EQ(TierText(road.popup->missionTier2), "Coin:60");
    EXPECT_EQ(TierText(road.popup->missionTier3), "");
}

TEST(RoadButtons, WithoutLivesTheTapOffersMoreLivesUnlessInfiniteLivesRun) {
    for (bool infinite : {false, true}) {
        SCOPED_TRACE(infinite ? "infinite lives run" : "no life left");
        RoadFixture road(12, 14);
        road.Build();
        road.RunStartUp();
        auto* lives = LevelKit::LevelRig::Lives();
        // Written after the start-up and directly before the tap, so no frame can change the lives
        // in between.
        lives->lives = 0;
        lives->remainingSecondsWithInfiniteLives = infinite ? 600 : 0;
        road.Button(9)->ButtonCall();
        // One of the two popups must appear and the other must not: the level start with infinite
        // lives, the offer of more lives without them.
        EXPECT_EQ(road.popup->openings, infinite ? 1 : 0);
        EXPECT_EQ(RoadFixture::Shown(road.menu->GetMoreLife), !infinite);
    }
}

TEST(RoadButtons, TwoTapsInOneFrameOpenThePopupOnce) {
    RoadFixture road(12, 14);
    road.Build();
    road.RunStartUp();
    road.Button(9)->ButtonCall();
    // No frame runs between the three calls. The repeated tap and the tap on another button are
    // both dropped, so the popup keeps level 9.
    road.Button(9)->ButtonCall();
    road.Button(4)->ButtonCall();
    EXPECT_EQ(road.popup->openings, 1);
    EXPECT_EQ(road.popup->level, 9);
}

TEST(RoadButtons, ThePopupsStartSavesTheRoadAndStartsTheLevelAsTheTapChoseIt) {
    RoadFixture road(12, 14);
    road.Record(4, 1);
    road.Build();
    road.RunStartUp();
    road.scroll->SetHorizontalNormalizedPosition(0.25f);
    // Read back instead of assuming 0.25, since the scroll view may settle on a slightly different
    // value.
    const float saved = road.scroll->horizontalNormalizedPosition();
    road.Button(4)->ButtonCall();
    ASSERT_EQ(road.popup->openings, 1);
    // Calling an empty std::function throws, so the test stops here if the tap left no start
    // action.
    ASSERT_TRUE(road.popup->actionStart);
    road.popup->actionStart();

    // All of it before the load activates.
    EXPECT_FLOAT_EQ(UDB::UserAssetCurrentScrollPositionX(), saved);
    EXPECT_FALSE(LevelKit::LevelRig::Popups()->IsInStack(road.popup));
    auto* handle = LevelKit::LevelRig::Handle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->restaurant, GD::ERestaurant::BurgerTruck);
    EXPECT_EQ(handle->LevelData.level, 4);
    // One star on record means the second tier, hence 70 and not the 60 of the first.
    EXPECT_EQ(TierText(handle->MissionTier2), "Coin:70");
    EXPECT_EQ(UDB::UserAssetCurrentRestaurant(), "BurgerTruck");
    // The menu goes with its scene, so the popup's handle is taken before the step.
    Engine::Ref<PopupStartLevel> startPopup = road.menu->StartLevel;
    road.kit.world.Step();
    EXPECT_FALSE(startPopup.IsLive()) << "the popup is destroyed when the level starts";
    // The handle may be filled in correctly and the level still fail to load, so the test goes on
    // until play begins.
    EXPECT_TRUE(road.kit.RunUntilPlaying());
}

}  // namespace

namespace {

// Creates the real prefabs and looks at the references the road code follows, so a missing link
// shows up here by name.
TEST(RoadTemplates, TheButtonAvatarAndMarkerTemplatesCarryWhatTheRoadUses) {
    LevelKit::LevelRig kit;
    auto* buttonObject = Engine::Instantiate(Engine::Prefab{"prefabs/map/MapLevelButton"});
    ASSERT_NE(buttonObject, nullptr);
    auto* button = buttonObject->GetComponent<MapLevelHandle>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->root.IsLive());
    EXPECT_TRUE(button->imgLevelLock.IsLive());
    EXPECT_TRUE(button->imgTicket.IsLive());
    EXPECT_TRUE(button->imgLevelExtraShift.IsLive());
    EXPECT_TRUE(button->fxUnlock.IsLive());
    // Fatal, because the loop below would pass on an empty list. There are three images for up to
    // three stars.
    ASSERT_EQ(button->listImgLevel.size(), 3u);
    for (auto& star : button->listImgLevel) EXPECT_TRUE(star.IsLive() && !star->gameObject().activeSelf());

    auto* avatar = Engine::Instantiate(Engine::Prefab{"prefabs/map/AvatarSaga"});
    ASSERT_NE(avatar, nullptr);
    EXPECT_NE(avatar->GetComponent<AvatarSaga>(), nullptr);
    auto* marker = Engine::Instantiate(Engine::Prefab{"prefabs/map/LevelMarker"});
    ASSERT_NE(marker, nullptr);
    EXPECT_NE(marker->GetComponent<Engine::SkeletonGraphic>(), nullptr);
    // The marker starts hidden and stays so until a button switches it on.
    EXPECT_FALSE(marker->activeSelf());
}

}  // namespace

namespace {

TEST(RoadTemplates, TheStartPopupsStartButtonShowsInTheLayoutsThatStartAndRunsTheStartAction) {
    LevelKit::LevelRig kit;
    auto* object = Engine::Instantiate(Engine::Prefab{"prefabs/popup/PopupStartLevel"});
    ASSERT_NE(object, nullptr);
    object->SetActive(true);
    auto* popup = object->GetComponent<PopupStartLevel>();
    ASSERT_TRUE(popup && popup->buttonStart.IsLive() && popup->buttonExit.IsLive() && popup->title.IsLive());
    // The start and exit callbacks capture these by reference, so both must outlive the popup's
    // use of them. They are set back to 0 for each row.
    int starts = 0, exits = 0;
    auto start = [&] { ++starts; };
    auto exit = [&] { ++exits; };
    const PopupStartLevel::Mission none;
    struct Case {
        const char* layout;
        std::function<void()> open;
        bool startShown;
    };
    const std::vector<Case> cases{
        {"normal",
         [&] {
             // The parameters are set before the popup builds its title, which turns them into
             // "Level 7". The later rows do not set them again and still expect that title, so
             // they rely on this row having run first.
             popup->SetMultiLanguageParam({7}, {"Goals"});
             popup->Initialized(7, "start_level_title_text", "start_level_goals_text", GD::ERestaurant::DonutTruck,
                                GD::EStateLevel::Easy, 3, none, none, none, {}, start, exit);
         },
         true},
        {"extra shift",
         [&] {
             popup->Initialized(7, "start_level_title_text", "start_level_goals_text", GD::ERestaurant::DonutTruck,
                                none, none, none, {}, start, exit);
         },
         true},
        {"find a job", [&] { popup->Initialized(7, "start_level_title_text", "start_level_goals_text", {}, exit); },
         false},
    };
    // The rows share one popup, so each also checks that the layout of the row before leaves
    // nothing behind, such as a start button still showing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        starts = exits = 0;
        c.open();
        EXPECT_EQ(popup->buttonStart->gameObject().activeSelf(), c.startShown);
        EXPECT_EQ(popup->title->GetComponent<Engine::Text>()->text, "Level 7");
        // Pressed even where the button is hidden: in the job search layout the press must not run
        // a start action left from an earlier row.
        popup->buttonStart->ButtonCall();
        EXPECT_EQ(starts, c.startShown ? 1 : 0);
        popup->exitAction();  // the back key presses the exit button
        EXPECT_EQ(exits, 1);
        EXPECT_TRUE(popup->isHiding) << "exit hides the popup";
        // Hiding is animated: the flag is set at once, while the object goes inactive some time
        // within this half second.
        kit.world.RunFor(0.5f);
        EXPECT_FALSE(object->activeSelf());
        object->SetActive(true);  // shown again, as the catalogue's next opening does
        // Restores full size, whatever scale the hide animation ended on, so the next row starts
        // from the same state.
        popup->transform().localScale = {1, 1, 1};
    }
}

}  // namespace
