// Lives, cupcakes, the daily gift, ad counters and offers of the player's assets.
#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "data/gamedata/Constant.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Panterra::UserData {

using Panterra::GameData::Constant;
using Panterra::GameData::StringIntSerialize;

namespace {

// Reads and changes the player's saved asset record: lives, cupcake factory, daily gift, ad
// counters and offers. Much of it goes straight through Asset(), with no range check or save call
// of its own, so a write lands in the shared record at once. The gift methods combine that record
// with a login period kept in the player prefs: the two readiness checks turn period and elapsed
// days into day slots, and handing out a gift ends by trying to restart the cycle. The
// interstitial check parses a text rule into numbers and weighs them against level, country and
// the stored time of the last interstitial.
constexpr int kDaysInGiftWeek = 7;

// Rules already reported as unreadable, so that the ad flow logs each bad rule once, not once per level.
std::set<std::string>& ReportedRules() {
    // Built on the first call, so the set exists whenever the reset below or the ad check reaches
    // for it, whatever the order of static initialisation.
    static std::set<std::string> reported;
    return reported;
}
// After a reset the same bad rule is logged once more.
Engine::StaticReset reset{[] { ReportedRules().clear(); }};

std::int64_t Now() { return Engine::Clock::NowTicks(); }

// Must run before a day list is indexed, because operator[] on a vector does no bounds check of
// its own.
void CheckDayIndex(int dayIndex) {
    if (dayIndex < 0 || dayIndex >= kDaysInGiftWeek)
        throw std::out_of_range("Daily-gift day " + std::to_string(dayIndex) + " is outside 0 to 6");
}

// Whole days from the last gift day to today; a clock set back before it counts as the same day.
int DaysSinceLastGift() {
    // A save with no gift yet reads as a gift taken one day ago, so a new player gets 1 here and
    // not the days since tick zero.
    const std::int64_t last = UserDatabaseController::GetLastDailyGiftTime().Ticks();
    return std::max(0, Engine::Clock::DaysBetween(last, Now()));
}

// Lives in the player prefs, apart from the asset record. A missing key reads as 0, which both
// readiness checks take as the first day of a cycle, whatever the last gift time says.
int DailyLoginPeriod() { return Engine::PlayerPrefs::GetInt(UserDatabaseController::kDailyLoginPeriodKey, 0); }

// The interstitial check's trace lines: a debugging aid for the log file (the terminal shows them with
// --verbose), never errors.
void Trace(const std::string& line) { Engine::Log(line); }

// Now minus a stored time; a stored value far off saturates instead of overflowing.
std::int64_t TicksSince(std::int64_t ticks) {
    std::int64_t diff = 0;
    // On overflow diff holds a wrapped value and has to be replaced. Subtracting a negative time
    // can only overflow upwards, so it becomes the maximum and passes any wait; otherwise it
    // becomes the minimum and passes none.
    if (__builtin_sub_overflow(Now(), ticks, &diff))
        diff = ticks < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return diff;
}

}  // namespace

// ---- lives --------------------------------------------------------------------------------------------

int UserDatabaseController::UserAssetCurrentLives() { return Asset().lifeData.life; }
// Stored as given, with no floor or cap applied here.
void UserDatabaseController::SetUserAssetCurrentLives(int lives) { Asset().lifeData.life = lives; }
std::int64_t UserDatabaseController::UserAssetAssetRecoveryLivesStartTime() {
    return Asset().lifeData.lifeStartCountDownTime;
}
void UserDatabaseController::SetUserAssetRecoveryLivesStartTime(std::int64_t ticks) {
    Asset().lifeData.lifeStartCountDownTime = ticks;
}
std::int64_t UserDatabaseController::UserAssetAssetInfiniteLivesStartTime() {
    return Asset().lifeData.infiniteLivesStartTime;
}
void UserDatabaseController::SetUserAssetInfiniteLivesStartTime(std::int64_t ticks) {
    Asset().lifeData.infiniteLivesStartTime = ticks;
}
int UserDatabaseController::UserAssetInfiniteLivesMinutes() { return Asset().lifeData.infiniteLivesMinutes; }
void UserDatabaseController::SetUserAssetInfiniteLivesMinutes(int minutes) {
    Asset().lifeData.infiniteLivesMinutes = minutes;
}
// Lengthens the period without touching its start time: 30 minutes added to a stored 60 gives 90,
// still counted from the same start.
void UserDatabaseController::AddInfinityLive(int minutes) { Asset().lifeData.infiniteLivesMinutes += minutes; }
void UserDatabaseController::SetUserAssetMaxLives(int) {}

