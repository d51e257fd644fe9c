// Map progress, level results and scores, upgrades and tutorial steps. None of these saves: the level end,
// the return to the map and the periodic save bring the changes to the stores.
#include <algorithm>
#include <string>
#include <vector>

#include "data/gamedata/EStateLevel.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Random.h"

namespace Panterra::UserData {

using Panterra::GameData::StringIntSerialize;

namespace {

// Scans front to back, so with duplicate keys the first entry wins. The pointer aims into the list
// itself and lets the caller write the entry, but it goes stale once the list grows.
StringIntSerialize* FirstWithKey(std::vector<StringIntSerialize>& list, std::string_view key) {
    for (auto& entry : list)
        if (entry.key == key) return &entry;
    return nullptr;
}

// An existing entry takes the new level even when it is lower than the stored one. A missing key
// is appended, so the caller need not check for it first.
void SetLevelOf(std::vector<StringIntSerialize>& list, std::string_view key, int level) {
    if (auto* entry = FirstWithKey(list, key)) entry->value = level;
    else list.emplace_back(std::string(key), level);
}

// Null means the country has no score record yet; both result writers below then create one.
UserScore* ScoresOfCountry(UserHighScore& scores, int countryId) {
    for (auto& s : scores.listHighScore)
        if (s.countryId == countryId) return &s;
    return nullptr;
}

// Keeps one score per level by overwriting a match. The last result wins, not the best: 300 coins
// followed by 120 leaves 120. For a bonus list, the level argument carries the restaurant id.
void SetScore(std::vector<Score>& list, int level, int coin) {
    for (auto& s : list)
        if (s.level == level) {
            s.coin = coin;
            return;
        }
    list.emplace_back(level, coin);
}

// Both ends count, so 11 to 20 covers ten ids, and a start above the end visits nothing. Levels of
// every restaurant in the country are visited in saved order. The callback may change a level but
// must not add or remove any, since the loops hold iterators into those vectors.
template <class Fn>
void ForEachLevelIn(Country& country, int start, int end, Fn&& fn) {
    for (auto& restaurant : country.restaurants)
        for (auto& level : restaurant.levels)
            if (level.id >= start && level.id <= end) fn(level);
}

// Level records keep their state as text, so the enum value is turned into its name before it is
// stored.
std::string EasyState() { return std::string(Engine::EnumName(Panterra::GameData::EStateLevel::Easy)); }

}  // namespace

// ---- country and restaurant ---------------------------------------------------------------------------

std::string UserDatabaseController::UserAssetCurrentCountry() { return Progress().currentCountry; }

// Stores the name without checking that such a country is saved. UserAssetCurrentCountryData
// returns null while no saved country has this name.
void UserDatabaseController::SetUserAssetCurrentCountry(std::string_view countryName) {
    Progress().currentCountry = std::string(countryName);
}

Country* UserDatabaseController::UserAssetCurrentCountryData() {
    auto& progress = Progress();
    return progress.GetCountryByName(progress.currentCountry);
}

int UserDatabaseController::UserCountryId() { return CurrentCountry().id; }
std::vector<Restaurant>& UserDatabaseController::UserCountryRestaurantData() { return CurrentCountry().restaurants; }

// Searches all saved countries, not just the current one. The pointer is good until a country is
// added.
Country* UserDatabaseController::GetCountryDataByID(int id) {
    for (auto& c : Progress().countries)
        if (c.id == id) return &c;
    return nullptr;
}

// Last means last in saved order, which is where AddNewCountry puts a new one. An empty list
// throws here, while GetLastCountryName answers with an empty string.
Country& UserDatabaseController::GetLastCountryData() {
    auto& countries = Progress().countries;
    if (countries.empty()) throw UserDatabaseError("The player has no saved country");
    return countries.back();
}

std::string UserDatabaseController::GetLastCountryName() {
    auto& countries = Progress().countries;
    return countries.empty() ? std::string() : countries.back().countryName;
}

void UserDatabaseController::SetUserCountryStateByData(const Country& country) {
    auto& progress = Progress();
    const Country record = country;  // the given record may be one of the saved ones
    // The id decides whether the country is already saved. If it is, the saved record keeps its
    // progress and the given one supplies just the name that becomes current.
    if (!GetCountryDataByID(record.id)) progress.AddNewCountry(record);
    progress.currentCountry = record.countryName;
}

std::string UserDatabaseController::UserAssetCurrentRestaurant() { return CurrentCountry().currentRestaurant; }

// Null when the current restaurant's name matches no saved entry.
Restaurant* UserDatabaseController::UserAssetCurrentRestaurantData() {
    Country& country = CurrentCountry();
    for (auto& r : country.restaurants)
        if (r.name == country.currentRestaurant) return &r;
    return nullptr;
}

// Makes the restaurant current and adds a record for it if the country has none, so the name set
// here has a matching entry afterwards.
void UserDatabaseController::SetUserAssetCurrentRestaurant(std::string_view restaurantName) {
    Country& country = CurrentCountry();
    bool saved = false;
    for (const auto& r : country.restaurants) saved = saved || r.name == restaurantName;
    // Growing the vector can move its elements, so Restaurant pointers or references taken before
    // this call must be fetched again.
    if (!saved) country.restaurants.emplace_back(std::string(restaurantName));
    country.currentRestaurant = std::string(restaurantName);
}

// The name picks which entry in the current country to replace; the record then overwrites it
// whole, including its name. Without a match nothing changes and nothing is reported.
void UserDatabaseController::OverWriteRestaurantData(const Restaurant& restaurant, std::string_view restaurantName) {
    auto& progress = Progress();
    progress.OverWriteRestaurantByName(restaurant, progress.currentCountry, restaurantName);
}

// ---- map position -------------------------------------------------------------------------------------

int UserDatabaseController::UserAssetCurrentMapLevel() { return CurrentCountry().currentMapLevel; }
void UserDatabaseController::SetUserAssetCurrentMapLevel(int level) { CurrentCountry().currentMapLevel = level; }
int UserDatabaseController::UserAssetMaxMapLevel() { return CurrentCountry().nextMapLevel; }
void UserDatabaseController::SetNextLevelMap(int level) { CurrentCountry().nextMapLevel = level; }
int UserDatabaseController::UserAssetCurrentMapLevelUnlock() { return CurrentCountry().nextMapLevelToUnlockNextPath; }
void UserDatabaseController::SetUserAssetCurrentMapLevelUnlock(int level) {
    CurrentCountry().nextMapLevelToUnlockNextPath = level;
}

// The lower of the two limits decides: with nextMapLevel 12 and nextMapLevelToUnlockNextPath 10
// the result is 10.
int UserDatabaseController::GetMaxMapLevel() {
    const Country& country = CurrentCountry();
    return std::min(country.nextMapLevel, country.nextMapLevelToUnlockNextPath);
}

float UserDatabaseController::UserAssetCurrentScrollPositionX() { return CurrentCountry().scrollPositionX; }
void UserDatabaseController::UpDateScrollCurrentPositionX(float x) { CurrentCountry().scrollPositionX = x; }
std::int64_t UserDatabaseController::UserAssetBonusLevelLastPlayedTime() {
    return CurrentCountry().bonusLevelLastPlayedTime;
}
void UserDatabaseController::SetBonusLevelLastPlayedTime(std::int64_t ticks) {
    CurrentCountry().bonusLevelLastPlayedTime = ticks;
}

// ---- level results and scores -------------------------------------------------------------------------

void UserDatabaseController::SetUserLevelMapData(int countryId, int restaurantId, int levelId, std::string_view state,
                                                 int stars, int coins) {
    // Both look-ups come before the first write, so a null country or restaurant leaves scores and
    // levels untouched.
    Country* country = CurrentCountryWithId(countryId);
    if (!country) return;
    Restaurant* restaurant = RestaurantWithId(*country, restaurantId);
    if (!restaurant) return;

    auto& scores = Scores();
    // A country without a score record gets one holding this level's score, plus a bonus list with
    // a single zero entry. An existing record has just this level's coins replaced.
    if (UserScore* own = ScoresOfCountry(scores, countryId)) SetScore(own->listScore, levelId, coins);
    else
        scores.listHighScore.emplace_back(countryId, std::vector<Score>{Score(levelId, coins)},
                                          std::vector<Score>{Score(0, 0)});
    // The new score must already be in the list at this point; the level record is written
    // afterwards.
    SaveUserScoreToLeaderboard();

    // Stored as given, also when lower than before.
    if (RestaurantLevel* level = LevelWithId(*restaurant, levelId)) {
        // Star, coin and state are replaced, but the lose streak stays as it was; ResetCountMatch
        // is what clears it.
        level->star = stars;
        level->coin = coins;
        level->state = std::string(state);
    } else {
        RestaurantLevel added;
        added.id = levelId;
        added.star = stars;
        added.coin = coins;
        added.state = std::string(state);
        restaurant->levels.push_back(std::move(added));
    }
}

void UserDatabaseController::SetBonusLevelUserData(int countryId, int restaurantId, int coins) {
    Country* country = CurrentCountryWithId(countryId);
    if (!country) return;
    Restaurant* restaurant = RestaurantWithId(*country, restaurantId);
    if (!restaurant) return;

    // Starts from a fresh record, so every field of the previous bonus result except the coins
    // returns to its default.
    RestaurantLevel bonus;
    bonus.coin = coins;
    restaurant->bonusLevel = bonus;

    auto& scores = Scores();
    // Bonus scores are filed under the restaurant id, one per restaurant. A new country record
    // therefore gets the zero entry in its level list this time, the mirror image of
    // SetUserLevelMapData.
    if (UserScore* own = ScoresOfCountry(scores, countryId)) SetScore(own->listBonusScore, restaurantId, coins);
    else
        scores.listHighScore.emplace_back(countryId, std::vector<Score>{Score(0, 0)},
                                          std::vector<Score>{Score(restaurantId, coins)});
    SaveUserScoreToLeaderboard();

    // Stamped last, so a call that stopped at a failed look-up leaves the previous play time in
    // place.
    country->bonusLevelLastPlayedTime = Engine::Clock::NowTicks();
}

// Adds one to the level's lose streak. A level without a record gets one in the Easy state with a
// streak of 1, so the first call gives 1 and the second 2.
void UserDatabaseController::UpdateCountMatch(int countryId, int restaurantId, int levelId) {
    Country* country = CurrentCountryWithId(countryId);
    if (!country) return;
    Restaurant* restaurant = RestaurantWithId(*country, restaurantId);
    if (!restaurant) return;
    if (RestaurantLevel* level = LevelWithId(*restaurant, levelId)) {
        level->loseStreak += 1;
        return;
    }
    RestaurantLevel added;
    added.id = levelId;
    added.state = EasyState();
    added.loseStreak = 1;
    restaurant->levels.push_back(std::move(added));
}

// Returns the stored lose streak. A missing country or restaurant gives 1, but a missing level
// throws, so UpdateCountMatch or SetUserLevelMapData must have created the record first. After
// ResetCountMatch the answer is 0, not 1.
int UserDatabaseController::GetTotalMatch(int countryId, int restaurantId, int levelId) {
    Country* country = CurrentCountryWithId(countryId);
    if (!country) return 1;
    Restaurant* restaurant = RestaurantWithId(*country, restaurantId);
    if (!restaurant) return 1;
    RestaurantLevel* level = LevelWithId(*restaurant, levelId);
    if (!level)
        throw UserDatabaseError("Level " + std::to_string(levelId) + " of restaurant " + std::to_string(restaurantId) +
                                " has no saved record");
    return level->loseStreak;
}

// Zeroes the streak and keeps the rest of the record. As in GetTotalMatch, a missing country or
// restaurant is passed over quietly while a missing level throws.
void UserDatabaseController::ResetCountMatch(int countryId, int restaurantId, int levelId) {
    Country* country = CurrentCountryWithId(countryId);
    if (!country) return;
    Restaurant* restaurant = RestaurantWithId(*country, restaurantId);
    if (!restaurant) return;
    RestaurantLevel* level = LevelWithId(*restaurant, levelId);
    if (!level)
        throw UserDatabaseError("Level " + std::to_string(levelId) + " of restaurant " + std::to_string(restaurantId) +
                                " has no saved record");
    level->loseStreak = 0;
}

// Returns the stars of the first level with this id, going through the restaurants in saved order.
// The country is found by name and need not be the current one. 1 is the answer when the country
// or the level is not saved.
int UserDatabaseController::GetLevelTier(std::string_view countryName, int levelId) {
    Country* country = Progress().GetCountryByName(countryName);
    if (!country) return 1;
    for (const auto& restaurant : country->restaurants)
        for (const auto& level : restaurant.levels)
            if (level.id == levelId) return level.star;
    return 1;
}

// Moves the map to the given level and fills in the ones before it. For level 5, the current level
// becomes 5, the next becomes 6, and levels 1 to 4 are written as Easy with one star and no coins.
void UserDatabaseController::SetUserLevelCheat(int level) {
    SetNextLevelMap(level + 1);
    SetUserAssetCurrentMapLevel(level);
    Country& country = CurrentCountry();
    const int countryId = country.id;
    // By index: the records are written through the look-ups, which never add restaurants.
    for (std::size_t i = 0; i < country.restaurants.size(); ++i) {
        // A restaurant that already has a record of the target level is left alone. In the others,
        // existing records below that level are overwritten too.
        if (LevelWithId(country.restaurants[i], level)) continue;
        const int restaurantId = country.restaurants[i].id;
        // Each call also sets that level's score to 0 coins and runs the leaderboard save, so the
        // number of saves grows with the level.
        for (int id = 1; id < level; ++id) SetUserLevelMapData(countryId, restaurantId, id, EasyState(), 1, 0);
    }
}

// ---- reward-unlock claims -----------------------------------------------------------------------------

UserRewardUnlockLevel* UserDatabaseController::GetRewardUnlockLevelData(int countryId, int id) {
    Country* country = CurrentCountryWithId(countryId);
    if (!country) return nullptr;
    for (auto& claim : country->rewardUnlocks)
        if (claim.id == id) return &claim;
    return nullptr;
}

void UserDatabaseController::SetUserRewardUnlockLevelData(int countryId, int id, bool claimed) {
    Country* country = CurrentCountryWithId(countryId);
    if (!country) return;
    // The country was found above, so null here means just that this id has no claim yet.
    if (UserRewardUnlockLevel* claim = GetRewardUnlockLevelData(countryId, id)) {
        claim->isClaimed = claimed;
        return;
    }
    // Appending can move the list, so pointers from earlier GetRewardUnlockLevelData calls go
    // stale.
    country->rewardUnlocks.push_back(UserRewardUnlockLevel{id, claimed});
}

// ---- extra-shift levels -------------------------------------------------------------------------------

void UserDatabaseController::SetShiftLevel(int start, int end) {
    Country& country = CurrentCountry();
    // One id is drawn for the whole path. Writing the flag on every saved level in the range both
    // sets the new mark and clears an old one, while marks outside the range stay. If the drawn id
    // has no saved record, no level in the range is marked.
    const int chosen = Engine::Random::Range(start, end);
    ForEachLevelIn(country, start, end, [chosen](RestaurantLevel& level) { level.isShift = level.id == chosen; });
}

// Returns the first marked level in the range, or 0 when there is none, so callers must test for 0
// before using the result as a level.
int UserDatabaseController::GetShiftLevelInThisPath(int start, int end) {
    Country& country = CurrentCountry();
    for (const auto& restaurant : country.restaurants)
        for (const auto& level : restaurant.levels)
            if (level.id >= start && level.id <= end && level.isShift) return level.id;
    return 0;
}

// True when every saved level in the range has at least three stars. A level without a record is
// not visited and so does not count against the result.
bool UserDatabaseController::IsThisPathMaxLevelAll(int start, int end) {
    Country& country = CurrentCountry();
    // The path's last level must lie below the next map level: an end of 10 needs nextMapLevel 11
    // or more. Without restaurants this test is skipped, no level is visited and the answer is
    // true.
    if (!country.restaurants.empty() && end >= country.nextMapLevel) return false;
    bool allFull = true;
    ForEachLevelIn(country, start, end, [&allFull](RestaurantLevel& level) { allFull = allFull && level.star >= 3; });
    return allFull;
}

// ---- upgrades -----------------------------------------------------------------------------------------

std::vector<StringIntSerialize>& UserDatabaseController::UserAssetFoods() { return CurrentCountry().foodUpgrade; }
// Hands out the saved list itself, as UserAssetFoods does, so changes made by the caller change
// the player's progress.
std::vector<StringIntSerialize>& UserDatabaseController::UserAssetMachines() { return CurrentCountry().machineUpgrade; }

// Tests that an entry exists, whatever its level; an entry at level 0 counts as owned.
bool UserDatabaseController::UserAssetHasFood(std::string_view type) {
    return FirstWithKey(CurrentCountry().foodUpgrade, type) != nullptr;
}

bool UserDatabaseController::UserAssetHasMachine(std::string_view type) {
    return FirstWithKey(CurrentCountry().machineUpgrade, type) != nullptr;
}

void UserDatabaseController::SetUserAssetFood(std::string_view type, int level) {
    SetLevelOf(CurrentCountry().foodUpgrade, type, level);
}

void UserDatabaseController::SetUserAssetMachine(std::string_view type, int level) {
    SetLevelOf(CurrentCountry().machineUpgrade, type, level);
}

// A missing machine throws instead of reading as level 0, so ask UserAssetHasMachine first when it
// may not be there.
int UserDatabaseController::GetMachineLevel(std::string_view type) {
    auto* entry = FirstWithKey(CurrentCountry().machineUpgrade, type);
    if (!entry) throw UserDatabaseError("The current country has no upgrade of machine \"" + std::string(type) + "\"");
    return entry->value;
}

// ---- tutorial steps -----------------------------------------------------------------------------------

bool UserDatabaseController::IsTutorialStarted() {
    // Reads through the player pointer so that no player, or one without tutorial data, gives
    // false. One recorded step is enough, finished or not.
    if (!MainPlayerData::currentPlayer) return false;
    const auto* training = MainPlayerData::currentPlayer->UserTutorialData();
    return training && !training->tutorialSteps.empty();
}

bool UserDatabaseController::IsTutorialStepFinish(std::string_view tutorialId) {
    for (const auto& s : Training().tutorialSteps)
        if (s.step == tutorialId && s.isDone) return true;
    return false;
}

// A step already listed is left as it is, so adding it again cannot turn a finished step back to
// unfinished.
void UserDatabaseController::AddTutorialStep(std::string_view tutorialId) {
    auto& steps = Training().tutorialSteps;
    for (const auto& s : steps)
        if (s.step == tutorialId) return;
    steps.push_back({std::string(tutorialId), false});
}

// A step that was never added is appended as done, so AddTutorialStep need not come first.
void UserDatabaseController::SetTutorialStepFinish(std::string_view tutorialId) {
    auto& steps = Training().tutorialSteps;
    for (auto& s : steps)
        if (s.step == tutorialId) {
            s.isDone = true;
            return;
        }
    steps.push_back({std::string(tutorialId), true});
}

// Removes finished and unfinished steps alike and leaves currentStep unchanged.
void UserDatabaseController::ClearTutorial() { Training().tutorialSteps.clear(); }

}  // namespace Panterra::UserData
