#pragma once
// The popup before a level, in five layouts: a normal level, an extra shift of a finished level, a bonus
// level that is ready, a bonus level still waiting, and "find a job". Every layout binds its buttons to the
// given actions and makes exit the back-key action. What a layout does not set stays from the previous
// opening. The title and goal parameters come from SetMultiLanguageParam before Initialized.
#include <functional>
#include <string>
#include <vector>

#include "data/gamedata/ERestaurant.h"
#include "data/gamedata/EStateLevel.h"
#include "data/gamedata/StringIntSerialize.h"
#include "engine/base/Format.h"
#include "foundation/popup/PopupBase.h"

class BonusLevelHandle;
class LanguageTextManager;
namespace Panterra::Utility {
class BaseButton;
}

class PopupStartLevel : public PopupBase {
public:
    using Params = std::vector<Engine::FormatArg>;
    using ERestaurant = Panterra::GameData::ERestaurant;
    using EStateLevel = Panterra::GameData::EStateLevel;
    using Mission = Panterra::GameData::StringIntSerialize;
    enum class Layout { None, Normal, ExtraShift, BonusReady, BonusWaiting, FindAJob };

    // Set in the template; each may be absent. The start button runs actionStart and shows in the layouts
    // that start something; the exit button is the back key's too.
    Engine::Ref<LanguageTextManager> title, goalText;
    Engine::Ref<Panterra::Utility::BaseButton> buttonStart, buttonExit;
    ENGINE_FIELDS_BASE(PopupStartLevel, PopupBase, title, goalText, buttonStart, buttonExit)

    void Awake() override;

    // What the last opening gave it.
    Layout layout = Layout::None;
    Params titleParam, goalParam;
    int level = 0;
    std::string keyTitleText, keyGoal, keyLimit;
    ERestaurant currentRestaurantSelected = ERestaurant::DonutTruck;
    EStateLevel stateLevel = EStateLevel::Locked;
    int stateLevelContainTicket = -1;  // the ticket tier (3 to 5), -1 for none
    Mission missionTier1, missionTier2, missionTier3;
    Engine::Ref<BonusLevelHandle> bonusLevelHandle;
    Action actionUpgrade, actionStart, actionExit, actionFind;

    void SetMultiLanguageParam(Params titleParam, Params goalParam);

    // A normal level.
    virtual void Initialized(int level, const std::string& keyTitleText, const std::string& keyGoal,
                             ERestaurant currentRestaurantSelected, EStateLevel stateLevel, int stateLevelContainTicket,
                             const Mission& missionTier1, const Mission& missionTier2, const Mission& missionTier3,
                             Action actionUpgrade, Action actionStart, Action actionExit);
    // An extra shift of a finished level.
    virtual void Initialized(int level, const std::string& keyTitleText, const std::string& keyGoal,
                             ERestaurant currentRestaurantSelected, const Mission& missionTier1,
                             const Mission& missionTier2, const Mission& missionTier3, Action actionUpgrade,
                             Action actionStart, Action actionExit);
    // A bonus level that is ready.
    virtual void Initialized(const std::string& keyTitleText, const std::string& keyLimit,
                             ERestaurant currentRestaurantSelected, Action actionUpgrade, Action actionStart,
                             Action actionExit);
    // A bonus level still waiting; the popup follows the map's bonus button.
    virtual void Initialized(const std::string& keyTitleText, ERestaurant currentRestaurantSelected,
                             BonusLevelHandle* bonusLevelHandle, Action actionUpgrade, Action actionStart,
                             Action actionExit);
    // Find a job.
    virtual void Initialized(int level, const std::string& keyTitleText, const std::string& keyGoal, Action actionFind,
                             Action actionExit);

    // Reads the restaurant's foods and machines again (after an upgrade elsewhere); the upgrade advice that
    // uses them comes with the free-booster offer.
    virtual void GetItemData();
    int itemDataReads = 0;

private:
    // Keeps exit as the exit button's and the back key's action, then shows the layout's texts and buttons.
    void BindExit(Action exit);
};
