/*
 * Turns a level's saved record and the game data into the look of one map button, and a tap on it
 * into a start-level popup. Initialized has to run first: it fills _levelData, userLevelData and
 * _isLock, which TaskOnRelease reads without looking them up again. The popup receives callbacks
 * that lead back here, to ShowUpgrade, FindAJob or DoStartLevel. DoStartLevel clears the popup
 * away and hands over to LevelStarter, which also prepares the work returned by DoWork.
 */
#include "map/MapLevelHandle.h"

#include "data/MenuController.h"
#include "data/gamedata/EStateLevel.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "level/GameplayDataHandle.h"
#include "level/ParticlePlay.h"
#include "map/CountryMenu.h"
#include "map/LevelButtonContainer.h"
#include "map/PopupStartLevel.h"
#include "map/RealMenuController.h"
#include "map/ScrollViewLayout.h"
#include "map/UpgradeRestaurantButton.h"
#include "map/UserInfoUi.h"
#include "retention/LifeButton.h"
#include "retention/LivesManager.h"

using Panterra::Controller::MenuController;
using Panterra::GameData::ERestaurant;
using Panterra::GameData::EStateLevel;
using Panterra::GameData::LevelMission;
using Panterra::GameData::RestaurantData;
using Panterra::GameData::StringIntSerialize;
using Panterra::UserData::UserDatabaseController;

