#pragma once
// One numbered level button of the road map. Initialized sets its look from the saved progress (hidden
// beyond the revealed end, locked beyond the playable limit, the level to play with the marker, stars,
// a ticket still to win, the extra-shift mark); a tap opens the start-level popup in the layout the level's
// record calls for, and the popup's start starts the level through the level starter.
#include <functional>
#include <optional>

#include "data/gamedata/ERestaurant.h"
#include "data/gamedata/LevelData.h"
#include "data/userdata/Country.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/button/BaseButton.h"
#include "level/LevelStarter.h"

class ParticlePlay;
class RealMenuController;
class LevelButtonContainer;
class PopupController;
namespace Panterra::Controller {
class MenuController;
}

class MapLevelHandle : public Panterra::Utility::BaseButton {
public:
    static constexpr const char* TitleKey = "start_level_title_text";
    static constexpr const char* GoalKey = "start_level_goals_text";

    Engine::Ref<Engine::RectTransform> root;  // the visible button; other parts scroll to it
    int level = 0;
    Panterra::GameData::ERestaurant restaurant = Panterra::GameData::ERestaurant::DonutTruck;
    Engine::Ref<Engine::Image> imgLevelLock;
    Engine::Ref<ParticlePlay> fxUnlock;
    std::vector<Engine::Ref<Engine::Image>> listImgLevel;  // the three stars, in order
    Engine::Ref<Engine::GameObject> imgTicket;
    Engine::Ref<Engine::Image> imgLevelExtraShift;
    ENGINE_FIELDS_BASE(MapLevelHandle, BaseButton, root, level, restaurant, imgLevelLock, fxUnlock, listImgLevel,
                       imgTicket, imgLevelExtraShift)

    Engine::Ref<RealMenuController> _realMenuController;
    Engine::Ref<Panterra::Controller::MenuController> _menuController;
    bool _isLock = false;  // beyond the playable limit; only Initialized sets it, and never clears it

    const std::optional<Panterra::GameData::LevelData>& LevelData() const { return _levelData; }
    void LevelData(std::optional<Panterra::GameData::LevelData> value) { _levelData = std::move(value); }
    const std::optional<RestaurantLevel>& UserLevelData() const { return userLevelData; }
    void UserLevelData(std::optional<RestaurantLevel> value) { userLevelData = std::move(value); }
    // True once Initialized has resolved the two controllers (the menu waits for it before a tap by code).
    bool IsResolved() const { return isResolved_; }
    void IsResolved(bool value) { isResolved_ = value; }

    // The look from the saved progress; also repairs the legacy "Cafe"/"CoffeTruck" restaurant entries of
    // the game data and the player's records.
    void Initialized();
    void SetButtonLock(bool isShow);
    void SetButtonUnlock(bool isShow);
    // The ticket icon; raised (0, 80, 0) when lvlHasTicket is 3, else at (0, 65, 0).
    void SetTicket(bool isShow, int lvlHasTicket);
    // Shows the first `index` stars; hides none.
    void SetButtonByLevel(int index);
    void SetExtraShift(bool isShow);

    void TaskOnRelease() override;
    // Taps the road's upgrade button of this restaurant, when there is one.
    void ShowUpgrade();
    // Scrolls to the level "find a job" leads to, then closes the popup.
    void FindAJob();
    // The popup's start: the popup stack released and the popup destroyed, the road's position saved, then
    // the level started by the level starter with this button's restaurant and level data. levelData is
    // not used.
    void DoStartLevel(PopupController* popupController, RealMenuController* realMenuController,
                      const Panterra::GameData::LevelData& levelData,
                      const Panterra::GameData::LevelMission& levelMission,
                      const std::optional<Panterra::GameData::StringIntSerialize>& missionTier1,
                      const std::optional<Panterra::GameData::StringIntSerialize>& missionTier2,
                      const std::optional<Panterra::GameData::StringIntSerialize>& missionTier3);
    // On the loader's worker: fills the handle for this button's restaurant and level.
    std::function<void()> DoWork(Panterra::GameData::GameplayDataHandle* dataHandle);

private:
    LevelButtonContainer* Container();
    std::optional<Panterra::GameData::LevelData> _levelData;
    std::optional<RestaurantLevel> userLevelData;
    bool isResolved_ = false;
};
