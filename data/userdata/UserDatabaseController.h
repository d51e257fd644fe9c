#pragma once
// The one way the game reads and changes the player: a static facade over MainPlayerData::currentPlayer.
// Changes are made in memory; only the operations marked "saves" write the stores at once (a forced local
// save and, for a linked player, the cloud copy), everything else reaches them with the next save.
//
// Accessors of the document throw UserDatabaseError when there is no current player, when the sub-record
// they need is missing, or when they need the current country and no saved country carries its name. The
// stored-preference switches, the run values and the friends' score read do not touch the document and
// work without a player.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/gamedata/ECurrency.h"
#include "engine/base/Clock.h"
#include "engine/base/Enum.h"
#include "engine/base/Event.h"
#include "engine/task/Task.h"

struct Country;
struct Restaurant;
struct RestaurantLevel;
struct UserAsset;
struct UserGameProgress;
struct SpecialOfferData;
namespace Panterra::GameData {
struct StringIntSerialize;
}
namespace Panterra::DataHelper {
struct ValueRead;
}
namespace Root::Scripts::ScriptDatas::UserData {
struct UserTraining;
}

namespace Panterra::UserData {

class MainPlayerData;
struct User;
struct UserTemp;
struct UserHighScore;
struct UserDatabase;
struct UserRewardUnlockLevel;

// How the last old cloud migration ended: an old save found, none there, or the read failed (which is not
// "no old save": a later attempt may find one).
ENGINE_ENUM(OldSaveOutcome, int, (None, 0), (Found, 1), (Failed, 2))

// An accessor was used without the player data it works on.
class UserDatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UserDatabaseController {
public:
    using StringIntSerialize = Panterra::GameData::StringIntSerialize;
    using UserTraining = Root::Scripts::ScriptDatas::UserData::UserTraining;

    static constexpr const char* kSoundKey = "sound";
    static constexpr const char* kSfxKey = "sfx";
    static constexpr const char* kSelectedAvatarKey = "selectedAvatar";
    static constexpr const char* kLastOpenDiamondEventPopupKey = "lastOpenDiamondEventPopup";
    // Kept by the daily-gift panel: 0 until the player's first claim cycle starts.
    static constexpr const char* kDailyLoginPeriodKey = "DailyLoginPeriod";
    static constexpr const char* kLeaderboardPath = "leaderboard/";
    static constexpr const char* kFirstCountryName = "NewYork";

    // Raised after every change of gems, coins or tickets made by the three Update...Currency/Ticket
    // operations, on the caller's thread, after the change and before the save.
    static inline Engine::Event<> OnCurrencyValueChange;
    static constexpr int UserAssetMaxLives = 5;
    static inline std::vector<int> lstUnlockedAvatar{0, 1, 2};
    // Records read from the old cloud layout; none until the cloud migration leaves some.
    static inline std::shared_ptr<UserDatabase> oldUserDatabaseFacebook;
    static inline OldSaveOutcome oldUserDatabaseFacebookOutcome = OldSaveOutcome::None;
    // The seven old local files, in reading order: name prefix (followed by the device id) and record.
    static constexpr const char* kOldFilePrefixes[] = {"user_",          "user_asset_", "user_task_",    "user_temp_",
                                                       "user_progress_", "user_score_", "user_tutorial_"};
    // Shared by every friend's score read: false from the start of a read until one completes (whatever
    // its outcome). Polled from other threads too.
    static inline std::atomic<bool> IsGetFriendScoreDone{false};

    UserDatabaseController() = delete;

    // Never set: these are always none.
    static std::optional<std::string> fbId() { return std::nullopt; }
    static std::optional<std::string> fbName() { return std::nullopt; }

    // ---- old saves ----
    // The old local save of this device (Constant::persistentDataPath, names ending in
    // Constant::deviceUniqueIdentifier, both taken from the application when empty), marked old, with the
    // names of the files it came from. None when there is none, or when one file cannot be read (foreign,
    // truncated, oversized, not its record; logged): then every old file stays as it is. Deletes nothing;
    // UserDataController::MigrateData deletes the files once the merged player is saved.
    static std::shared_ptr<UserDatabase> MigrateUserOldData();
    // A frame routine: reads the old cloud save "users/{facebookId}" and "leaderboard/{facebookId}" into
    // oldUserDatabaseFacebook (cleared first) and sets oldUserDatabaseFacebookOutcome. Nothing is read for an
    // empty id or a Facebook id that is no plain key. localId is not used.
    static Engine::Task<> MigrateFirebaseData(std::string facebookId, std::string firebaseId, std::string localId);

    // ---- record access ----
    static MainPlayerData& userDatabase();
    // The sub-records; null when the document holds an empty text for one.
    static User* UserData();
    static ::UserAsset* UserDataAsset();
    static UserTemp* UserTempData();
    static ::UserGameProgress* UserDataProgress();
    static UserHighScore* UserDataScore();
    static UserTraining* UserTutorial();

