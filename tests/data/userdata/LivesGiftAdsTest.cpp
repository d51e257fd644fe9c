/*
 * Checks how the UDB facade decides on interstitials and daily gifts, and that its small setters
 * land in the right fields of the player document. A test prepares state through UDB, the
 * preferences or the document behind Player(), calls the facade and compares the answer with the
 * document, the log or the stored row. Time is part of that state: pacing and day counts come from
 * the engine clock, which tests move by hand or by running frames. The log outlives a single call,
 * so tests clear it before they count or list its lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/gamedata/Constant.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "tests/data/userdata/FacadeWorld.h"

namespace FacadeTesting {
namespace {

using Panterra::GameData::Constant;
using Panterra::GameData::StringIntSerialize;

std::int64_t Now() { return Engine::Clock::NowTicks(); }

// ---- interstitial pacing ------------------------------------------------------------------------------

class Interstitials : public FacadeWorld {
protected:
    // The last interstitial `seconds` ago (negative: ahead).
    void LastShownSecondsAgo(int seconds) { UDB::SetLastInterstitialTime(-seconds); }
};

// A rule is a chain of groups joined by #, each written as first-last,seconds. NewYork level 5
// falls in 3-9,60, so 70 seconds are enough and 40 are not, while levels 2 and 191 lie in no group
// and get nothing however long the wait. Level 0 passes without a group, and the other countries
// pass at whatever level and time the table gives them.
TEST_F(Interstitials, TheDefaultRulePacesTheFirstCountryAndAllowsTheOthers) {
    struct Case {
        const char* country;
        int level;
        int secondsAgo;
        bool show;
    };
    const Case cases[] = {
        // clang-format off
        {"NewYork", 2, 1000, false},   // below the first group
        {"NewYork", 5, 70, true},
        {"NewYork", 5, 40, false},
        {"NewYork", 3, 60, true},      // the group's seconds exactly
        {"NewYork", 9, 59, false},
        {"NewYork", 10, 30, true},     // the second group needs 30 seconds
        {"NewYork", 10, 29, false},
        {"NewYork", 190, 30, true},
        {"NewYork", 191, 1000, false}, // past the last group
        {"NewYork", 250, 1000, false},
        {"NewYork", 0, 0, true},
        {"Paris", 5, 0, true},         // other countries: no time condition
        {"Paris", 1, 0, true},
        {"Paris", 0, 0, true},
        {"Japan", 400, -500, true},
        // clang-format on
    };
    // The table is worked out from this text, so a different default stops the test here instead
    // of failing row by row.
    ASSERT_EQ(Constant::interstitialRule, "3-9,60#10-20,30#21-31,30#32-190,30");
    for (const auto& c : cases) {
        LastShownSecondsAgo(c.secondsAgo);
        EXPECT_EQ(UDB::IsShowAds(c.country, c.level), c.show)
            << c.country << " level " << c.level << ", " << c.secondsAgo << " s since the last one";
    }
    ExpectInterstitialTraces();
}

TEST_F(Interstitials, TheSwitchAndAFutureLastTimeHoldThemBack) {
    LastShownSecondsAgo(70);
    // With the switch off even Paris at level 0 is refused, a case that needs neither a group nor
    // a wait.
    Constant::isShowInterstitial = false;
    EXPECT_FALSE(UDB::IsShowAds("NewYork", 5));
    EXPECT_FALSE(UDB::IsShowAds("Paris", 0));

    Constant::isShowInterstitial = true;
    UDB::SetLastInterstitialTime(120);
    EXPECT_EQ(UDB::GetLastInterstitialTime(), Now() + 120 * Engine::TicksPerSecond);
    EXPECT_FALSE(UDB::IsShowAds("NewYork", 5)) << "the last interstitial lies 120 seconds ahead";
    world.RunFor(181);  // the clock moves with the frames
    // 181 seconds of frames against a time 120 ahead leave 61 since the last one, just over the 60
    // that level 5 needs.
    EXPECT_TRUE(UDB::IsShowAds("NewYork", 5));
    ExpectInterstitialTraces();
}

TEST_F(Interstitials, ARuleThatCannotBeReadAllowsNoneAndIsReportedOnce) {
    struct Case {
        const char* rule;
        const char* country;
        int level;
        bool show;
        bool reported;  // the first check under a rule that cannot be read says so
    };
    // Row order matters, since a report comes once per rule text: the second 3-9,abc#10-20,30 row
    // expects none because the first has used it up. Rows marked false are not checked for a
    // missing report in the loop; the count after it covers that side with one more rule text.
    const Case cases[] = {
        // clang-format off
        {"3-9,abc#10-20,30", "NewYork", 5, false, true},
        {"3-9,abc#10-20,30", "Paris", 5, false, false},  // reported once per rule text
        {"3-9,abc#10-20,30", "NewYork", 0, true, false},  // level 0 needs no piece
        {"", "NewYork", 5, false, true},
        {"", "Paris", 0, true, false},
        {"##,-", "Paris", 5, false, true},
        {"3-9,99999999999", "Paris", 5, false, true},   // no 32-bit number
        {"3-9", "Paris", 5, false, false},              // no whole group
        {"3-9", "NewYork", 5, false, false},
        {"3-9,60", "Paris", 5, true, false},
        {" 3 - 9 , 60 ", "NewYork", 5, true, false},     // numbers may carry blanks
        // clang-format on
    };
    LastShownSecondsAgo(1000);
    for (const auto& c : cases) {
        Constant::interstitialRule = c.rule;
        // Starts as the opposite of the expected answer, so a call that throws also fails the
        // comparison below.
        bool shown = !c.show;
        EXPECT_NO_THROW(shown = UDB::IsShowAds(c.country, c.level)) << c.rule;
        EXPECT_EQ(shown, c.show) << "rule \"" << c.rule << "\", " << c.country << " level " << c.level;
        if (c.reported)
            world.ExpectLogged(Engine::LogLevel::Error,
                               "The interstitial rule \"" + std::string(c.rule) + "\" cannot be read");
    }

    // A cleared log and a rule text not used above make the count exact: two calls at different
    // levels must give one report, so it depends on the text and not on the level.
    Engine::LogSink::ClearRecords();
    Constant::interstitialRule = "1-x,5";
    UDB::IsShowAds("Paris", 5);
    UDB::IsShowAds("Paris", 6);
    const auto records = Engine::LogSink::Records();
    const auto reports = std::count_if(records.begin(), records.end(), [](const Engine::LogRecord& r) {
        return r.level == Engine::LogLevel::Error && r.message.find("cannot be read") != std::string::npos;
    });
    EXPECT_EQ(reports, 1);
    world.ExpectLogged(Engine::LogLevel::Error, "The interstitial rule \"1-x,5\" cannot be read");
    ExpectInterstitialTraces();
}

TEST_F(Interstitials, EachCallTracesItsInputsAsInfoNeverAsErrors) {
    Engine::LogSink::ClearRecords();
    UDB::IsShowAds("Paris", 7);
    std::vector<std::string> lines;
    for (const auto& r : Engine::LogSink::Records()) {
        EXPECT_NE(r.level, Engine::LogLevel::Error) << r.message;
        if (r.level == Engine::LogLevel::Info) lines.push_back(r.message);
    }
    // The whole list is compared in order, so an added or dropped info line fails here. Step 5
    // appears four times, as many as the rule has groups, although level 7 already lies in the
    // first.
    EXPECT_EQ(lines, (std::vector<std::string>{"level:7", "rule:3-9,60#10-20,30#21-31,30#32-190,30",
                                               "countryName:Paris", "Step 0", "Step 1", "Step 4", "Step 5", "Step 5",
                                               "Step 5", "Step 5", "Step 7"}));
    EXPECT_EQ(ExpectInterstitialTraces(), lines.size());
}

// ---- daily gift ---------------------------------------------------------------------------------------

class DailyGift : public FacadeWorld {
protected:
    void Period(int value) { Engine::PlayerPrefs::SetInt(UDB::kDailyLoginPeriodKey, value); }
    // Replaces the list in the document without going through UDB, which lets a test store fewer
    // than seven days.
    void Claimed(std::vector<bool> days) { Player().UserAssetData()->dailyGift.claimedDay = std::move(days); }
    std::vector<bool>& Days() { return Player().UserAssetData()->dailyGift.claimedDay; }
    void Week(int week) { Player().UserAssetData()->dailyGift.receiveWeekIndex = week; }
    // The current restaurant made one without the truck rule.
    void AtCafe() { UDB::SetUserAssetCurrentRestaurant("Cafe"); }
};

// The two checks have different gates: IsTodayGiftReady says yes at level 1 already, while
// IsDailyGiftReady also wants the map level to reach 3. Claiming day 0 then closes both.
TEST_F(DailyGift, ANewPlayerHasTodaysGiftButTheDailyPanelWaitsForLevelThree) {
    EXPECT_TRUE(UDB::IsTodayGiftReady());
    EXPECT_EQ(UDB::UserAssetMaxMapLevel(), 1);
    EXPECT_FALSE(UDB::IsDailyGiftReady());
    UDB::SetNextLevelMap(2);
    EXPECT_FALSE(UDB::IsDailyGiftReady());
    UDB::SetNextLevelMap(3);
    EXPECT_TRUE(UDB::IsDailyGiftReady());

    UDB::SetClaimedDailyGift(0, true);
    EXPECT_TRUE(UDB::GetClaimedDailyGiftIndex(0));
    EXPECT_FALSE(UDB::IsTodayGiftReady());
    EXPECT_FALSE(UDB::IsDailyGiftReady()) << "period 1 looks at day 0 only";
}

// The slot is the number of calendar days since the last gift, and the period is one more. The
// panel is ready when one of the first period days is unclaimed: on day 3 the period is 4, days 0
// to 2 are claimed and day 3 is open, so both checks say yes.
TEST_F(DailyGift, TheSlotAndPeriodFollowCalendarDaysSinceTheLastGift) {
    UDB::SetNextLevelMap(5);
    AtCafe();
    Period(1);
    // The last gift late in the evening: the next calendar day starts 90 minutes later.
    const std::int64_t evening = Engine::Clock::LocalDate(Now()) + 23 * Engine::TicksPerHour;
    UDB::SetFirstDailyLoginTime(evening);
    Engine::Clock::SetLocalNow(evening);

    struct Step {
        double advanceHours;
        int dayCount;
        std::vector<bool> claimed;
        bool today;
        bool daily;
    };
    const std::vector<bool> firstThree{true, true, true, false, false, false, false};
    const std::vector<bool> allButLast{true, true, true, true, true, true, false};
    const std::vector<bool> all(7, true);
    // The hours add up from row to row: 23:00 plus 1.5 is 00:30 on day 1, two steps of 24 reach
    // days 2 and 3, and 72 more reach day 6. The last two rows stay there and change just the
    // claimed list.
    const Step steps[] = {
        // clang-format off
        {0, 0, firstThree, false, false},
        {1.5, 1, firstThree, false, false},   // past midnight: day 1, though not 24 hours
        {24, 2, firstThree, false, false},
        {24, 3, firstThree, true, true},
        {72, 6, firstThree, true, true},
        {0, 6, allButLast, true, true},       // period 7 looks at all seven days
        {0, 6, all, false, false},
        // clang-format on
    };
    for (const auto& s : steps) {
        Engine::Clock::Advance(s.advanceHours * 3600);
        Claimed(s.claimed);
        EXPECT_EQ(Engine::Clock::DaysBetween(UDB::GetLastDailyGiftTime().Ticks(), Now()), s.dayCount);
        EXPECT_EQ(UDB::IsTodayGiftReady(), s.today) << "day " << s.dayCount;
        EXPECT_EQ(UDB::IsDailyGiftReady(), s.daily) << "day " << s.dayCount;
    }
}

// IsDailyGiftReady changes state once the period is past seven: it clears day 0 and moves the week
// on. The order of calls therefore matters, as one more check would turn the week from 2 back to
// 1.
TEST_F(DailyGift, PastTheWeekDayZeroIsClearedAndTheWeekPickedAgainOnEveryCheck) {
    UDB::SetNextLevelMap(5);
    AtCafe();
    Period(1);
    UDB::SetFirstDailyLoginTime(Now() - 8 * Engine::TicksPerDay);  // period 9
    // With all seven days claimed, readiness can come from nothing but the clearing of day 0.
    Claimed(std::vector<bool>(7, true));
    Week(1);

    EXPECT_TRUE(UDB::IsDailyGiftReady()) << "9 modulo 7 = 2: days 0 and 1, and day 0 was cleared";
    EXPECT_FALSE(UDB::GetClaimedDailyGiftIndex(0));
    EXPECT_TRUE(UDB::GetClaimedDailyGiftIndex(1));
    EXPECT_EQ(UDB::GetDailyGiftWeekIndex(), 2);
    UDB::SetClaimedDailyGift(0, true);
    EXPECT_TRUE(UDB::IsDailyGiftReady());
    EXPECT_EQ(UDB::GetDailyGiftWeekIndex(), 1);

    // Period 14: 14 modulo 7 is 0, which looks at the whole week.
    UDB::SetFirstDailyLoginTime(Now() - 13 * Engine::TicksPerDay);
    Claimed(std::vector<bool>(7, true));
    EXPECT_TRUE(UDB::IsDailyGiftReady());
    EXPECT_FALSE(UDB::GetClaimedDailyGiftIndex(0));
}

// A last gift three days ahead counts as 0 days ago, so the slot is 0 and the period 1. Day 0 is
// the one open day in the first list, so a yes can come from no other slot. Once it is claimed
// both answers turn to no, which also shows that nothing is cleared inside the week.
TEST_F(DailyGift, AClockSetBeforeTheLastGiftCountsAsTheSameDay) {
    UDB::SetNextLevelMap(5);
    Period(1);
    UDB::SetFirstDailyLoginTime(Now() + 3 * Engine::TicksPerDay);
    Claimed({false, true, true, true, true, true, true});
    bool today = false, daily = false;
    EXPECT_NO_THROW(today = UDB::IsTodayGiftReady());
    EXPECT_NO_THROW(daily = UDB::IsDailyGiftReady());
    EXPECT_TRUE(today) << "slot 0";
    EXPECT_TRUE(daily) << "period 1";
    Claimed(std::vector<bool>(7, true));
    EXPECT_FALSE(UDB::IsTodayGiftReady());
    EXPECT_FALSE(UDB::IsDailyGiftReady());
}

TEST_F(DailyGift, NeverReceivedCountsFromYesterday) {
    // A stored time of 0 is read as exactly one day before now.
    Player().UserAssetData()->dailyGift.lastReceiveTime = 0;
    EXPECT_EQ(UDB::GetLastDailyGiftTime().Ticks(), Now() - Engine::TicksPerDay);
    Period(1);
    // Day 1 is the one claimed day, so a no means that slot 1 was looked at.
    Claimed({false, true, false, false, false, false, false});
    EXPECT_FALSE(UDB::IsTodayGiftReady()) << "one day since: slot 1";
}

TEST_F(DailyGift, DayIndicesOutsideTheWeekFailAndAShortSavedListReadsUnclaimed) {
    for (int bad : {-1, 7, 100}) {
        EXPECT_THROW(UDB::SetClaimedDailyGift(bad, true), std::out_of_range) << bad;
        EXPECT_THROW(UDB::GetClaimedDailyGiftIndex(bad), std::out_of_range) << bad;
    }
    // A saved list may be shorter than the week: reading past its end gives unclaimed, and writing
    // day 5 into three entries grows it to seven with the gaps filled as false.
    Claimed({true, true, true});
    EXPECT_FALSE(UDB::GetClaimedDailyGiftIndex(6));
    UDB::SetClaimedDailyGift(5, true);
    EXPECT_EQ(Days(), (std::vector<bool>{true, true, true, false, false, true, false}));
}

// Starting from week 1 or 2 the pick is no draw but a switch to the other one, hence 2, 1, 2. On a
// truck it gives 0 whatever the week was before.
TEST_F(DailyGift, TheWeekAlternatesAwayFromTheTrucksAndIsZeroOnThem) {
    AtCafe();
    Week(1);
    std::vector<int> weeks;
    for (int i = 0; i < 3; ++i) {
        UDB::RandomWeekIndex();
        weeks.push_back(UDB::GetDailyGiftWeekIndex());
    }
    EXPECT_EQ(weeks, (std::vector<int>{2, 1, 2}));

    for (const char* truck : {"BurgerTruck", "DonutTruck"}) {
        UDB::SetUserAssetCurrentRestaurant(truck);
        Week(2);
        UDB::RandomWeekIndex();
        EXPECT_EQ(UDB::GetDailyGiftWeekIndex(), 0) << truck;
    }
}

TEST_F(DailyGift, TheFirstWeekIsDrawnFromTheGeneratorSeededWithTheMillisecond) {
    AtCafe();
    for (int millisecond : {0, 437, 999}) {
        Engine::Clock::SetLocalNow(Engine::Clock::LocalDate(Now()) + 9 * Engine::TicksPerHour +
                                   millisecond * Engine::TicksPerMillisecond);
        // Puts the shared generator in a known state unrelated to the millisecond, so the state
        // compared at the end shows whether the pick seeded it anew.
        Engine::Random::InitState(12345);
        Week(0);
        UDB::RandomWeekIndex();
        Engine::Random::Generator expected(millisecond);
        EXPECT_EQ(UDB::GetDailyGiftWeekIndex(), expected.Range(1, 3)) << millisecond;
        // The local generator has made one draw by now, so the states agree when the pick used the
        // same seed and drew just as much.
        EXPECT_EQ(Engine::Random::state(), expected.state()) << "the shared generator was reseeded";
    }
}

TEST_F(DailyGift, WithoutARecordOfTheCurrentRestaurantTheWeekStillMovesAndItIsLogged) {
    // The name is set directly on the country, so no restaurant record matches it. The pick then
    // behaves as it does away from the trucks, and the error names the missing restaurant.
    NewYork().currentRestaurant = "Nowhere";
    Week(1);
    EXPECT_NO_THROW(UDB::RandomWeekIndex());
    EXPECT_EQ(UDB::GetDailyGiftWeekIndex(), 2);
    world.ExpectLogged(Engine::LogLevel::Error, "Nowhere");
}

// Period 7 still keeps the state. At 8 the reset sets the last gift to now, the stored period to 0
// and the seven days to unclaimed.
TEST_F(DailyGift, TheStateResetsOnlyFromPeriodEight) {
    const std::int64_t before = Now() - 3 * Engine::TicksPerDay;
    UDB::SetFirstDailyLoginTime(before);
    Claimed(std::vector<bool>(7, true));
    Period(7);
    UDB::ResetDailyLogin();
    EXPECT_EQ(Player().UserAssetData()->dailyGift.lastReceiveTime, before);
    EXPECT_EQ(Days(), std::vector<bool>(7, true));

    Period(8);
    UDB::ResetDailyLogin();
    EXPECT_EQ(Player().UserAssetData()->dailyGift.lastReceiveTime, Now());
    // The default of -1 tells a stored 0 from a key that is gone.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(UDB::kDailyLoginPeriodKey, -1), 0);
    EXPECT_EQ(Days(), std::vector<bool>(7, false));
}

// The last argument doubles coins, gems and boosters: 50 + 2 x 100 = 250 coins, 10 + 2 x 5 = 20
// gems and two DoubleCoin from an empty list. InfinityLive is dropped, neither adding minutes nor
// becoming a booster. Period 8 also brings the reset of the claimed days.
TEST_F(DailyGift, ReceivingAddsTheGiftSkipsInfiniteLivesAndSavesWithTheBoosters) {
    auto& asset = *Player().UserAssetData();
    asset.boosters.clear();
    asset.gem = 10;
    NewYork().coins = 50;
    const int minutes = asset.lifeData.infiniteLivesMinutes;
    Claimed(std::vector<bool>(7, true));
    Period(8);
    int raised = 0;
    UDB::OnCurrencyValueChange.Subscribe([&] { ++raised; });
    MarkRow();

    UDB::ReceiveDailyGift(100, 5, {{"DoubleCoin", 1}, {"InfinityLive", 60}}, true);
    EXPECT_EQ(NewYork().coins, 250);
    EXPECT_EQ(asset.gem, 20);
    EXPECT_EQ(UDB::UserAssetBoosterValue("DoubleCoin"), 2);
    EXPECT_EQ(asset.lifeData.infiniteLivesMinutes, minutes);
    EXPECT_FALSE(UDB::UserAssetHasBooster("InfinityLive"));
    EXPECT_EQ(Days(), std::vector<bool>(7, false));
    // The currency event stays silent, so a listener learns nothing of the gift from it.
    EXPECT_EQ(raised, 0);

    ASSERT_TRUE(RowRewritten());
    auto stored = StoredPlayer();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->UserAssetData()->gem, 20);
    EXPECT_EQ(stored->UserProgressData()->GetCountryByName("NewYork")->coins, 250);

    // Not doubled, below period 8: no reset; a cupcake gift goes to the building.
    const int cupcakes = asset.cupcakeData.cupcakes;
    Period(3);
    Claimed(std::vector<bool>(7, true));
    UDB::ReceiveDailyGift(10, 1, {{"Cupcake", 3}, {"InfinityLive", 5}}, false);
    EXPECT_EQ(NewYork().coins, 260);
    EXPECT_EQ(asset.gem, 21);
    EXPECT_EQ(asset.cupcakeData.cupcakes, cupcakes + 3);
    EXPECT_EQ(asset.lifeData.infiniteLivesMinutes, minutes);
    EXPECT_EQ(Days(), std::vector<bool>(7, true));

    // Passing the player's own booster list is safe.
    UDB::ReceiveDailyGift(0, 0, asset.boosters, false);
    // The list passed in is the one the gift is added to. It held two DoubleCoin, and adding it to
    // itself gives 2 + 2 = 4.
    EXPECT_EQ(UDB::UserAssetBoosterValue("DoubleCoin"), 4);
}

// ---- counters and records -----------------------------------------------------------------------------

class AssetValues : public FacadeWorld {};

TEST_F(AssetValues, FreeRewardTalliesCountClaimsAndKeepTheirTimeOnReset) {
    UDB::UpdateFreeDiamond(5);
    // Moves the clock, so the second claim gets a later stamp than the first and the check can
    // tell them apart.
    world.RunFor(1);
    UDB::UpdateFreeDiamond(3);
    const std::int64_t stamped = Now();
    EXPECT_EQ(UDB::GetTotalFreeDiamond(), 8);
    EXPECT_EQ(UDB::GetFreeDiamondCount(), 2);
    EXPECT_EQ(UDB::GetLastFreeDiamondTime(), stamped);
    // A reset clears the total and the count but leaves the stamp, so the time of the last claim
    // outlives it.
    UDB::ResetFreeDiamond();
    EXPECT_EQ(UDB::GetTotalFreeDiamond(), 0);
    EXPECT_EQ(UDB::GetFreeDiamondCount(), 0);
    EXPECT_EQ(UDB::GetLastFreeDiamondTime(), stamped);

    UDB::UpdateFreeCoin(200);
    EXPECT_EQ(UDB::GetTotalFreeCoin(), 200);
    EXPECT_EQ(UDB::GetFreeCoinCount(), 1);
    EXPECT_EQ(UDB::GetLastFreeCoinTime(), stamped);
    UDB::ResetFreeCoin();
    EXPECT_EQ(UDB::GetTotalFreeCoin(), 0);
    EXPECT_EQ(UDB::GetLastFreeCoinTime(), stamped);
    EXPECT_EQ(UDB::GetTotalFreeDiamond(), 0) << "the two tallies are apart";
}

// Neighbouring setters get different values, in the case of the times down to single ticks, so
// that two mixed-up fields show as a mismatch.
TEST_F(AssetValues, SettersReachTheirOwnFields) {
    const auto& a = *Player().UserAssetData();
    const Engine::DateTime day(Now() - 5 * Engine::TicksPerDay);

    for (int i = 0; i < 10; ++i) UDB::SetUserAssetCountWatchAdsDoubleCoin(UDB::UserAssetCountWatchAdsDoubleCoin() + 1);
    EXPECT_EQ(a.ads.doubleAdsCount, 10);
    UDB::SetUserAssetCountWatchAdsDoubleCoin(0);
    EXPECT_EQ(UDB::UserAssetCountWatchAdsDoubleCoin(), 0);
    UDB::SetUserAssetCountWatchAdsLive(4);
    UDB::SetUserAssetOldDateWatchAdsLive(day);
    UDB::SetUserAssetOldDateWatchAdsDoubleCoin(Engine::DateTime(day.Ticks() + 1));
    UDB::SetFreeGemAdsCount(2);
    UDB::SetFreeGemAdsTime(day.Ticks() + 2);
    EXPECT_EQ(a.ads.freeLifeAdsCount, 4);
    EXPECT_EQ(a.ads.freeLifeAdsTime, day.Ticks());
    EXPECT_EQ(a.ads.doubleAdsTime, day.Ticks() + 1);
    EXPECT_EQ(UDB::UserAssetOldTimeWatchAdsLive(), day.Ticks());
    EXPECT_EQ(UDB::UserAssetOldTimeWatchAdsDoubleCoin(), day.Ticks() + 1);
    EXPECT_EQ(UDB::GetFreeGemAdsCount(), 2);
    EXPECT_EQ(UDB::GetFreeGemAdsTime(), day.Ticks() + 2);
    EXPECT_EQ(a.ads.freeGemAdsTime, day.Ticks() + 2);

    UDB::SetUserAssetCurrentLives(3);
    UDB::SetUserAssetRecoveryLivesStartTime(11);
    UDB::SetUserAssetInfiniteLivesStartTime(12);
    UDB::SetUserAssetInfiniteLivesMinutes(30);
    UDB::AddInfinityLive(15);
    UDB::SetUserAssetMaxLives(9);
    // AddInfinityLive adds to the minutes already set, 30 + 15 = 45, and none of the four fields
    // holds the 9 given to SetUserAssetMaxLives.
    EXPECT_EQ(a.lifeData, (LifeData{3, 11, 12, 45}));
    EXPECT_EQ(UDB::UserAssetAssetRecoveryLivesStartTime(), 11);
    EXPECT_EQ(UDB::UserAssetAssetInfiniteLivesStartTime(), 12);
    EXPECT_EQ(UDB::UserAssetMaxLives, 5);

    UDB::SetUserAssetCurrentCupcake(6);
    UDB::UpgradeUserAssetCupcakeShopLevel();
    UDB::UpgradeUserAssetCupcakeShopLevel();
    UDB::SetUserAssetTimeCountCupcake(90);
    UDB::SetUserAssetDiamondDeliveryCupcake(4);
    UDB::SetUserAssetOldDate(day);
    EXPECT_FALSE(UDB::IsCupcakeUnLock());
    UDB::UnlockCupCake();
    EXPECT_EQ(a.cupcakeData, (CupCakeFactoryData{2, 6, 90, 4, day.Ticks(), true}));
    EXPECT_EQ(UDB::UserAssetOldTime(), day.Ticks());
    EXPECT_EQ(UDB::UserAssetCurrentCupcakeLevel(), 2);

    UDB::SetNoAds(true);
    UDB::SetUserCoinIncreasePercent(0.25f);
    UDB::SetShowRating();
    UDB::SetShowRatingLevel10();
    EXPECT_TRUE(a.isNoAds);
    EXPECT_FLOAT_EQ(UDB::GetVipIncreaseCoinPercent(), 0.25f);
    EXPECT_TRUE(UDB::IsShowRating() && a.isShowRating);
    EXPECT_TRUE(UDB::IsShowRatingLevel10() && a.isShowRatingLevel10);
}

// Reading the flag writes an info line with its value; the same text at error level fails the
// test.
TEST_F(AssetValues, TheNoAdsReadIsLoggedAndTheOfferIsTheDocumentsOwn) {
    Engine::LogSink::ClearRecords();
    EXPECT_FALSE(UDB::IsNoAds());
    world.ExpectLogged(Engine::LogLevel::Info, "Is No Ads: False");
    EXPECT_FALSE(Engine::LogSink::Contains(Engine::LogLevel::Error, "Is No Ads"));
    UDB::SetNoAds(true);
    EXPECT_TRUE(UDB::IsNoAds());
    world.ExpectLogged(Engine::LogLevel::Info, "Is No Ads: True");
    EXPECT_FALSE(Engine::LogSink::Contains(Engine::LogLevel::Error, "Is No Ads"));

    // The getter hands out a reference into the document, so writing through it changes the player
    // at once.
    SpecialOfferData& offer = UDB::GetCurrentOfferData();
    offer.bought = true;
    EXPECT_TRUE(Player().UserAssetData()->offerPack.bought);
    SpecialOfferData next;
    next._currentOffer = Panterra::Shop::EOffer::OFFER_VIP_1MONTH;
    next.startTime = 77;
    UDB::UpdateCurrentOfferData(next);
    EXPECT_EQ(Player().UserAssetData()->offerPack, next);
    EXPECT_NE(Player().UserAssetData()->starterPack, next);
}

}  // namespace
}  // namespace FacadeTesting