namespace {
constexpr int kCafeId = static_cast<int>(ERestaurant::Cafe);

// The record keeps its state as text. An empty result means the text names no EStateLevel:
// Initialized then treats the record as not matching the ticket tier, while TaskOnRelease logs it
// and opens nothing.
std::optional<int> StateOf(const RestaurantLevel& record) {
    if (auto s = Engine::EnumParse<EStateLevel>(record.state)) return static_cast<int>(*s);
    return std::nullopt;
}

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

// Goes from the nearest source to the widest: a parent, then the menu's road, then a search by
// type. All three can fail, so callers have to accept null.
LevelButtonContainer* MapLevelHandle::Container() {
    if (auto* c = gameObject().GetComponentInParent<LevelButtonContainer>()) return c;
    if (_realMenuController.IsLive() && _realMenuController->CountryMenu.IsLive())
        if (auto* c = _realMenuController->CountryMenu->levelButtonContainer.Get()) return c;
    return Engine::FindObjectOfType<LevelButtonContainer>();
}

void MapLevelHandle::Initialized() {
    // Dropped first, so a repeated run that finds no MenuController leaves the button unresolved
    // instead of keeping an earlier true.
    isResolved_ = false;
    _realMenuController = FindService<RealMenuController>();
    auto* menu = FindService<MenuController>();
    _menuController = menu;
    if (!menu) {
        Engine::LogError("MapLevelHandle: level " + std::to_string(level) + " finds no country data");
        return;
    }
    // Set before the data checks below, so it does not promise level data or a visible button.
    // Only MenuController is required here; _realMenuController may be null and is tested again
    // where it is used.
    isResolved_ = true;

    const std::string type(Engine::EnumName(restaurant));
    // Points into restaurantDatas. The repair loop below edits entries in place and adds none, so
    // the pointer stays good through it.
    const RestaurantData* data = nullptr;
    for (const auto& r : menu->restaurantDatas)
        if (r.type == type || (restaurant == ERestaurant::Cafe && r.type == "CoffeTruck")) {
            data = &r;
            break;
        }
    // Older game data knew the cafe by another name and without its number.
    for (auto& r : menu->restaurantDatas) {
        // Only entries with id 0 are repaired, so the pass can be repeated for each button without
        // further change. The type is left alone, which is why the lookup above still has to
        // accept "CoffeTruck".
        if (r.name == "Cafe" && r.id == 0) r.id = kCafeId;
        if (r.name == "CoffeTruck" && r.id == 0) {
            r.id = kCafeId;
            r.name = "Cafe";
        }
    }
    if (!data) {
        SetShown(root.IsLive() ? &root->gameObject() : nullptr, false);
        return;
    }
    // The steps below read the player's records, so without a player the button keeps whatever
    // look it already had.
    if (!Panterra::UserData::MainPlayerData::currentPlayer) {
        Engine::LogError("MapLevelHandle: no player for level " + std::to_string(level));
        return;
    }
    for (auto& r : UserDatabaseController::UserCountryRestaurantData())
        if (r.name == "Cafe" && r.id == 0) r.id = kCafeId;

    // The record is copied, so the button works on a snapshot: later changes to the player's data
    // show only after another Initialized or a call to the setter.
    const RestaurantLevel* record = LevelStarter::FindLevelRecord(restaurant, level);
    userLevelData = record ? std::optional<RestaurantLevel>(*record) : std::nullopt;

    // Two separate ends of the road. With revealed 40 and limit 30, level 25 can be played, level
    // 35 is shown locked and level 41 is hidden.
    const int revealed = UserDatabaseController::UserAssetCurrentMapLevelUnlock();
    const int limit = UserDatabaseController::UserAssetMaxMapLevel();
    if (level > revealed) {
        SetShown(root.IsLive() ? &root->gameObject() : nullptr, false);
        return;
    }
    // Beyond the limit, both state blocks below are skipped and a tap returns at once in
    // TaskOnRelease.
    if (level > limit) {
        SetButtonLock(true);
        _isLock = true;
    }
    // Emptied before the search, so a level missing from the game data does not keep an older
    // copy; a tap then opens no popup.
    _levelData.reset();
    for (const auto& l : data->levels)
        if (l.level == level) {
            _levelData = l;
            break;
        }
    SetShown(root.IsLive() ? &root->gameObject() : nullptr, true);

    const int t = Panterra::GameData::LevelData::GetStateContainTicket(_levelData ? &*_levelData : nullptr);
    const auto state = userLevelData ? StateOf(*userLevelData) : std::nullopt;
    // Holds for an unlocked level without a record, or for a record whose state has not passed the
    // ticket tier t. With a record on an unlocked level, the next block takes the marker back
    // unless the level has 0 stars, but a ticket shown here stays.
    if ((!userLevelData && !_isLock) || (_levelData && level <= limit && state && *state <= t)) {
        SetButtonUnlock(true);
        // The stars needed to lose the ticket grow with the tier: with t = 3 it shows only below 1
        // star, with t = 4 below 2 stars.
        if (!userLevelData || userLevelData->star < t - 2) SetTicket(true, t);
    }
    if (userLevelData && !_isLock) {
        SetButtonUnlock(false);
        // More than 3 stars are drawn as 3. A negative count leaves the marker off and draws
        // nothing more.
        const int n = std::min(userLevelData->star, 3);
        if (n < 0) return;
        // A record with 0 stars gets the same look as a level without one: marker and ticket. The
        // return skips the stars and the extra-shift mark.
        if (n == 0) {
            SetButtonUnlock(true);
            SetTicket(true, t);
            return;
        }
        SetButtonByLevel(n);
        // The pending-unlock flag is cleared only by the button of the current map level, and only
        // once that level has at least one star; other buttons leave it set.
        if (UserDatabaseController::UserTempIsUnlockNextLevel() &&
            level == UserDatabaseController::UserAssetCurrentMapLevel())
            UserDatabaseController::SetUserTemUnlockNextLevel(false);
        SetExtraShift(userLevelData->isShift);
    }
}

// Changes the look only. What stops a tap is _isLock, which Initialized sets separately.
void MapLevelHandle::SetButtonLock(bool isShow) {
    SetShown(imgLevelLock.IsLive() ? &imgLevelLock->gameObject() : nullptr, isShow);
    if (fxUnlock.IsLive()) fxUnlock->PlayParticle(false, false);
}

// Passing false does not lock the button: the lock picture is hidden either way, and the argument
// decides only the marker and the effect. The marker belongs to the container, so buttons sharing
// one container work on the same object.
void MapLevelHandle::SetButtonUnlock(bool isShow) {
    SetShown(imgLevelLock.IsLive() ? &imgLevelLock->gameObject() : nullptr, false);
    if (LevelButtonContainer* container = Container()) {
        if (isShow) container->MoveUnlockObjectTo(root.IsLive() ? &root->transform() : &transform());
        else container->TurnOffUnLockObject();
    }
    if (fxUnlock.IsLive()) fxUnlock->PlayParticle(isShow, isShow);
}

// The ticket tier decides the height: a ticket won on the easy tier sits higher.
void MapLevelHandle::SetTicket(bool isShow, int lvlHasTicket) {
    if (!imgTicket.IsLive()) return;
    imgTicket->SetActive(isShow);
    imgTicket->transform().localPosition = {0, lvlHasTicket == 3 ? 80.0f : 65.0f, 0};
}

void MapLevelHandle::SetButtonByLevel(int index) {
    // Bounded by the list as well as by index, so a button with fewer pictures than stars shows
    // those it has, and an index of 0 or less shows none.
    for (int i = 0; i < index && i < static_cast<int>(listImgLevel.size()); ++i)
        if (listImgLevel[static_cast<std::size_t>(i)].IsLive())
            listImgLevel[static_cast<std::size_t>(i)]->gameObject().SetActive(true);
}

void MapLevelHandle::SetExtraShift(bool isShow) {
    SetShown(imgLevelExtraShift.IsLive() ? &imgLevelExtraShift->gameObject() : nullptr, isShow);
}

// Works through its refusals before building the popup: lock, lives, menu, a popup already open,
// level data, popup controller, record. Of these, only the lives check shows the player something,
// through the lives button.
void MapLevelHandle::TaskOnRelease() {
    if (_isLock) return;
    auto* realMenu = _realMenuController.IsLive() ? _realMenuController.Get() : FindService<RealMenuController>();
    // Time left on infinite lives counts even at 0 lives: 0 lives with 60 seconds left goes on, 0
    // lives with 0 seconds stops here. Without a LivesManager the tap goes on as well.
    if (auto* lives = FindService<Quillmoor::Common::LivesManager>();
        lives && lives->lives <= 0 && !(lives->remainingSecondsWithInfiniteLives > 0)) {
        if (realMenu && realMenu->userInfo.IsLive() && realMenu->userInfo->lifeButton.IsLive())
            realMenu->userInfo->lifeButton->Display();
        else Engine::LogError("MapLevelHandle: no life left and no lives button to offer more");
        return;
    }
    if (!realMenu) {
        Engine::LogError("MapLevelHandle: no menu controller for level " + std::to_string(level));
        return;
    }
    if (realMenu->StartLevel.IsLive() && realMenu->StartLevel->gameObject().activeInHierarchy()) return;
    if (!_levelData) return;
    auto* popups = FindService<PopupController>();
    if (!popups) {
        Engine::LogError("MapLevelHandle: no popup controller for level " + std::to_string(level));
        return;
    }

    const RestaurantLevel* record = userLevelData ? &*userLevelData : nullptr;
    const int t = _levelData->GetStateContainTicket();
    if (record && record->star > 3) return;
    const LevelMission* mission = LevelStarter::ChooseMission(*_levelData, record);
    if (!mission) {
        Engine::LogWarning("MapLevelHandle: level " + std::to_string(level) + " has no mission for its record");
        return;
    }
    // Copied because the start callback runs later and must not depend on what the returned
    // pointer refers to.
    const LevelMission chosen = *mission;
    const LevelStarter::MissionTiers tiers = LevelStarter::SplitTiers(chosen);
    // The popup takes plain values, so a missing tier becomes a default pair for display. The
    // start callback carries the optionals instead, so LevelStarter can still tell which tiers
    // were missing.
    const StringIntSerialize t1 = tiers.missionTier1.value_or(StringIntSerialize{});
    const StringIntSerialize t2 = tiers.missionTier2.value_or(StringIntSerialize{});
    const StringIntSerialize t3 = tiers.missionTier3.value_or(StringIntSerialize{});

    // The callbacks run on later taps, when the button, the popup controller or the menu may be
    // gone, so they hold references that can be tested instead of raw pointers.
    Engine::Ref<MapLevelHandle> self(this);
    Engine::Ref<PopupController> popupRef(popups);
    Engine::Ref<RealMenuController> menuRef(realMenu);
    auto upgrade = [self] {
        if (self.IsLive()) self->ShowUpgrade();
    };
    auto exit = [popupRef] {
        if (popupRef.IsLive()) popupRef->ReleaseStack();
    };
    // The level data is read at the time of the tap, but the mission and tiers are those chosen
    // when the popup opened.
    auto start = [self, popupRef, menuRef, chosen, tiers] {
        if (!self.IsLive() || !self->_levelData) return;
        self->DoStartLevel(popupRef.Get(), menuRef.Get(), *self->_levelData, chosen, tiers.missionTier1,
                           tiers.missionTier2, tiers.missionTier3);
    };
    const PopupController::Params title{level};
    const PopupController::Params goal{std::string("Goals")};

    // With three stars there is no next state to play. An extra shift can still be started;
    // without one the popup offers FindAJob in place of a start.
    if (record && record->star == 3) {
        if (record->isShift)
            popups->ShowStartLevel(level, realMenu, TitleKey, title, GoalKey, goal, restaurant, t1, t2, t3, upgrade,
                                   start, exit);
        else
            popups->ShowStartLevel(
                level, realMenu, TitleKey, title, GoalKey, goal,
                [self] {
                    if (self.IsLive()) self->FindAJob();
                },
                exit);
        return;
    }
    // No record, or one with 0 stars, plays Easy, and its saved state is not looked at.
    int stateToPlay = static_cast<int>(EStateLevel::Easy);
    if (record && record->star != 0) {
        const auto state = StateOf(*record);
        if (!state) {
            Engine::LogError("MapLevelHandle: level " + std::to_string(level) + " has the unknown state '" +
                             record->state + "'");
            return;
        }
        // One above the saved state, so a saved value of 1 asks for 2. This and the comparison
        // with the ticket tier in Initialized both depend on the numeric order of EStateLevel.
        stateToPlay = *state + 1;
    }
    popups->ShowStartLevel(level, realMenu, TitleKey, title, GoalKey, goal, restaurant,
                           static_cast<EStateLevel>(stateToPlay), t, t1, t2, t3, upgrade, start, exit);
}

void MapLevelHandle::ShowUpgrade() {
    auto* realMenu = _realMenuController.IsLive() ? _realMenuController.Get() : FindService<RealMenuController>();
    if (!realMenu || !realMenu->CountryMenu.IsLive()) return;
    for (auto& button : realMenu->CountryMenu->upgradeRestaurantButtons)
        if (button.IsLive() && button->restaurant == restaurant) {
            button->ButtonCall();
            return;
        }
}

// The popup stack is released even when no container is found, so the popup does not stay open
// after the tap.
void MapLevelHandle::FindAJob() {
    if (LevelButtonContainer* container = Container()) container->SearchShiftLevel(level);
    if (auto* popups = FindService<PopupController>()) popups->ReleaseStack();
}

// Both controllers may be null, since the popup's callback passes whatever its references still
// hold; the level starts without them. The stack is released before the popup object is destroyed,
// and the road position is saved before LevelStarter takes over.
void MapLevelHandle::DoStartLevel(PopupController* popupController, RealMenuController* realMenuController,
                                  const Panterra::GameData::LevelData& /*levelData*/, const LevelMission& levelMission,
                                  const std::optional<StringIntSerialize>& missionTier1,
                                  const std::optional<StringIntSerialize>& missionTier2,
                                  const std::optional<StringIntSerialize>& missionTier3) {
    if (!_levelData) return;
    if (popupController) popupController->ReleaseStack();
    if (realMenuController) {
        if (realMenuController->StartLevel.IsLive()) Engine::Destroy(&realMenuController->StartLevel->gameObject());
        if (realMenuController->RoadScrollViewLayout.IsLive())
            realMenuController->RoadScrollViewLayout->SaveNornallizedPosition();
    }
    // Copied: the start changes the player data the button's own copies came from.
    const Panterra::GameData::LevelData data = *_levelData;
    const LevelMission mission = levelMission;
    LevelStarter::DoStartLevel(restaurant, data, mission,
                               LevelStarter::MissionTiers{missionTier1, missionTier2, missionTier3});
}

// TakeWorkInput is evaluated here, when DoWork is called, not when the returned function runs.
std::function<void()> MapLevelHandle::DoWork(Panterra::GameData::GameplayDataHandle* dataHandle) {
    return LevelStarter::DoWork(dataHandle, LevelStarter::TakeWorkInput(restaurant, level));
}

ENGINE_COMPONENT(MapLevelHandle)