// ---- cupcake building ---------------------------------------------------------------------------------

int UserDatabaseController::UserAssetCurrentCupcake() { return Asset().cupcakeData.cupcakes; }
void UserDatabaseController::SetUserAssetCurrentCupcake(int cupcakes) { Asset().cupcakeData.cupcakes = cupcakes; }
int UserDatabaseController::UserAssetCurrentCupcakeLevel() { return Asset().cupcakeData.level; }
void UserDatabaseController::UpgradeUserAssetCupcakeShopLevel() { Asset().cupcakeData.level += 1; }
int UserDatabaseController::UserAssetTimeCountCupcake() { return Asset().cupcakeData.timeRemain; }
void UserDatabaseController::SetUserAssetTimeCountCupcake(int seconds) { Asset().cupcakeData.timeRemain = seconds; }
int UserDatabaseController::UserAssetDiamondDeliveryCupcake() { return Asset().cupcakeData.diamondForDeliveryCupcake; }
void UserDatabaseController::SetUserAssetDiamondDeliveryCupcake(int diamonds) {
    Asset().cupcakeData.diamondForDeliveryCupcake = diamonds;
}
std::int64_t UserDatabaseController::UserAssetOldTime() { return Asset().cupcakeData.lastTimeUsedCupcakeFactory; }
void UserDatabaseController::SetUserAssetOldDate(Engine::DateTime date) {
    Asset().cupcakeData.lastTimeUsedCupcakeFactory = date.Ticks();
}
bool UserDatabaseController::IsCupcakeUnLock() { return Asset().cupcakeData.isUnlock; }
void UserDatabaseController::UnlockCupCake() { Asset().cupcakeData.isUnlock = true; }

// ---- daily gift ---------------------------------------------------------------------------------------

std::vector<bool>& UserDatabaseController::ClaimedDays() {
    auto& days = Asset().dailyGift.claimedDay;
    // A shorter saved list reads as unclaimed days rather than running off its end.
    if (days.size() < static_cast<std::size_t>(kDaysInGiftWeek)) days.resize(kDaysInGiftWeek, false);
    // The reference points into the saved record, so writing through it changes the player's data.
    // Indexes 0 to 6 exist from here on: a saved list of 3 entries has gained days 3 to 6 as
    // unclaimed, and a longer list keeps its extra entries.
    return days;
}

void UserDatabaseController::SetClaimedDailyGift(int dayIndex, bool claimed) {
    CheckDayIndex(dayIndex);
    ClaimedDays()[dayIndex] = claimed;
}

bool UserDatabaseController::GetClaimedDailyGiftIndex(int dayIndex) {
    CheckDayIndex(dayIndex);
    return ClaimedDays()[dayIndex];
}

Engine::DateTime UserDatabaseController::GetLastDailyGiftTime() {
    const std::int64_t last = Asset().dailyGift.lastReceiveTime;
    if (last == 0) return Engine::DateTime(Now() - Engine::TicksPerDay);
    return Engine::DateTime(last);
}

// Writes the same field that the last gift time is read from; storing 0 brings back the
// one-day-ago answer.
void UserDatabaseController::SetFirstDailyLoginTime(std::int64_t ticks) { Asset().dailyGift.lastReceiveTime = ticks; }
int UserDatabaseController::GetDailyGiftWeekIndex() { return Asset().dailyGift.receiveWeekIndex; }

// Looks at a single day slot, unlike IsDailyGiftReady, which also accepts earlier unclaimed days
// and asks for map progress. Nine days after the last gift the slot is 9 % 7 = 2, the third day.
bool UserDatabaseController::IsTodayGiftReady() {
    const int slot = DailyLoginPeriod() == 0 ? 0 : DaysSinceLastGift() % kDaysInGiftWeek;
    return !ClaimedDays()[slot];
}