    // A forced local save and, for a linked player, a cloud write. A save that fails is logged; the
    // change stays in memory for the next save.
    static void UpdateToDB();

    // ---- currencies and tickets (no clamping: callers check the stock before spending) ----
    static std::int64_t UserAssetPrimaryCurrency();
    static void UpdateUserAssetPrimaryCurrency(std::int64_t amount);  // raises the event; saves
    static std::int64_t UserAssetSecondaryCurrency();
    static void UpdateUserAssetSecondaryCurrency(std::int64_t amount);  // raises the event; saves
    static std::int64_t GetCurrencyValue(Panterra::GameData::ECurrency currency);
    static std::int64_t UserAssetCurrentTicket();
    static std::int64_t UserAssetCurrentTicketByCountry();
    static std::int64_t UserTotalTicket();
    // The amount is taken as a 32-bit value. Raises the event; saves.
    static void UpdateUserAssetCurrentTicket(std::int64_t amount);
    static void UpdateAllTicket(int value);  // saves; no event

    // ---- boosters (keys are EBooster names) ----
    static bool UserAssetHasBooster(std::string_view id);
    static int UserAssetBoosterValue(std::string_view id);
    // Adds to the stock; "InfinityLive" and "Cupcake" go to their own records when the list has no entry
    // of that name ("InfinityLive" through the lives manager once it has started, so that its next save
    // keeps the minutes). Saves; no event.
    static void SetUserAssetBooster(std::string_view id, int value);

    // ---- account and leaderboard ----
    static std::string UserFacebookId();
    static std::string UserLoginName();
    static std::int64_t UserAssetTimeCreate();
    static void SetUserFacebookId(std::string_view facebookId, std::string_view facebookName,
                                  std::string_view backendUserId);  // no save
    // Writes the player's scores to "leaderboard/{facebookId}", not awaited; nothing without scores or
    // without a Facebook id, or while the cloud database is not open.
    static void SaveUserScoreToLeaderboard();
    // Starts reading a friend's scores and returns the record at once; it is filled on the main loop when
    // the read completes, which sets IsGetFriendScoreDone and then runs onDone (with the read's outcome).
    // A friend without scores, a failed read or an id that is no plain path key leave the record empty.
    static std::shared_ptr<UserHighScore> GetUserScoreByFacebookId(
        const std::string& facebookId, std::function<void(const Panterra::DataHelper::ValueRead&)> onDone = {});

    // ---- values a level hands back to the map (none saves) ----
    static std::int64_t UserTempPrimaryCurrency();
    static void SetUserTempPrimaryCurrency(std::int64_t value);
    static std::int64_t UserTempSecondaryCurrency();
    static void SetUserTempSecondaryCurrency(std::int64_t value);
    static int GetTempTicket();
    static void SetTempTicket(int value);
    static bool UserTempIsUnlockNextLevel();
    static void SetUserTemUnlockNextLevel(bool value);
    static std::int64_t UserTempBonusLevelSecondaryCurrency();
    static void SetUserTempBonusLevelSecondaryCurrency(std::int64_t value);
    static std::string UserTempBonusLevelRestaurantLastPlayed();
    static void SetUserTempBonusLevelRestaurantLastPlayed(std::string_view restaurant);
    static std::vector<int>& UserTempPreviousGameState();
    static void ClearUserTempPreviousGameState();
    static void AddUserTempPreviousGameState(int state);
    // Moves the carried coins and diamonds into the wallet and clears them and the carried tickets (which
    // the win counted already), in one save, and logs it; nothing (no save) when nothing is carried. A save
    // holds either the carry or the credit, never both, so a crash neither loses nor doubles it.
    struct CarriedReward {
        std::int64_t coins = 0, diamonds = 0;
        int tickets = 0;
    };
    static CarriedReward CreditCarriedReward();

    // ---- stored preferences and run values (not in the document) ----
    // The switches are stored inverted: 0 (or unset) is on.
    static bool UserAssetSound();
    static void UserAssetSound(bool on);  // flushes the preferences
    static bool UserAssetSfx();
    static void UserAssetSfx(bool on);  // flushes the preferences
    static int GetSelectedAvatar();
    static void SetSelectedAvatar(int avatar);  // flushes the preferences
    static const std::vector<int>& GetUnlockedAvatar();
    static std::string GetLastOpenDiamondEventPopupTime();
    static void SetLastOpenDiamondEventPopupTime(std::string_view time);
    static void SetDateTime(Engine::DateTime value);
    static void SetIsShowedStarterPackToday(bool value);

