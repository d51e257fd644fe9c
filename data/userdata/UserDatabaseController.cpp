/*
 * Reads and changes the current player's document, and keeps a few switches and marks outside it.
 * Document accessors go through Player(), and those that need a sub-record or the current country
 * pass through helpers that throw when it is missing. Currency, ticket and booster changes are
 * made in memory first and then handed to the saving service by UpdateToDB, while level carry
 * values wait in the temp record until CreditCarriedReward moves them. Friends' scores arrive
 * asynchronously, with the work handed to the main thread when the caller is elsewhere.
 */
#include "data/userdata/UserDatabaseController.h"

#include <exception>
#include <utility>

#include <fmt/format.h>

#include "data/firebase/FirebaseHandler.h"
#include "data/firebase/FirebaseHandlerJson.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDataController.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/task/MainThread.h"
#include "foundation/GlobalFunction.h"
#include "foundation/core/ServiceLocator.h"
#include "retention/LivesManager.h"

namespace Panterra::UserData {

using Panterra::DataHelper::FirebaseHandler;
using Panterra::DataHelper::ReadOutcome;
using Panterra::DataHelper::ValueRead;
using Panterra::GameData::StringIntSerialize;

namespace {

// Puts the shared static values listed here back to their starting state and drops the currency
// listeners, so none of them carries over past a reset.
Engine::StaticReset reset{[] {
    UserDatabaseController::OnCurrencyValueChange.Clear();
    UserDatabaseController::lstUnlockedAvatar = {0, 1, 2};
    UserDatabaseController::oldUserDatabaseFacebook.reset();
    UserDatabaseController::IsGetFriendScoreDone = false;
}};

// The lives manager once it has loaded the player's lives; null before that (and when it is gone).
Quillmoor::Common::LivesManager* InitialisedLivesManager() {
    using Quillmoor::Common::LivesManager;
    // The flag is tested before the lookup, so a manager that exists but has not finished loading
    // is treated as absent.
    return GlobalFunction::InitLiveManagerDone ? FindService<LivesManager>() : nullptr;
}

// The saving service; null (logged) when the scene has none.
UserDataController* SavingService(const char* forWhat) {
    // Callers must test the result for null. The text passed in ends the log line and says what is
    // lost without the service.
    UserDataController* service = FindService<UserDataController>();
    if (!service) Engine::LogError(std::string("No UserDataController is running: ") + forWhat);
    return service;
}

// Callers have already changed the document when they get here, so a missing service or a standard
// exception is logged, not passed on. They therefore cannot tell from the return whether the save
// succeeded.
void SaveThroughService() {
    auto* service = SavingService("the change is kept in memory until the next save");
    if (!service) return;
    try {
        service->SaveCurrentPlayer(true, true);
    } catch (const std::exception& e) {
        // The change is still in memory; the next save writes it.
        Engine::LogError(std::string("The player could not be saved: ") + e.what());
    }
}

// Turns a null sub-record into a UserDatabaseError, so the private accessors can return references
// and their callers need no null checks. The name passed in is used for the message alone.
template <class T>
T& Required(T* record, const char* what) {
    if (!record) throw UserDatabaseError(std::string("The player's document holds no ") + what + " record");
    return *record;
}

// With duplicate keys the first entry wins, for reading and for changing alike. The pointer leads
// into the vector, so it must not be kept across an insertion.
StringIntSerialize* FirstWithKey(std::vector<StringIntSerialize>& list, std::string_view key) {
    for (auto& entry : list)
        if (entry.key == key) return &entry;
    return nullptr;
}

}  // namespace

// ---- internal access ----------------------------------------------------------------------------------

MainPlayerData& UserDatabaseController::Player() {
    // The current player is looked up afresh on each call. A reference obtained here belongs to
    // that player object and should not be held while another may take its place.
    if (!MainPlayerData::currentPlayer) throw UserDatabaseError("There is no current player");
    return *MainPlayerData::currentPlayer;
}

::UserAsset& UserDatabaseController::Asset() { return Required(Player().UserAssetData(), "UserAsset"); }
UserTemp& UserDatabaseController::Temp() { return Required(Player().UserTempData(), "UserTemp"); }
::UserGameProgress& UserDatabaseController::Progress() {
    return Required(Player().UserProgressData(), "UserGameProgress");
}
UserHighScore& UserDatabaseController::Scores() { return Required(Player().UserScoreData(), "UserScore"); }
UserDatabaseController::UserTraining& UserDatabaseController::Training() {
    return Required(Player().UserTutorialData(), "UserTutorial");
}
User& UserDatabaseController::Account() { return Required(Player().UserData(), "UserData"); }

Country& UserDatabaseController::CurrentCountry() {
    auto& progress = Progress();
    // The link is the name stored in currentCountry, not an id, so that name must match a saved
    // country before coins or tickets can be used.
    Country* country = progress.GetCountryByName(progress.currentCountry);
    if (!country) throw UserDatabaseError("No saved country is named \"" + progress.currentCountry + "\"");
    return *country;
}

// Null means the current country has another id. A current country that cannot be found still
// throws, from CurrentCountry().
Country* UserDatabaseController::CurrentCountryWithId(int countryId) {
    Country& country = CurrentCountry();
    return country.id == countryId ? &country : nullptr;
}

// Takes the first restaurant with the id. The pointer leads into country.restaurants, so adding or
// removing restaurants can leave it dangling.
Restaurant* UserDatabaseController::RestaurantWithId(Country& country, int restaurantId) {
    for (auto& r : country.restaurants)
        if (r.id == restaurantId) return &r;
    return nullptr;
}

// Same contract as RestaurantWithId: first match, null when none, and valid only while
// restaurant.levels is not resized.
RestaurantLevel* UserDatabaseController::LevelWithId(Restaurant& restaurant, int levelId) {
    for (auto& l : restaurant.levels)
        if (l.id == levelId) return &l;
    return nullptr;
}

// ---- record access ------------------------------------------------------------------------------------

MainPlayerData& UserDatabaseController::userDatabase() { return Player(); }
// This and the accessors below return the raw pointer, so the caller handles null; the private
// Asset(), Temp() and the like throw instead.
User* UserDatabaseController::UserData() { return Player().UserData(); }
::UserAsset* UserDatabaseController::UserDataAsset() { return Player().UserAssetData(); }
UserTemp* UserDatabaseController::UserTempData() { return Player().UserTempData(); }
::UserGameProgress* UserDatabaseController::UserDataProgress() { return Player().UserProgressData(); }
UserHighScore* UserDatabaseController::UserDataScore() { return Player().UserScoreData(); }
UserDatabaseController::UserTraining* UserDatabaseController::UserTutorial() { return Player().UserTutorialData(); }

void UserDatabaseController::UpdateToDB() { SaveThroughService(); }

// ---- currencies and tickets ---------------------------------------------------------------------------

std::int64_t UserDatabaseController::UserAssetPrimaryCurrency() { return Asset().gem; }

// The amount is a signed difference: with 50 gems, -20 leaves 30. The order matters: listeners
// already read the new balance, and a change they make to the player in turn is in memory before
// the save starts.
void UserDatabaseController::UpdateUserAssetPrimaryCurrency(std::int64_t amount) {
    Asset().gem += amount;
    OnCurrencyValueChange.Invoke();
    UpdateToDB();
}

std::int64_t UserDatabaseController::UserAssetSecondaryCurrency() { return CurrentCountry().coins; }

// Coins belong to the current country, so the same call affects another balance once the player
// has moved on. Gems sit in the asset record and are shared by all countries.
void UserDatabaseController::UpdateUserAssetSecondaryCurrency(std::int64_t amount) {
    CurrentCountry().coins += amount;
    OnCurrencyValueChange.Invoke();
    UpdateToDB();
}

std::int64_t UserDatabaseController::GetCurrencyValue(Panterra::GameData::ECurrency currency) {
    // Primary selects gems; any other value falls through to the current country's coins.
    if (currency == Panterra::GameData::ECurrency::Primary) return UserAssetPrimaryCurrency();
    return UserAssetSecondaryCurrency();
}

std::int64_t UserDatabaseController::UserAssetCurrentTicket() { return CurrentCountry().tickets; }
std::int64_t UserDatabaseController::UserAssetCurrentTicketByCountry() { return CurrentCountry().tickets; }

// Sums over all saved countries without needing a current one: tickets of 3 and 4 give 7, and no
// countries give 0.
std::int64_t UserDatabaseController::UserTotalTicket() {
    std::int64_t total = 0;
    for (const auto& c : Progress().countries) total += c.tickets;
    return total;
}

void UserDatabaseController::UpdateUserAssetCurrentTicket(std::int64_t amount) {
    CurrentCountry().tickets += static_cast<std::int32_t>(amount);
    OnCurrencyValueChange.Invoke();
    UpdateToDB();
}

// Replaces the current country's count instead of adding to it: with 7 tickets, a value of 3
// leaves 3. Other countries keep theirs.
void UserDatabaseController::UpdateAllTicket(int value) {
    CurrentCountry().tickets = value;
    UpdateToDB();
}

// ---- boosters -----------------------------------------------------------------------------------------

bool UserDatabaseController::UserAssetHasBooster(std::string_view id) {
    return FirstWithKey(Asset().boosters, id) != nullptr;
}

// 0 stands both for a missing entry and for an entry with no stock left; UserAssetHasBooster tells
// the two apart.
int UserDatabaseController::UserAssetBoosterValue(std::string_view id) {
    auto* entry = FirstWithKey(Asset().boosters, id);
    return entry ? entry->value : 0;
}

void UserDatabaseController::SetUserAssetBooster(std::string_view id, int value) {
    auto& asset = Asset();
    // The list is searched before the special names are considered. An ordinary booster is
    // appended on its first grant and found here afterwards, so grants of 2 and then 3 leave one
    // entry holding 5.
    if (auto* entry = FirstWithKey(asset.boosters, id)) {
        entry->value += value;
    } else if (id == "InfinityLive") {
        // Minutes of infinite lives. A running lives manager writes its own minutes back at its next save,
        // so a grant added behind it would be lost: it takes the grant instead.
        if (auto* lives = InitialisedLivesManager()) lives->GiveInifinite(value);
        else AddInfinityLive(value);
    } else if (id == "Cupcake") {
        asset.cupcakeData.cupcakes += value;
    } else {
        asset.boosters.emplace_back(std::string(id), value);
    }
    UpdateToDB();
}

// ---- account and leaderboard --------------------------------------------------------------------------

std::string UserDatabaseController::UserFacebookId() { return Account().facebookId; }
std::string UserDatabaseController::UserLoginName() { return Account().userName; }
std::int64_t UserDatabaseController::UserAssetTimeCreate() { return Account().timeCreate; }

void UserDatabaseController::SetUserFacebookId(std::string_view facebookId, std::string_view facebookName,
                                               std::string_view backendUserId) {
    // Both records are fetched before anything is written, so a missing account record throws with
    // the ids still unchanged. The two ids are kept in the document and in the account record and
    // must be set together; the leaderboard code reads the account's copy.
    auto& doc = Player();
    auto& user = Account();
    doc.SetFirebaseID(backendUserId);
    doc.SetFacebookId(facebookId);
    user.firebaseId = std::string(backendUserId);
    user.facebookId = std::string(facebookId);
    user.userName = std::string(facebookName);
}

void UserDatabaseController::SaveUserScoreToLeaderboard() {
    // Fetched before the checks below, so a missing score or account record throws, whereas an
    // empty score list or Facebook id just ends the call.
    auto& scores = Scores();
    const std::string facebookId = Account().facebookId;
    if (scores.listHighScore.empty() || facebookId.empty()) return;
    auto path = FirebaseHandler::PathWithId(kLeaderboardPath, facebookId);
    if (!path) return;  // logged: the id is no plain path key
    FirebaseHandler::SaveDatabaseObjectByPath(*path, scores);
}

std::shared_ptr<UserHighScore> UserDatabaseController::GetUserScoreByFacebookId(
    const std::string& facebookId, std::function<void(const ValueRead&)> onDone) {
    // Cleared at the call, not when the posted work runs, so a poller does not take an earlier
    // read's completion for this one. The flag is shared, so with overlapping reads onDone is the
    // way to tell which one ended.
    IsGetFriendScoreDone = false;
    // Shared between the caller and the pending read, so the record outlives whichever of them
    // lets go first.
    auto record = std::make_shared<UserHighScore>();
    // Holds its own copies because it may run after this function has returned. It moves the
    // callback out of itself, so it can be run only once.
    auto start = [facebookId, record, onDone = std::move(onDone)]() mutable {
        auto finish = [onDone = std::move(onDone)](const ValueRead& read) {
            // Every outcome ends the wait: a failed read is not left for the caller to time out on.
            IsGetFriendScoreDone = true;
            if (onDone) onDone(read);
        };
        auto path = FirebaseHandler::PathWithId(kLeaderboardPath, facebookId);
        // On the main thread this path calls onDone before the function returns, so a callback
        // must not rely on the caller already having the returned record.
        if (!path) {
            finish(ValueRead{ReadOutcome::Failed, {}, "\"" + facebookId + "\" is not a Facebook id"});
            return;
        }
        FirebaseHandler::GetDatabaseFromFirebaseByPath(*path, record, std::move(finish));
    };
    // The friends scan may ask from a worker thread; the backend is driven from the main loop.
    if (Engine::MainThread::IsMainThread()) start();
    else Engine::MainThread::Post(std::move(start));
    // Usually still empty at this point; read it after onDone or once the flag is set.
    return record;
}

// ---- values a level hands back to the map -------------------------------------------------------------

std::int64_t UserDatabaseController::UserTempPrimaryCurrency() { return Temp().primaryCurrency; }
// The setters for carried values overwrite, they do not add: setting 5 and then 3 leaves 3 to be
// credited.
void UserDatabaseController::SetUserTempPrimaryCurrency(std::int64_t value) { Temp().primaryCurrency = value; }
std::int64_t UserDatabaseController::UserTempSecondaryCurrency() { return Temp().secondaryCurrency; }
void UserDatabaseController::SetUserTempSecondaryCurrency(std::int64_t value) { Temp().secondaryCurrency = value; }
int UserDatabaseController::GetTempTicket() { return Temp().ticket; }
void UserDatabaseController::SetTempTicket(int value) { Temp().ticket = value; }
bool UserDatabaseController::UserTempIsUnlockNextLevel() { return Temp().isUnlockNextLevel; }
void UserDatabaseController::SetUserTemUnlockNextLevel(bool value) { Temp().isUnlockNextLevel = value; }
std::int64_t UserDatabaseController::UserTempBonusLevelSecondaryCurrency() {
    return Temp().bonusLevelSecondaryCurrency;
}
void UserDatabaseController::SetUserTempBonusLevelSecondaryCurrency(std::int64_t value) {
    Temp().bonusLevelSecondaryCurrency = value;
}
std::string UserDatabaseController::UserTempBonusLevelRestaurantLastPlayed() {
    return Temp().bonusLevelRestaurantLastPlayed;
}
void UserDatabaseController::SetUserTempBonusLevelRestaurantLastPlayed(std::string_view restaurant) {
    Temp().bonusLevelRestaurantLastPlayed = std::string(restaurant);
}
// Returns the live list, so edits through the reference change the document and reach the stores
// with the next save.
std::vector<int>& UserDatabaseController::UserTempPreviousGameState() { return Temp().previousGameState; }
void UserDatabaseController::ClearUserTempPreviousGameState() { Temp().previousGameState.clear(); }
void UserDatabaseController::AddUserTempPreviousGameState(int state) { Temp().previousGameState.push_back(state); }

// With 100 coins and 5 gems in the wallet, a carry of 30 coins and 2 diamonds leaves 130 and 7. A
// second call then finds zeros and returns an empty reward, so repeating it credits nothing twice.
UserDatabaseController::CarriedReward UserDatabaseController::CreditCarriedReward() {
    UserTemp& temp = Temp();
    // Copied before the fields are cleared, because the credit, the log line and the returned
    // value all need the old amounts.
    CarriedReward carried{temp.secondaryCurrency, temp.primaryCurrency, temp.ticket};
    // Tickets alone are enough to go on: a carry of 0 coins, 0 diamonds and 2 tickets is still
    // cleared and saved.
    if (carried.coins == 0 && carried.diamonds == 0 && carried.tickets == 0) return carried;
    temp.secondaryCurrency = 0;
    temp.primaryCurrency = 0;
    temp.ticket = 0;
    // The balances are changed directly, not through the Update methods, which would each save and
    // so could store the coins without the diamonds. This way there is one event and one save,
    // after both are in place.
    CurrentCountry().coins += carried.coins;
    Asset().gem += carried.diamonds;
    OnCurrencyValueChange.Invoke();
    UpdateToDB();
    Engine::Log(fmt::format("carried reward credited: {} coins, {} diamonds ({} tickets shown)", carried.coins,
                            carried.diamonds, carried.tickets));
    return carried;
}

// ---- stored preferences and run values ----------------------------------------------------------------

bool UserDatabaseController::UserAssetSound() { return Engine::PlayerPrefs::GetInt(kSoundKey, 0) == 0; }

void UserDatabaseController::UserAssetSound(bool on) {
    Engine::PlayerPrefs::SetInt(kSoundKey, on ? 0 : 1);
    Engine::PlayerPrefs::Save();
}

bool UserDatabaseController::UserAssetSfx() { return Engine::PlayerPrefs::GetInt(kSfxKey, 0) == 0; }

void UserDatabaseController::UserAssetSfx(bool on) {
    Engine::PlayerPrefs::SetInt(kSfxKey, on ? 0 : 1);
    Engine::PlayerPrefs::Save();
}

int UserDatabaseController::GetSelectedAvatar() { return Engine::PlayerPrefs::GetInt(kSelectedAvatarKey, 0); }

void UserDatabaseController::SetSelectedAvatar(int avatar) {
    Engine::PlayerPrefs::SetInt(kSelectedAvatarKey, avatar);
    Engine::PlayerPrefs::Save();
}

// A reference to the shared static list, not a copy, so it shows later changes, including a reset
// to the first three avatars.
const std::vector<int>& UserDatabaseController::GetUnlockedAvatar() { return lstUnlockedAvatar; }

std::string UserDatabaseController::GetLastOpenDiamondEventPopupTime() {
    return Engine::PlayerPrefs::GetString(kLastOpenDiamondEventPopupKey, "");
}

// Does not flush the preferences as the setters above do, so the value waits for a later flush to
// be written out.
void UserDatabaseController::SetLastOpenDiamondEventPopupTime(std::string_view time) {
    Engine::PlayerPrefs::SetString(kLastOpenDiamondEventPopupKey, time);
}

// The date is held by the saving service, not by the document. Without a service it is dropped
// after the log line, and the caller is not told.
void UserDatabaseController::SetDateTime(Engine::DateTime value) {
    if (auto* service = SavingService("the date of the offers is not kept")) service->now = value;
}

// Handled like the date above: held on the service, so it has to be running before the mark is
// set.
void UserDatabaseController::SetIsShowedStarterPackToday(bool value) {
    if (auto* service = SavingService("the starter-pack mark is not kept")) service->isShowedStarterPack = value;
}

}  // namespace Panterra::UserData