bool UserDatabaseController::IsDailyGiftReady() {
    // Counts from 1, so the day of the last gift itself is period 1 and three days later is period
    // 4.
    const int period = DailyLoginPeriod() == 0 ? 1 : DaysSinceLastGift() + 1;
    // Past the seventh day a new week begins. This makes the check a write as well: day 0 opens
    // again and the week index moves on each call that gets here, while the claims of days 1 to 6
    // stay as they are.
    if (period > kDaysInGiftWeek) {
        ClaimedDays()[0] = false;
        RandomWeekIndex();
    }
    // The number of days to look at, 1 to 7. A bare remainder would give 0 for periods 7 and 14
    // and so look at no day; those give 7 here, while period 9 gives 2.
    const int bound = period % kDaysInGiftWeek == 0 ? kDaysInGiftWeek : period % kDaysInGiftWeek;
    const auto& days = ClaimedDays();
    bool anyOpen = false;
    // One unclaimed day up to today is enough, so a missed day keeps the gift ready.
    for (int i = 0; i < bound; ++i) anyOpen = anyOpen || !days[i];
    return anyOpen && UserAssetMaxMapLevel() > 2;
}

void UserDatabaseController::RandomWeekIndex() {
    auto& gift = Asset().dailyGift;
    const Restaurant* current = UserAssetCurrentRestaurantData();
    // These two restaurants keep week 0; the others get a nonzero week below.
    if (current && (current->name == "DonutTruck" || current->name == "BurgerTruck")) {
        gift.receiveWeekIndex = 0;
        return;
    }
    // Only logged: the pick goes on, so a missing record does not leave the week unchanged.
    if (!current)
        Engine::LogError("RandomWeekIndex: the current restaurant \"" + UserAssetCurrentRestaurant() +
                         "\" has no saved record; the week is picked as for a restaurant");
    Engine::Random::InitState(Engine::Clock::NowMillisecond());
    // Chance decides only when leaving week 0. After that the week alternates: 1 becomes 2, and 2
    // becomes 1.
    if (gift.receiveWeekIndex == 0) gift.receiveWeekIndex = Engine::Random::Range(1, 3);
    else gift.receiveWeekIndex = gift.receiveWeekIndex == 1 ? 2 : 1;
}

void UserDatabaseController::ResetDailyLogin() {
    // Below 8 nothing changes, so this can be called after each gift. From 8 on, the gift time,
    // the period and the claims restart together; resetting only some of them would leave old
    // claims in the new cycle.
    if (DailyLoginPeriod() < 8) return;
    auto& gift = Asset().dailyGift;
    gift.lastReceiveTime = Now();
    Engine::PlayerPrefs::SetInt(kDailyLoginPeriodKey, 0);
    auto& days = ClaimedDays();
    std::fill(days.begin(), days.end(), false);
}

void UserDatabaseController::ReceiveDailyGift(std::int64_t coins, std::int64_t gems,
                                              const std::vector<StringIntSerialize>& boosters, bool doubled) {
    const int factor = doubled ? 2 : 1;
    // Fetched before the first write, so a failure here cannot leave the gems given without the
    // coins.
    Country& country = CurrentCountry();  // first: without a current country nothing is given
    Asset().gem += gems * factor;
    // The coins before the boosters, so that the booster saves take them along with the gems.
    country.coins += coins * factor;
    // A copy: the list may be one of the player's own.
    const std::vector<StringIntSerialize> gift = boosters;
    for (const auto& entry : gift) {
        // This key is not a booster count and is passed over; no infinite-life minutes are added
        // here.
        if (entry.key == "InfinityLive") continue;
        // With doubling, an entry of 3 is handed on as 6, by the same factor as coins and gems.
        SetUserAssetBooster(entry.key, entry.value * factor);
    }
    ResetDailyLogin();
}

// ---- ad counters --------------------------------------------------------------------------------------

