#include "level/LevelStarter.h"

#include <exception>

#include "app/Loader.h"
#include "data/BridgeDataHandle.h"
#include "data/MenuController.h"
#include "data/gamedata/EMission.h"
#include "data/userdata/Country.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "kitchen/KitchenLayout.h"
#include "level/BoosterController.h"
#include "level/GameplayDataHandle.h"
#include "retention/LivesManager.h"

using Panterra::Controller::MenuController;
using Panterra::GameData::EMission;
using Panterra::GameData::ERestaurant;
using Panterra::GameData::GameplayDataHandle;
using Panterra::GameData::LevelData;
using Panterra::GameData::LevelMission;
using Panterra::UserData::UserDatabaseController;

namespace {

// The loader's scene-loaded handlers stay for the rest of the run, so the popup reset is handed over once;
// a handler per start would run once more on every later load.

constexpr const char* BridgePrefab = "prefabs/BridgeDataHandle";
constexpr const char* BoosterPrefab = "prefabs/BoosterController";

// The registered service, or one made from its prefab; either way kept across the level's load.
template <class T>
void KeepAcrossTheLoad(const char* prefab) {
    T* service = FindService<T>();
    if (!service) {
        Engine::GameObject* made = Engine::Instantiate(Engine::Prefab{prefab});
        service = made ? made->GetComponent<T>() : nullptr;
    }
    if (!service) {
        Engine::LogError(std::string("LevelStarter: '") + prefab + "' could not be made");
        return;
    }
    Engine::DontDestroyOnLoad(&service->gameObject());
}

}  // namespace

const RestaurantLevel* LevelStarter::FindLevelRecord(ERestaurant restaurant, int level) {
    if (!Panterra::UserData::MainPlayerData::currentPlayer) return nullptr;
    for (auto& r : UserDatabaseController::UserCountryRestaurantData()) {
        if (r.id != static_cast<int>(restaurant)) continue;
        for (const auto& l : r.levels)
            if (l.id == level) return &l;
        return nullptr;
    }
    return nullptr;
}

const LevelMission* LevelStarter::ChooseMission(const LevelData& levelData, const RestaurantLevel* record) {
    int index = 0;
    if (record && record->isShift) {
        const int tier = levelData.GetStateContainTicket();
        // A marked level whose missions hold no ticket plays its first tier.
        if (tier < 3)
            Engine::LogWarning("LevelStarter: shift level " + std::to_string(levelData.level) +
                               " has no ticket tier; its first tier plays");
        index = tier < 3 ? 0 : tier - 3;
    } else if (record && record->star <= 2) {
        index = record->star;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= levelData.levelMission.size()) return nullptr;
    return &levelData.levelMission[static_cast<std::size_t>(index)];
}

LevelStarter::MissionTiers LevelStarter::SplitTiers(const LevelMission& mission) {
    MissionTiers tiers;
    for (const auto& entry : mission.mission) {
        auto kind = Engine::EnumParse<EMission>(entry.key);
        if (!kind) continue;
        switch (*kind) {
            case EMission::Coin:
            case EMission::Like:
            case EMission::Dish: tiers.missionTier2 = entry; break;
            case EMission::Time:
            case EMission::Customer: tiers.missionTier1 = entry; break;
            case EMission::Leave:
            case EMission::Burn:
            case EMission::Trash: tiers.missionTier3 = entry; break;
            default: break;
        }
    }
    return tiers;
}

GameplayDataHandle* LevelStarter::StartLevel(ERestaurant restaurant, const LevelData& levelData) {
    if (auto* lives = FindService<Quillmoor::Common::LivesManager>();
        lives && lives->lives <= 0 && lives->remainingSecondsWithInfiniteLives <= 0) {
        // The map opens the get-more-lives popup here; that popup comes with the lives screens.
        Engine::LogWarning("LevelStarter: no life left; level " + std::to_string(levelData.level) + " not started");
        return nullptr;
    }
    const RestaurantLevel* record = FindLevelRecord(restaurant, levelData.level);
    const LevelMission* mission = ChooseMission(levelData, record);
    if (!mission) {
        Engine::LogError("LevelStarter: level " + std::to_string(levelData.level) + " has no mission to play");
        return nullptr;
    }
    // Copied: the record lives in the player data, which the start itself changes.
    const LevelMission chosen = *mission;
    return DoStartLevel(restaurant, levelData, chosen, SplitTiers(chosen));
}