    // ---- lives (none saves) ----
    static int UserAssetCurrentLives();
    static void SetUserAssetCurrentLives(int lives);
    static std::int64_t UserAssetAssetRecoveryLivesStartTime();
    static void SetUserAssetRecoveryLivesStartTime(std::int64_t ticks);
    static std::int64_t UserAssetAssetInfiniteLivesStartTime();
    static void SetUserAssetInfiniteLivesStartTime(std::int64_t ticks);
    static int UserAssetInfiniteLivesMinutes();
    static void SetUserAssetInfiniteLivesMinutes(int minutes);
    static void AddInfinityLive(int minutes);
    // The maximum is the constant UserAssetMaxLives; this does nothing.
    static void SetUserAssetMaxLives(int maxLives);

    // ---- cupcake building (none saves) ----
    static int UserAssetCurrentCupcake();
    static void SetUserAssetCurrentCupcake(int cupcakes);
    static int UserAssetCurrentCupcakeLevel();
    static void UpgradeUserAssetCupcakeShopLevel();
    static int UserAssetTimeCountCupcake();
    static void SetUserAssetTimeCountCupcake(int seconds);
    static int UserAssetDiamondDeliveryCupcake();
    static void SetUserAssetDiamondDeliveryCupcake(int diamonds);
    static std::int64_t UserAssetOldTime();
    static void SetUserAssetOldDate(Engine::DateTime date);
    static bool IsCupcakeUnLock();
    static void UnlockCupCake();

    // ---- daily gift (none saves, except the booster saves of ReceiveDailyGift) ----
    // Day index 0 to 6; any other throws std::out_of_range.
    static void SetClaimedDailyGift(int dayIndex, bool claimed);
    static bool GetClaimedDailyGiftIndex(int dayIndex);
    // Never received: now minus one day.
    static Engine::DateTime GetLastDailyGiftTime();
    static void SetFirstDailyLoginTime(std::int64_t ticks);
    static int GetDailyGiftWeekIndex();
    // A clock set before the last gift day counts as the same day.
    static bool IsTodayGiftReady();
    // With a period past the week this clears day 0 and picks the next reward week, on every call.
    static bool IsDailyGiftReady();
    static void RandomWeekIndex();
    static void ResetDailyLogin();
    // Adds the gift (twice over when doubled); "InfinityLive" entries are skipped. No currency event.
    static void ReceiveDailyGift(std::int64_t coins, std::int64_t gems, const std::vector<StringIntSerialize>& boosters,
                                 bool doubled);

    // ---- ad counters (none saves) ----
    static std::int64_t UserAssetOldTimeWatchAdsLive();
    static void SetUserAssetOldDateWatchAdsLive(Engine::DateTime date);
    static std::int64_t UserAssetOldTimeWatchAdsDoubleCoin();
    static void SetUserAssetOldDateWatchAdsDoubleCoin(Engine::DateTime date);
    static int UserAssetCountWatchAdsLive();
    static void SetUserAssetCountWatchAdsLive(int count);
    static int UserAssetCountWatchAdsDoubleCoin();
    static void SetUserAssetCountWatchAdsDoubleCoin(int count);
    static int GetFreeGemAdsCount();
    static void SetFreeGemAdsCount(int count);
    static std::int64_t GetFreeGemAdsTime();
    static void SetFreeGemAdsTime(std::int64_t ticks);
    static std::int64_t GetLastInterstitialTime();
    // Now plus the given seconds: a positive value holds interstitials back for that long.
    static void SetLastInterstitialTime(int seconds);
    static void UpdateFreeDiamond(int value);
    static int GetTotalFreeDiamond();
    static int GetFreeDiamondCount();
    static std::int64_t GetLastFreeDiamondTime();
    static void ResetFreeDiamond();
    static void UpdateFreeCoin(int value);
    static int GetTotalFreeCoin();
    static int GetFreeCoinCount();
    static std::int64_t GetLastFreeCoinTime();
    static void ResetFreeCoin();
    // The interstitial pacing rule of Constant::interstitialRule ("first-last,seconds#..."). A rule that
    // cannot be read allows no interstitial (logged) rather than failing the ad flow.
    static bool IsShowAds(std::string_view countryName, int level);

    // ---- other asset values (none saves) ----
    static bool IsNoAds();
    static void SetNoAds(bool noAds);
    static float GetVipIncreaseCoinPercent();
    static void SetUserCoinIncreasePercent(float percent);
    static bool IsShowRating();
    static void SetShowRating();
    static bool IsShowRatingLevel10();
    static void SetShowRatingLevel10();
    // The document's own record: changes to it are changes to the player.
    static SpecialOfferData& GetCurrentOfferData();
    static void UpdateCurrentOfferData(const SpecialOfferData& offer);