std::int64_t UserDatabaseController::UserAssetOldTimeWatchAdsLive() { return Asset().ads.freeLifeAdsTime; }
void UserDatabaseController::SetUserAssetOldDateWatchAdsLive(Engine::DateTime date) {
    Asset().ads.freeLifeAdsTime = date.Ticks();
}
std::int64_t UserDatabaseController::UserAssetOldTimeWatchAdsDoubleCoin() { return Asset().ads.doubleAdsTime; }
void UserDatabaseController::SetUserAssetOldDateWatchAdsDoubleCoin(Engine::DateTime date) {
    Asset().ads.doubleAdsTime = date.Ticks();
}
int UserDatabaseController::UserAssetCountWatchAdsLive() { return Asset().ads.freeLifeAdsCount; }
void UserDatabaseController::SetUserAssetCountWatchAdsLive(int count) { Asset().ads.freeLifeAdsCount = count; }
int UserDatabaseController::UserAssetCountWatchAdsDoubleCoin() { return Asset().ads.doubleAdsCount; }
void UserDatabaseController::SetUserAssetCountWatchAdsDoubleCoin(int count) { Asset().ads.doubleAdsCount = count; }
int UserDatabaseController::GetFreeGemAdsCount() { return Asset().ads.freeGemAdsCount; }
void UserDatabaseController::SetFreeGemAdsCount(int count) { Asset().ads.freeGemAdsCount = count; }
std::int64_t UserDatabaseController::GetFreeGemAdsTime() { return Asset().ads.freeGemAdsTime; }
void UserDatabaseController::SetFreeGemAdsTime(std::int64_t ticks) { Asset().ads.freeGemAdsTime = ticks; }
std::int64_t UserDatabaseController::GetLastInterstitialTime() { return Asset().ads.lastInterstitialTime; }

void UserDatabaseController::SetLastInterstitialTime(int seconds) {
    // The argument shifts the stored time into the future. With 30 passed and a rule asking for 60
    // seconds, the rule is met 90 seconds from now. The cast comes before the multiplication so
    // that the product is formed in 64 bits.
    Asset().ads.lastInterstitialTime = Now() + static_cast<std::int64_t>(seconds) * Engine::TicksPerSecond;
}

void UserDatabaseController::UpdateFreeDiamond(int value) {
    auto& ads = Asset().ads;
    ads.totalFreeDiamond += value;
    // Counts calls, not diamonds: two updates of 5 leave a total of 10 and a count of 2.
    ads.freeDiamondCount += 1;
    ads.lastFreeDiamondTime = Now();
}
int UserDatabaseController::GetTotalFreeDiamond() { return Asset().ads.totalFreeDiamond; }
int UserDatabaseController::GetFreeDiamondCount() { return Asset().ads.freeDiamondCount; }
std::int64_t UserDatabaseController::GetLastFreeDiamondTime() { return Asset().ads.lastFreeDiamondTime; }
// The time of the last free diamond is kept, so a wait measured from it continues across the
// reset.
void UserDatabaseController::ResetFreeDiamond() {
    auto& ads = Asset().ads;
    ads.totalFreeDiamond = 0;
    ads.freeDiamondCount = 0;
}

void UserDatabaseController::UpdateFreeCoin(int value) {
    auto& ads = Asset().ads;
    ads.totalFreeCoin += value;
    ads.freeCoinCount += 1;
    ads.lastFreeCoinTime = Now();
}
int UserDatabaseController::GetTotalFreeCoin() { return Asset().ads.totalFreeCoin; }
int UserDatabaseController::GetFreeCoinCount() { return Asset().ads.freeCoinCount; }
std::int64_t UserDatabaseController::GetLastFreeCoinTime() { return Asset().ads.lastFreeCoinTime; }
// As with diamonds, the last time stays and only total and count return to zero.
void UserDatabaseController::ResetFreeCoin() {
    auto& ads = Asset().ads;
    ads.totalFreeCoin = 0;
    ads.freeCoinCount = 0;
}

