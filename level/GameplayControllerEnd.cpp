// The level controller's end of a level: the end check, the win, the continue offers and the loss.
#include <algorithm>
#include <exception>
#include <string>
#include <string_view>

#include "app/Loader.h"
#include "data/BridgeDataHandle.h"
#include "data/gamedata/EBooster.h"
#include "data/remote/FirebaseEvents.h"
#include "data/userdata/Country.h"
#include "data/userdata/UserDataController.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/render/PlayLog.h"
#include "engine/task/Task.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "kitchen/food/FoodBase.h"
#include "kitchen/food/ICook.h"
#include "kitchen/machine/Machine.h"
#include "kitchen/machine/MachineController.h"
#include "kitchen/tray/TrayCook.h"
#include "level/BoosterController.h"
#include "level/Customer.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "level/GameplayUI.h"
#include "level/LevelStarter.h"
#include "platform/backend/RemoteConfig.h"
#include "retention/LivesManager.h"
#include "tutorial/TutorialController.h"

namespace Panterra::Controller {

using GameData::EBooster;
using GameData::EMission;
using Panterra::GameData::FirebaseEvents;
using Panterra::UserData::UserDatabaseController;

namespace {

// Does nothing when no popup controller is registered, so the callbacks below can call it without
// a check of their own.
void ReleaseTop() {
    if (auto* popups = FindService<PopupController>()) popups->ReleaseStack();
}

// The saved record of a level of the current country's restaurant, or nullptr.
RestaurantLevel* FindRecord(int restaurantId, int level) {
    // The result points into the saved data itself, not at a copy: writing through it changes the
    // record, which is how WinLevel clears isShift. A caller that needs the values from before an
    // update has to copy them first, as CheckWinLose does.
    for (auto& r : UserDatabaseController::UserCountryRestaurantData()) {
        if (r.id != restaurantId) continue;
        for (auto& l : r.levels)
            if (l.id == level) return &l;
        // Restaurant ids are taken as unique: once the restaurant is found without the level, no
        // later entry is searched.
        return nullptr;
    }
    return nullptr;
}

// The "ONFAIL_ADDGOLD_CONFIG" entry of the country (at position country id - 1, "1-ON,2-OFF,..."): a level's
// coins are carried to the map unless the entry's part after its hyphen is other than "ON". An entry that
// is missing or has no hyphen keeps the default rule, which carries them.
bool CarriesCoinsOnEveryEnd(const std::string& config, int countryId) {
    // Example with "1-ON,2-OFF" and country id 2: the entries are "1-ON" and "2-OFF", index 1
    // picks "2-OFF", the part after the hyphen is "OFF", and the result is false. The views point
    // into config, so they must not outlive it.
    std::vector<std::string_view> entries;
    std::string_view rest = config;
    for (;;) {
        const auto comma = rest.find(',');
        // With no comma left, the count is npos and substr takes the whole remainder, so the last
        // entry is added before the loop ends. An empty config therefore gives one empty entry,
        // which has no hyphen and keeps the default.
        entries.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // The entry is picked by its position alone; the number in front of its hyphen is never
    // compared with the country id, so the entries have to stay in id order. An id of 0 or less,
    // or one past the last entry, falls back to carrying.
    const int index = countryId - 1;
    if (index < 0 || index >= static_cast<int>(entries.size())) return true;
    const std::string_view entry = entries[static_cast<std::size_t>(index)];
    const auto hyphen = entry.find('-');
    if (hyphen == std::string_view::npos) return true;
    std::string_view second = entry.substr(hyphen + 1);
    // Cuts off anything after a second hyphen, so "1-ON-5" still reads as "ON". The comparison is
    // exact: "on" or "ON " with a trailing space counts as not carrying.
    second = second.substr(0, second.find('-'));
    return second == "ON";
}

std::string MissionSprite(const BridgeDataHandle* bridge, EMission mission) {
    // Without the bridge the sprite name is empty, and the popup is still shown with it.
    return bridge ? bridge->MissionSprite(static_cast<int>(mission)) : std::string();
}

std::string CountryCoinSprite(const BridgeDataHandle* bridge) {
    return bridge ? bridge->CountryCoinSprite() : std::string();
}

// The coin-earning place of the level's main goal.
std::string EarnPlace(EMission kind) {
    // Any goal other than Dish or Like is reported as the coin mission.
    return kind == EMission::Dish ? "mission_dish" : kind == EMission::Like ? "mission_like" : "mission_coin";
}

// The count feeds only the first-win event, so a failure to read it is logged and replaced by 1
// instead of stopping the win halfway through.
int TotalMatch(int countryId, int restaurantId, int level) {
    try {
        return UserDatabaseController::GetTotalMatch(countryId, restaurantId, level);
    } catch (const std::exception& e) {
        Engine::LogError(std::string("level end: the play count: ") + e.what());
        return 1;
    }
}

}  // namespace

std::string GameplayController::NextStateLevel(const std::string& state) {
    if (state == "Easy") return "Normal";
    if (state == "Normal" || state == "Hard") return "Hard";
    return "Easy";
}

// This guard keeps a level that is already not playing from being ended again. RealEndGame has no
// such guard, so calling it directly ends the level whatever its state.
void GameplayController::EndGame(EMission mission) {
    if (GameState == EGameplayState::NotPlaying) return;
    RealEndGame(mission);
}

void GameplayController::RealEndGame(EMission mission) {
    // The pause comes before the data check, so play stops even when no end check can follow.
    DoPause(false);
    if (!DataHandle()) {
        Engine::LogWarning("GameplayController: no level data handle; the level ends without its end check");
        return;
    }
    // A mission outside these five leaves the level paused and starts nothing further.
    switch (mission) {
        case EMission::Time:
        case EMission::Customer: CheckWinLose(); break;
        case EMission::Leave:
        case EMission::Burn:
        case EMission::Trash: LoseSubMission(mission); break;
        default: break;
    }
}

// Runs in up to two rounds. With customers present it only sends them out and returns; the end
// itself then comes from the spawner. With nobody present it pauses and checks the result
// directly.
void GameplayController::GameTimeOut() {
    // Customers still present leave first; the spawner ends the level when the last one has gone.
    if (CustomerController* spawner = Spawner(); spawner && spawner->ListTotalCustomer.Count() > 0) {
        for (Customer* c : spawner->ListTotalCustomer.Alive()) {
            // A customer already on the way out is left alone, so its leaving is not started twice
            // and it is not marked as angry because of the timer.
            if (!c || c->customerState == ECustomerState::Leave) continue;
            c->Leave();
            c->SetAngryByTimerMission(true);
            c->TransitionCustomer();
        }
        // Returns without pausing, because the customers still have to walk out and a paused level
        // would hold them.
        return;
    }
    if (GameState == EGameplayState::NotPlaying) return;
    DoPause(false);
    CheckWinLose();
}

// Decides how the level ends. The play count and the coin carry are updated first, for every
// outcome; then exactly one of three branches runs: the bonus win, a continue offer, or the
// ordinary win. The caller is expected to have paused the level already.
void GameplayController::CheckWinLose() {
    GameData::GameplayDataHandle* data = DataHandle();
    if (!data) {
        Engine::LogError("GameplayController: no level data handle; the level cannot end");
        return;
    }
    const int progress = CurrentMisionPregress();
    const int level = data->LevelData.level;
    const int countryId = UserDatabaseController::UserCountryId();
    const int restaurantId = static_cast<int>(data->restaurant);
    // A copy, not the pointer: WinLevel updates the saved record and needs the state, stars and
    // shift flag as they were before this win. It stays empty when the level has no record yet.
    std::optional<RestaurantLevel> r0;
    if (const RestaurantLevel* r = FindRecord(restaurantId, level)) r0 = *r;

    // Counted at each end check; a win clears the count again through ResetCountMatch, so what
    // remains is a run of attempts without a win.
    UserDatabaseController::UpdateCountMatch(countryId, restaurantId, level);
    const std::string addGold = Platform::Backend::RemoteConfig::DefaultInstance().GetString("ONFAIL_ADDGOLD_CONFIG");
    // Added to a carry not yet credited (a win whose map never showed), never put in its place.
    coinsCarriedAtEnd_ = CarriesCoinsOnEveryEnd(addGold, countryId) ? _currentCoin : 0;
    UserDatabaseController::SetUserTempSecondaryCurrency(UserDatabaseController::UserTempSecondaryCurrency() +
                                                         coinsCarriedAtEnd_);

    // Level 0 is the bonus level. It has no target to miss, so reaching the end check is a win
    // with whatever was earned, and the coins also go to the bonus level's own record.
    if (level == 0) {
        UserDatabaseController::SetUserTempBonusLevelSecondaryCurrency(_currentCoin);
        UserDatabaseController::SetBonusLevelUserData(countryId, restaurantId, _currentCoin);
        Engine::PlayLog::Write("level-end",
                               {{"result", "won"}, {"reason", "Bonus"}, {"level", 0}, {"coins", _currentCoin}});
        Engine::PlayLog::Flush();
        Engine::Invoke(
            WinPopupDelay, [this] { ShowBonusWinPopup(); }, this);
    } else if (progress < data->MissionTier2.value) {
        // Reached only when progress is below the target; meeting it exactly is a win (target 20:
        // 19 leads here, 20 does not). The first-tier mission decides what is offered: more
        // customers on a Customer level, more time on the others.
        PopupController* popups = FindService<PopupController>();
        if (data->EMissionTier1 == EMission::Customer)
            LoseCustomer(popups, "out_of_goal_customer_title", "out_of_goal_customer_description",
                         "out_of_goal_customer_name");
        else LoseTimer(popups, "out_of_goal_time_title", "out_of_goal_time_description", "out_of_goal_time_name");
    } else {
        // The pointer refers to the local copy above, so WinLevel may use it only until it
        // returns; its delayed popup captures plain values instead.
        WinLevel(r0 ? &*r0 : nullptr);
    }
    // Done for all three outcomes, so the cooking sounds are also silenced while a continue offer
    // is waiting for its answer.
    StopMachineSoundCook(FindCache<::MachineController>());
    UserDatabaseController::SetUserTempBonusLevelRestaurantLastPlayed(Engine::EnumName(data->restaurant));
}

// Books the win in a fixed order: events from the old record, map position, rewards and new
// record, save, shift flag and play count, then the delayed popup. r0 is the record as it was
// before the win, nullptr on a first win.
void GameplayController::WinLevel(const RestaurantLevel* r0) {
    GameData::GameplayDataHandle* data = DataHandle();
    if (!data) return;
    const int level = data->LevelData.level;
    const int countryId = UserDatabaseController::UserCountryId();
    const int restaurantId = static_cast<int>(data->restaurant);
    const std::string country = UserDatabaseController::UserAssetCurrentCountry();
    const std::string restaurant(Engine::EnumName(data->restaurant));

    // Read before the record is updated, so the events and the popup get the star count from
    // before this win. The play log further down reads the record again, after the update.
    const RestaurantLevel* now = FindRecord(restaurantId, level);
    const int stars = now ? now->star : 0;
    FirebaseEvents::LogLevelDuration(country, level, stars, gameDuration);
    FirebaseEvents::LogFirstWin(country, level, stars, TotalMatch(countryId, restaurantId, level));

    // Only a win at or beyond the furthest level moves the map forward: with a furthest level of
    // 12, winning 12 sets 13, while replaying 5 changes nothing.
    if (level >= UserDatabaseController::UserAssetMaxMapLevel()) UserDatabaseController::SetNextLevelMap(level + 1);
    UserDatabaseController::SetUserAssetCurrentRestaurant(restaurant);
    UserDatabaseController::SetUserAssetCurrentMapLevel(level);

    int diamonds = 0, ticket = 0;
    // A shift replay pays no tickets or diamonds; both stay 0 and flow through the steps below as
    // such. The flag is cleared after the save, on the live record, since r0 is only a copy.
    const bool shiftReplay = r0 && r0->isShift;
    if (!shiftReplay)
        for (const auto& reward : data->LevelMission.reward) {
            // The amounts are assigned, not summed: if a key appears twice in the reward list, the
            // later entry counts.
            if (reward.key == "Ticket") ticket = reward.value;
            else if (reward.key == "Diamond") diamonds = reward.value;
        }
    // Each further win moves the difficulty name up one step and adds a star, capped at 3: "Easy"
    // with 1 star becomes "Normal" with 2, and "Hard" with 3 stays as it is. A first win starts at
    // "Easy" with 1 star.
    if (r0)
        UserDatabaseController::SetUserLevelMapData(countryId, restaurantId, level, NextStateLevel(r0->state),
                                                    std::min(r0->star + 1, 3), _currentCoin);
    else UserDatabaseController::SetUserLevelMapData(countryId, restaurantId, level, "Easy", 1, _currentCoin);

    // Diamonds and tickets are added to the pending amounts, so a reward that is still pending
    // from an earlier win is kept.
    UserDatabaseController::SetUserTempPrimaryCurrency(UserDatabaseController::UserTempPrimaryCurrency() + diamonds);
    UserDatabaseController::SetTempTicket(UserDatabaseController::GetTempTicket() + ticket);
    if (ticket != 0) UserDatabaseController::UpdateUserAssetCurrentTicket(ticket);
    UserDatabaseController::SetUserTemUnlockNextLevel(true);
    UserDatabaseController::AddUserTempPreviousGameState(1);

    // Comes after the rewards, the record and the unlock flag, so one save covers them all.
    // Without the controller the win still goes on, with the data changed in memory only.
    if (auto* save = FindService<UserDataController>()) save->SaveCurrentPlayer(true, true);
    else Engine::LogWarning("GameplayController: no user data controller; the win is not saved now");
    // The next save keeps these two.
    if (shiftReplay)
        if (RestaurantLevel* record = FindRecord(restaurantId, level)) record->isShift = false;
    // The win is already recorded at this point, so an exception here is logged and must not keep
    // the popup from showing.
    try {
        UserDatabaseController::ResetCountMatch(countryId, restaurantId, level);
    } catch (const std::exception& e) {
        Engine::LogError(std::string("GameplayController: the lose streak: ") + e.what());
    }
    StopMachineCoroutine();

    // The coins earned without combos. With 120 coins of which 20 came from combos this is 100;
    // the popup and the earn events take the two parts separately.
    const int coinValue = _currentCoin - _currentComboCoin;
    const RestaurantLevel* after = FindRecord(restaurantId, level);
    Engine::PlayLog::Write("level-end", {{"result", "won"},
                                         {"reason", std::string(Engine::EnumName(data->EMissionTier1))},
                                         {"level", level},
                                         {"stars", after ? after->star : 1},
                                         {"coins", _currentCoin}});
    Engine::PlayLog::Flush();
    // The figures are captured by value, so the popup shows those of the moment of winning,
    // although it opens a second later.
    Engine::Invoke(
        WinPopupDelay,
        [this, level, stars, coinValue, diamonds, ticket] { ShowWinPopup(level, stars, coinValue, diamonds, ticket); },
        this);
}

// Runs from the delayed call, so the services and the level data are looked up afresh, and the
// popup is skipped if either has gone by then.
void GameplayController::ShowWinPopup(int level, int stars, int coinValue, int diamonds, int ticket) {
    auto* popups = FindService<PopupController>();
    GameData::GameplayDataHandle* data = DataHandle();
    if (!popups || !data) return;
    popups->ResetPopup();
    // Kept as a Ref because the buttons may be pressed much later; leave tests it before use.
    Engine::Ref<BoosterController> booster = _boosterController();
    const bool isDouble = booster && booster->IsUsingDoubleCoin.Value();
    const std::string where = EarnPlace(data->EMissionTier2);
    const int combo = _currentComboCoin;
    const int coins = _currentCoin;
    // Passed to ShowWin twice, as its first and its third callback. Both report the plain coins
    // under the goal's place and the combo coins under "combo".
    auto leave = [booster, coinValue, combo, where] {
        if (booster) booster->ResetBoosterIsSelectedValue();
        FirebaseEvents::EarnCoin(coinValue, where);
        FirebaseEvents::EarnCoin(combo, "combo");
    };
    // The popup's callback needs to know how much of the carry came from this level, which is 0
    // when the remote config switched carrying off.
    const int carried = coinsCarriedAtEnd_;
    // Example: the carry held 10 before the level, which earned 50. If the end check carried them,
    // it stands at 60, and 60 + 2 * 50 - 50 = 110; if it did not, 10 + 2 * 50 - 0 = 110. Either
    // way the 10 is kept and the level counts twice. The 2LL makes the doubling 64-bit, so a large
    // coin count does not overflow int.
    auto doubleCoin = [coinValue, combo, where, level, stars, coins, carried] {
        FirebaseEvents::EarnCoin(2 * coinValue, where + "_with_x2_coin");
        FirebaseEvents::EarnCoin(2 * combo, "combo_with_x2_coin");
        FirebaseEvents::LogRWView(level, stars);
        // The carry then holds this level's coins twice, beside what it held before; saved at once.
        UserDatabaseController::SetUserTempSecondaryCurrency(UserDatabaseController::UserTempSecondaryCurrency() +
                                                             2LL * coins - carried);
        if (auto* save = FindService<UserDataController>()) save->SaveCurrentPlayer(true, true);
    };
    popups->ShowWin(level, "YOU ARE THE WINNER!", isDouble, coinValue,
                    CountryCoinSprite(FindService<BridgeDataHandle>()), combo, diamonds, ticket > 0, leave, doubleCoin,
                    leave);
}

// The bonus level's counterpart of ShowWinPopup: no rewards, no earn events, and level number 0.
void GameplayController::ShowBonusWinPopup() {
    auto* popups = FindService<PopupController>();
    if (!popups) return;
    Engine::Ref<BoosterController> booster = _boosterController();
    const bool isDouble = booster && booster->IsUsingDoubleCoin.Value();
    const int coins = _currentCoin;
    auto leave = [booster] {
        if (booster) booster->ResetBoosterIsSelectedValue();
    };
    // Replaces the amount the end check stored instead of adding to it: 40 coins become 80, not
    // 120.
    auto doubleCoin = [coins] { UserDatabaseController::SetUserTempBonusLevelSecondaryCurrency(2LL * coins); };
    popups->ShowWin(0, "YOU ARE THE WINNER!", isDouble, _currentCoin - _currentComboCoin,
                    CountryCoinSprite(FindService<BridgeDataHandle>()), _currentComboCoin, 0, false, leave, doubleCoin,
                    leave);
}

// ---- the continue offers ---------------------------------------------------------------------------------

void GameplayController::OfferContinue(EBooster booster, const std::string& mission, const std::string& keyTitle,
                                       const std::string& keyDescription, const std::string& keyName,
                                       std::function<void()> accept, std::function<void()> decline) {
    BoosterController* boosters = _boosterController();
    // Without the service nobody could answer the offer, so it counts as declined at once and the
    // level still reaches its lose popup.
    if (!boosters) {
        Engine::LogWarning("GameplayController: no booster service; the level cannot be continued");
        if (decline) decline();
        return;
    }
    boosters->A(FindService<BridgeDataHandle>(), booster, mission, keyTitle, keyDescription, keyName, std::move(accept),
                std::move(decline));
}

// The lose tutorial first (with none, at once), then the lose popup.
void GameplayController::DeclineContinue(const std::string& mission) {
    GameData::GameplayDataHandle* data = DataHandle();
    // The tutorial may call back after the level has gone; the Ref lets the callback notice that
    // and stop.
    Engine::Ref<GameplayController> self(this);
    auto lose = [self, mission] {
        if (!self) return;
        if (!mission.empty()) ReleaseTop();
        self->ShowLosePopup(mission);
    };
    // The offer is released once on either path. For a time or customer end it goes before the
    // tutorial starts; for a failed sub-mission it stays up until the tutorial is done and lose
    // releases it just before the lose popup.
    if (mission.empty()) ReleaseTop();
    auto* tutorial = FindService<TutorialController>();
    if (tutorial && data) tutorial->CheckShowTutorialLose(data->LevelData.level, data->MissionTier2.key, lose);
    else lose();
}

// An accepted time or customer continue: the booster leaves the stock, the third attempt record takes over,
// `extend` gives the time or the customers, and a new spawn round starts.
void GameplayController::AcceptContinue(EBooster booster, const std::function<void(CustomerController*)>& extend) {
    // The amount is a change, not a total: -1 takes one booster from the stock.
    UserDatabaseController::SetUserAssetBooster(Engine::EnumName(booster), -1);
    ReleaseTop();
    // The index counts from 0, so 2 is the third record.
    if (auto* data = DataHandle()) data->SelectDataAttemp(2);
    CustomerController* spawner = Spawner();
    // Must come before SpawnCustomer, which otherwise would start its round without the added
    // customers in the queue. The spawner passed on may be nullptr.
    extend(spawner);
    if (spawner) {
        // The new round counts its customers from 0 again.
        spawner->customerSpawnedCounter = 0;
        spawner->SpawnCustomer();
    }
    // Play resumes only after the extra time or customers are in place.
    DoContinue();
    if (::GameplayUI* ui = GameplayUI()) ui->OpenRestaurant();
}

void GameplayController::LoseTimer(PopupController*, const std::string& keyTitle, const std::string& keyDescription,
                                   const std::string& keyName) {
    Engine::Ref<GameplayController> self(this);
    // The empty mission name marks the failure of the main goal: DeclineContinue and ShowLosePopup
    // both test for it, and a filled name means a failed sub-mission.
    OfferContinue(
        EBooster::BonusTime, "", keyTitle, keyDescription, keyName,
        [self] {
            if (self)
                self->AcceptContinue(EBooster::BonusTime,
                                     [&](CustomerController*) { self->StartTimer(ContinueSeconds); });
        },
        [self] {
            if (self) self->DeclineContinue("");
        });
}

void GameplayController::LoseCustomer(PopupController*, const std::string& keyTitle, const std::string& keyDescription,
                                      const std::string& keyName) {
    Engine::Ref<GameplayController> self(this);
    OfferContinue(
        EBooster::BonusCustomer, "", keyTitle, keyDescription, keyName,
        [self] {
            if (!self) return;
            // The reference capture relies on AcceptContinue calling extend before it returns;
            // storing it for later would leave it pointing at a finished callback.
            self->AcceptContinue(EBooster::BonusCustomer, [&](CustomerController* spawner) {
                // The counter, the display and the spawn queue have to grow together: with 0
                // customers left, the level then shows 3 and has 3 more queued. Raising the
                // counter alone would promise customers that never come.
                self->CurrentCustomerLeft += ContinueCustomers;
                if (::GameplayUI* ui = self->GameplayUI()) ui->UpdateMissionValue(self->CurrentCustomerLeft);
                if (spawner) spawner->queueCustomerSpawn += ContinueCustomers;
            });
        },
        [self] {
            if (self) self->DeclineContinue("");
        });
}

// The second-chance offer for a broken sub-mission. Mission kinds other than Leave and Burn take
// the trash title; the callers shown send only Trash there.
void GameplayController::LoseSubMission(EMission mission) {
    const std::string title = mission == EMission::Leave  ? "out_of_goal_second_change_leave_title"
                              : mission == EMission::Burn ? "out_of_goal_second_change_burn_title"
                                                          : "out_of_goal_second_change_leave_trash";
    // The name travels as text through the offer and the decline to ShowLosePopup, which parses it
    // back into an EMission to find the icon.
    const std::string name(Engine::EnumName(mission));
    Engine::Ref<GameplayController> self(this);
    auto offer = [self, mission, name, title] {
        if (!self) return;
        self->OfferContinue(
            EBooster::SecondChance, name, title, "out_of_goal_second_change_description",
            "out_of_goal_second_change_name",
            [self, mission] {
                if (self) self->AcceptSecondChance(mission);
            },
            [self, name] {
                if (self) self->DeclineContinue(name);
            });
    };
    // The tutorial gets the offer as a callback, so it may be shown later than this call; offer
    // therefore checks that the controller still exists. Without a tutorial service it is shown at
    // once.
    if (auto* tutorial = FindService<TutorialController>()) tutorial->CheckCallTutorialSecondChance(offer);
    else offer();
}

// Undoes what broke the sub-mission, then resumes. Unlike AcceptContinue it adds no time or
// customers and starts no spawn round, because the level was stopped before its normal end.
void GameplayController::AcceptSecondChance(EMission mission) {
    UserDatabaseController::SetUserAssetBooster("SecondChance", -1);
    ReleaseTop();
    GameData::GameplayDataHandle* data = DataHandle();
    // The bonus level goes on with its first attempt record, other levels with the third.
    if (data) data->SelectDataAttemp(data->LevelData.level == 0 ? 0 : 2);
    // Customers still standing get their whole waiting time back; with their old remainder they
    // could run out of patience again right after the resume. A Trash failure has nothing to
    // restore and goes straight to the resume.
    if (mission == EMission::Leave) {
        if (CustomerController* spawner = Spawner())
            for (Customer* c : spawner->ListStandingCustomer.Alive()) {
                c->UpdateWaitTime(c->TotalWaitTime());
                c->Stand();
            }
    } else if (mission == EMission::Burn) {
        RemoveBurnedFood();
    }
    DoContinue();
}

void GameplayController::RemoveBurnedFood() {
    auto* machines = FindCache<::MachineController>();
    if (!machines) return;
    namespace Food = Brasswick::Panterra::Core::Food;
    for (auto& machine : machines->machines) {
        if (!machine) continue;
        for (auto& tray : machine->listTray) {
            // A dynamic_cast gives nullptr for a null or unsuitable pointer, so the single test of
            // cooking below covers a missing tray, a tray of another kind, an empty one and food
            // that does not cook.
            auto* cook = dynamic_cast<TrayCook*>(tray.Get());
            Food::FoodBase* food = cook ? cook->Food() : nullptr;
            auto* cooking = dynamic_cast<Food::ICook*>(food);
            if (!cooking || cooking->State() != GameData::EFoodState::Burned) continue;
            Engine::Destroy(&food->gameObject());
            cook->RemoveFood(food);
        }
    }
}

// ---- the loss ---------------------------------------------------------------------------------------------

void GameplayController::ShowLosePopup(const std::string& mission) {
    GameData::GameplayDataHandle* data = DataHandle();
    // The result, the life and the machine stop come before the data check, so the loss counts
    // even when no popup can be built.
    UserDatabaseController::AddUserTempPreviousGameState(-1);
    auto* popups = FindService<PopupController>();
    // The popup controller's own lives manager is preferred and the registered one is the
    // fallback; one or the other is used, so a loss costs a single life.
    Quillmoor::Common::LivesManager* lives = popups ? popups->LivesManager.Get() : nullptr;
    if (!lives) lives = FindService<Quillmoor::Common::LivesManager>();
    if (lives) lives->ConsumeLife();
    StopMachineCoroutine();
    if (!data) {
        Engine::LogError("GameplayController: no level data handle; no lose popup");
        return;
    }
    const auto* bridge = FindService<BridgeDataHandle>();
    // A coin goal shows the coin of the current country; other goals use the sprite of their
    // mission.
    const std::string missionIcon =
        data->EMissionTier2 == EMission::Coin ? CountryCoinSprite(bridge) : MissionSprite(bridge, data->EMissionTier2);
    // Stays empty when the main goal was missed, or when the name is not that of an EMission
    // value.
    std::string subIcon;
    if (!mission.empty())
        if (auto kind = Engine::EnumParse<EMission>(mission)) subIcon = MissionSprite(bridge, *kind);
    const int level = data->LevelData.level;
    Engine::PlayLog::Write("level-end",
                           {{"result", "lost"},
                            {"reason", mission.empty() ? std::string(Engine::EnumName(data->EMissionTier1)) : mission},
                            {"level", level},
                            {"coins", _currentCoin}});
    Engine::PlayLog::Flush();

    Engine::Ref<GameplayController> self(this);
    Engine::Ref<GameData::GameplayDataHandle> handle(data);
    Engine::Ref<BoosterController> booster = _boosterController();
    // The attempt is changed before the reload, because the reload keeps the data handle and does
    // not prepare its data again. Each object is tested on its own, and the popup is released
    // last, even if the controller has gone.
    auto replay = [self, handle, booster] {
        if (handle) handle->ChangeAttempt();
        if (booster) booster->ResetBoosterIsSelectedValue();
        if (self) self->ReloadScene();
        ReleaseTop();
    };
    if (popups) {
        popups->ResetPopup();
        popups->ShowLose(level, "You Lose!", CurrentMisionPregress(), data->MissionTier2.value, missionIcon, mission,
                         subIcon, replay, {}, {});
    }
    const int countryId = UserDatabaseController::UserCountryId();
    const int restaurantId = static_cast<int>(data->restaurant);
    // A lost bonus level still keeps its coins: they are stored as they are for a bonus win. Other
    // levels only report how long they were played.
    if (level != 0) {
        const RestaurantLevel* record = FindRecord(restaurantId, level);
        FirebaseEvents::LogLevelDuration(UserDatabaseController::UserAssetCurrentCountry(), level,
                                         record ? record->star : 1, gameDuration);
    } else {
        UserDatabaseController::SetUserTempBonusLevelSecondaryCurrency(_currentCoin);
        UserDatabaseController::SetBonusLevelUserData(countryId, restaurantId, _currentCoin);
        UserDatabaseController::SetUserTempBonusLevelRestaurantLastPlayed(Engine::EnumName(data->restaurant));
    }
    StopMachineSoundCook(FindCache<::MachineController>());
}

// The level's own load again, behind the loading screen: the handle and the booster service stay, and
// the handle's data are not prepared again.
void GameplayController::ReloadScene() {
    GameData::GameplayDataHandle* data = DataHandle();
    auto* loader = FindService<Loader>();
    // Both are needed: the level data name the restaurant whose scene the loader is to open.
    if (!data || !loader) {
        Engine::LogError("GameplayController: the level cannot be reloaded without its data and the loader");
        return;
    }
    loader->Load(LevelStarter::GameplayScene, std::string(Engine::EnumName(data->restaurant)), nullptr, nullptr);
}

// ---- debug ends -------------------------------------------------------------------------------------------

void GameplayController::PassLevel() {
    // Lifts the counter of the goal well past its target, so CheckWinLose takes its normal winning
    // path: a target of 50 gives 1050. On a coin goal these coins are real to the rest of the code
    // and are carried and recorded like earned ones.
    if (GameData::GameplayDataHandle* data = DataHandle()) {
        const int passed = data->MissionTier2.value + 1000;
        switch (data->EMissionTier2) {
            case EMission::Coin: _currentCoin = passed; break;
            case EMission::Like: _currentLike = passed; break;
            case EMission::Dish: _currentDish = passed; break;
            default: break;
        }
    }
    // Here the music pauses too, unlike the ends reached through play, which pass false.
    DoPause(true);
    CheckWinLose();
}

// Goes straight to the win with the counters as they stand: no target comparison and no coin
// carry. The play count is still raised, as in the normal end check, before WinLevel clears it.
void GameplayController::PassLevelCheat() {
    DoPause(true);
    GameData::GameplayDataHandle* data = DataHandle();
    if (!data) return;
    const int level = data->LevelData.level;
    const int restaurantId = static_cast<int>(data->restaurant);
    std::optional<RestaurantLevel> r0;
    if (const RestaurantLevel* r = FindRecord(restaurantId, level)) r0 = *r;
    UserDatabaseController::UpdateCountMatch(UserDatabaseController::UserCountryId(), restaurantId, level);
    WinLevel(r0 ? &*r0 : nullptr);
}

// Acts as if the time had run out, so it is not a certain loss: customers leave first, and a level
// that has met its target is won.
void GameplayController::LoseLevel() { GameTimeOut(); }

// Goes directly to the lose popup for the main goal, without a pause, a continue offer or the lose
// tutorial.
void GameplayController::LoserTimer() { ShowLosePopup(""); }

}  // namespace Panterra::Controller