    // ---- country and restaurant (none saves) ----
    static std::string UserAssetCurrentCountry();
    static void SetUserAssetCurrentCountry(std::string_view countryName);
    // Null when no saved country carries the current country's name.
    static Country* UserAssetCurrentCountryData();
    static int UserCountryId();
    static std::vector<Restaurant>& UserCountryRestaurantData();
    static Country* GetCountryDataByID(int id);
    // Throws when no country is saved.
    static Country& GetLastCountryData();
    // "" when no country is saved.
    static std::string GetLastCountryName();
    // Adds the record unless a saved country has its id; its name becomes the current country either way.
    static void SetUserCountryStateByData(const Country& country);
    static std::string UserAssetCurrentRestaurant();
    static Restaurant* UserAssetCurrentRestaurantData();
    // Adds an empty record of that name when the current country has none; makes it the current one.
    static void SetUserAssetCurrentRestaurant(std::string_view restaurantName);
    static void OverWriteRestaurantData(const Restaurant& restaurant, std::string_view restaurantName);

    // ---- map position of the current country ----
    static int UserAssetCurrentMapLevel();
    static void SetUserAssetCurrentMapLevel(int level);
    static int UserAssetMaxMapLevel();
    static void SetNextLevelMap(int level);
    static int UserAssetCurrentMapLevelUnlock();
    static void SetUserAssetCurrentMapLevelUnlock(int level);
    static int GetMaxMapLevel();
    static float UserAssetCurrentScrollPositionX();
    static void UpDateScrollCurrentPositionX(float x);
    static std::int64_t UserAssetBonusLevelLastPlayedTime();
    static void SetBonusLevelLastPlayedTime(std::int64_t ticks);

    // ---- level results and scores (act only for the current country's id and a saved restaurant) ----
    static void SetUserLevelMapData(int countryId, int restaurantId, int levelId, std::string_view state, int stars,
                                    int coins);
    static void SetBonusLevelUserData(int countryId, int restaurantId, int coins);
    static void UpdateCountMatch(int countryId, int restaurantId, int levelId);
    // 1 for another country or a missing restaurant; throws when the level has no saved record.
    static int GetTotalMatch(int countryId, int restaurantId, int levelId);
    // Throws when the level has no saved record (of the current country's saved restaurant).
    static void ResetCountMatch(int countryId, int restaurantId, int levelId);
    // The stars of the first saved level with that id in the named country; 1 when there is none.
    static int GetLevelTier(std::string_view countryName, int levelId);
    // Debug: makes `level` the current and level + 1 the highest map level, and records levels 1 to
    // level - 1 with one star in every restaurant that has no record of `level`.
    static void SetUserLevelCheat(int level);

    // ---- reward-unlock claims of the current country ----
    static UserRewardUnlockLevel* GetRewardUnlockLevelData(int countryId, int id);
    static void SetUserRewardUnlockLevelData(int countryId, int id, bool claimed);

    // ---- extra-shift levels of a road section [start, end] ----
    // Marks one level drawn from [start, end) and clears the other saved marks of the section.
    static void SetShiftLevel(int start, int end);
    static int GetShiftLevelInThisPath(int start, int end);
    static bool IsThisPathMaxLevelAll(int start, int end);

    // ---- upgrades of the current country (keys are EFood / EMachine names) ----
    static std::vector<StringIntSerialize>& UserAssetFoods();
    static std::vector<StringIntSerialize>& UserAssetMachines();
    static bool UserAssetHasFood(std::string_view type);
    static bool UserAssetHasMachine(std::string_view type);
    static void SetUserAssetFood(std::string_view type, int level);
    static void SetUserAssetMachine(std::string_view type, int level);
    // Throws when the machine has no entry.
    static int GetMachineLevel(std::string_view type);

    // ---- tutorial steps ----
    // False without a player (the one accessor that does not throw then).
    static bool IsTutorialStarted();
    static bool IsTutorialStepFinish(std::string_view tutorialId);
    static void AddTutorialStep(std::string_view tutorialId);
    static void SetTutorialStepFinish(std::string_view tutorialId);
    static void ClearTutorial();

private:
    static MainPlayerData& Player();
    static ::UserAsset& Asset();
    static UserTemp& Temp();
    static ::UserGameProgress& Progress();
    static UserHighScore& Scores();
    static UserTraining& Training();
    static User& Account();
    // The saved country named as the current one.
    static Country& CurrentCountry();
    // The current country when its id is countryId, else null.
    static Country* CurrentCountryWithId(int countryId);
    static Restaurant* RestaurantWithId(Country& country, int restaurantId);
    static RestaurantLevel* LevelWithId(Restaurant& restaurant, int levelId);
    static std::vector<bool>& ClaimedDays();
};

}  // namespace Panterra::UserData

// Callers across the game name the facade without its namespace.
using Panterra::UserData::UserDatabaseController;