std::string LevelStarter::CheckLevelAssets(const std::string& restaurant) {
    try {
        const std::string kitchen = "kitchen/" + restaurant;
        if (Engine::Assets::Exists(kitchen))
            (void)Brasswick::Panterra::Core::KitchenLayout::ToScene(Engine::Assets::LoadJson(kitchen), kitchen);
        (void)Engine::Assets::LoadJson(CustomerPrefab);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

GameplayDataHandle* LevelStarter::DoStartLevel(ERestaurant restaurant, const LevelData& levelData,
                                               const LevelMission& levelMission, const MissionTiers& tiers) {
    const std::string name(Engine::EnumName(restaurant));
    auto* loader = FindService<Loader>();
    auto* menu = FindService<MenuController>();
    const Panterra::GameData::RestaurantData* data = menu ? menu->FindRestaurant(name) : nullptr;
    if (!loader || !data) {
        Engine::LogError("LevelStarter: cannot start level " + std::to_string(levelData.level) + " of " + name +
                         (loader ? ": the country's data have no such restaurant" : ": no Loader registered"));
        return nullptr;
    }
    // A broken file would end the level at once as a loss and cost a life: such a level is not started.
    if (const std::string why = CheckLevelAssets(name); !why.empty()) {
        Engine::LogError("LevelStarter: level " + std::to_string(levelData.level) + " of " + name +
                         " not started: " + why);
        return nullptr;
    }
    auto* popups = FindService<PopupController>();
    if (popups) popups->ReleaseStack();
    UserDatabaseController::SetUserAssetCurrentRestaurant(name);

    // One level at a time: a handle left from an earlier start (a start without the way back to the map)
    // goes, so the new one is the only one.
    if (auto* earlier = FindService<GameplayDataHandle>()) earlier->Disposable();
    auto* handle = Engine::GameObject::Create(HandleObjectName)->AddComponent<GameplayDataHandle>();
    handle->restaurant = restaurant;
    handle->coinPerDish = data->coinPerDish;
    handle->coinPerLike = data->coinPerLike;
    handle->LevelData = levelData;
    handle->LevelMission = levelMission;
    if (tiers.missionTier1) handle->MissionTier1 = *tiers.missionTier1;
    if (tiers.missionTier2) handle->MissionTier2 = *tiers.missionTier2;
    handle->MissionTier3 = tiers.missionTier3;
    if (auto k = Engine::EnumParse<EMission>(handle->MissionTier1.key)) handle->EMissionTier1 = *k;
    if (auto k = Engine::EnumParse<EMission>(handle->MissionTier2.key)) handle->EMissionTier2 = *k;

    // The booster service comes with the map's scene and carries the choice made there into the level; it
    // is kept across the load and destroyed on the way back to the map. Started without a map, one is made.
    // The bridge data (pictures and the booster table) go the same way.
    KeepAcrossTheLoad<BridgeDataHandle>(BridgePrefab);
    KeepAcrossTheLoad<BoosterController>(BoosterPrefab);

    // Under its own key: a level start registers it every time, and it still runs once per scene.
    Loader::OnLoaded onLoaded = [](Engine::Scene&, Engine::LoadSceneMode) {
        if (auto* p = FindService<PopupController>()) p->ResetPopup();
    };
    WorkInput input = TakeWorkInput(restaurant, levelData.level);
    loader->Load(
        GameplayScene, name, std::move(onLoaded),
        [handle, input = std::move(input)]() mutable { return DoWork(handle, std::move(input)); }, ResetPopupKey);
    if (popups) popups->LockScene(true);
    // The load activates in a later frame: the old level's controllers leave the table before the new
    // level's register.
    ServiceLocator::Instance().ClearCache();
    return handle;
}

LevelStarter::WorkInput LevelStarter::TakeWorkInput(ERestaurant restaurant, int level) {
    WorkInput input;
    if (auto* menu = FindService<MenuController>()) {
        if (const auto* data = menu->FindRestaurant(std::string(Engine::EnumName(restaurant)))) {
            input.foods = data->foodData;
            input.machines = data->machineData;
            input.products = data->productData;
        }
        input.customerOrderData = menu->foodByOrderData;
    }
    if (const RestaurantLevel* record = FindLevelRecord(restaurant, level)) input.loseStreak = record->loseStreak;
    input.maxMapLevel = UserDatabaseController::UserAssetMaxMapLevel();
    input.mapLevelUnlock = UserDatabaseController::UserAssetCurrentMapLevelUnlock();
    return input;
}

// The handle lives in the persistent scene and only the way back to the map destroys it, which cannot
// happen while the map is locked behind the loading screen.
std::function<void()> LevelStarter::DoWork(GameplayDataHandle* dataHandle, WorkInput input) {
    return dataHandle->Initialize(std::move(input.foods), std::move(input.machines), std::move(input.products),
                                  input.loseStreak, std::move(input.customerOrderData), input.maxMapLevel,
                                  input.mapLevelUnlock);
}