bool UserDatabaseController::IsShowAds(std::string_view countryName, int level) {
    const std::string rule = Constant::interstitialRule;
    Trace("level:" + std::to_string(level));
    Trace("rule:" + rule);
    Trace("countryName:" + std::string(countryName));
    // The switch comes before everything else, even the level 0 case.
    if (!Constant::isShowInterstitial) return false;
    Trace("Step 0");

    // Each of the three characters separates, so "5-10-60#11-20-30" gives 5, 10, 60, 11, 20, 30. A
    // minus sign is a separator too, hence no number can be negative.
    const auto pieces = Engine::TextUtil::SplitAny(rule, "#,-", Engine::TextUtil::SplitOptions::RemoveEmptyEntries);
    Trace("Step 1");
    // Decided before the numbers are parsed: level 0 gets its interstitial even under an
    // unreadable rule, with no regard to country or waiting time.
    if (level == 0) {
        Trace("Step 2");
        return true;
    }

    // The rule is remote input: one that cannot be read allows no interstitial instead of failing the flow.
    std::vector<int> numbers;
    numbers.reserve(pieces.size());
    for (const auto& piece : pieces) {
        int n = 0;
        if (!Engine::TextUtil::TryParseInt(piece, n)) {
            // One bad piece discards the numbers already read, since a gap would shift the groups
            // of three that follow.
            numbers.clear();
            break;
        }
        numbers.push_back(n);
    }
    // An empty rule ends here as well, which also makes numbers[0] below valid.
    if (numbers.empty()) {
        // insert reports true only for a rule not yet in the set, so a repeat skips the log but
        // still returns false.
        if (ReportedRules().insert(rule).second)
            Engine::LogError("The interstitial rule \"" + rule + "\" cannot be read; no interstitial is shown");
        return false;
    }

    const bool firstCountry = countryName == kFirstCountryName;
    // The first number doubles as the lowest level for the first country: with the rule above,
    // level 4 stops here.
    if (firstCountry && level < numbers[0]) {
        Trace("Step 3");
        return false;
    }
    if (numbers.size() >= 3) {
        Trace("Step 4");
        // Numbers left over after the last full group are ignored: 7 numbers make 2 groups.
        const std::size_t groups = numbers.size() / 3;
        // Taken once, so that each group is measured against the same moment.
        const std::int64_t sinceLast = TicksSince(GetLastInterstitialTime());
        for (std::size_t g = 0; g < groups; ++g) {
            const int first = numbers[g * 3];
            const int last = numbers[g * 3 + 1];
            const int seconds = numbers[g * 3 + 2];
            Trace("Step 5");
            // Both level bounds are inclusive. With "5-10-60#11-20-30", level 12 and 40 seconds
            // passed, the first group fails on the level and the second matches, as 12 lies in 11
            // to 20 and 40 is at least 30.
            if (sinceLast >= seconds * Engine::TicksPerSecond && level >= first && level <= last && firstCountry) {
                Trace("Step 6");
                return true;
            }
            // Outside the first country the groups' levels and waits do not count: one full group
            // is enough for a yes, given when the last group is reached.
            if (g == groups - 1 && !firstCountry) {
                Trace("Step 7");
                return true;
            }
        }
    }
    // Reached when no group matched in the first country, or when the rule holds fewer than three
    // numbers, in which case other countries get no interstitial either.
    Trace("Step 8");
    return false;
}

// ---- other asset values -------------------------------------------------------------------------------

bool UserDatabaseController::IsNoAds() {
    // IsShowAds does not consult this flag, so a caller that must respect it has to ask both.
    const bool noAds = Asset().isNoAds;
    Engine::Log(std::string("Is No Ads: ") + (noAds ? "True" : "False"));
    return noAds;
}
void UserDatabaseController::SetNoAds(bool noAds) { Asset().isNoAds = noAds; }
float UserDatabaseController::GetVipIncreaseCoinPercent() { return Asset().coinIncreasePercent; }
void UserDatabaseController::SetUserCoinIncreasePercent(float percent) { Asset().coinIncreasePercent = percent; }
bool UserDatabaseController::IsShowRating() { return Asset().isShowRating; }
// One-way: the flag can be set here but not cleared.
void UserDatabaseController::SetShowRating() { Asset().isShowRating = true; }
bool UserDatabaseController::IsShowRatingLevel10() { return Asset().isShowRatingLevel10; }
void UserDatabaseController::SetShowRatingLevel10() { Asset().isShowRatingLevel10 = true; }
// Hands out the saved offer itself, not a copy, so changes through the reference alter the record.
SpecialOfferData& UserDatabaseController::GetCurrentOfferData() { return Asset().offerPack; }
// Overwrites the offer in place; a reference obtained earlier from GetCurrentOfferData then shows
// the new values.
void UserDatabaseController::UpdateCurrentOfferData(const SpecialOfferData& offer) { Asset().offerPack = offer; }

}  // namespace Panterra::UserData
