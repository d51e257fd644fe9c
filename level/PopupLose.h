#pragma once
// How far a lost level got, the failed sub-mission and the ways on: Replay (hidden on the bonus level,
// level 0), Back to map and exit (also the back key), each running its action before the popup hides.
// Replay and Upgrade first move the level's carried coins into the wallet; Replay and exit show an
// interstitial when the pacing allows. The upgrade hint points at the affordable food or machine upgrade
// that the recommendation ranks first.
#include <functional>
#include <string>
#include <vector>

#include "data/gamedata/FoodData.h"
#include "data/gamedata/ItemRecommendPriority.h"
#include "data/gamedata/MachineData.h"
#include "engine/task/Task.h"
#include "foundation/popup/PopupBase.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Engine
namespace Panterra::Utility {
class BaseButton;
}
class AnimationGraphicController;

class PopupLose : public PopupBase {
public:
    Engine::Ref<Engine::GameObject> normal;  // the layout of an ordinary level
    Engine::Ref<Engine::GameObject> bonus;   // the layout of the bonus level
    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> progress;
    Engine::Ref<Engine::Text> coinBonus;
    Engine::Ref<Engine::Image> missionIcon, subMissionFailIcon, missionIconBonus, subMissionFailIconBonus;
    Engine::Ref<Panterra::Utility::BaseButton> buttonReplay, buttonBackToMap, buttonExit, buttonUpgrade;
    Engine::Ref<Engine::RectTransform> missionRequiresBG;   // the bar's back; its width is the bar's length
    Engine::Ref<Engine::RectTransform> missionCompletedBG;  // the fill
    Engine::Ref<AnimationGraphicController> mascotAnim;
    Engine::Ref<Engine::GameObject> toolTipGO;  // the upgrade hint
    ENGINE_FIELDS_BASE(PopupLose, PopupBase, normal, bonus, title, progress, coinBonus, missionIcon, subMissionFailIcon,
                       missionIconBonus, subMissionFailIconBonus, buttonReplay, buttonBackToMap, buttonExit,
                       buttonUpgrade, missionRequiresBG, missionCompletedBG, mascotAnim, toolTipGO)

    std::string subMissionFail;  // the failed sub-mission's EMission name, or ""

    // What the last initialisation gave it.
    int level{};
    std::string titleText{};
    int currentMissionCompleted{};
    int missionRequires{};
    std::string icon{};
    std::string iconSubmission{};
    Action actionReplay{};
    Action actionBackToMap{};
    Action actionExit{};

    Panterra::Utility::BaseButton* ButtonBackToMap() const;

    virtual void Initialized(int level, const std::string& title, int currentMissionCompleted, int missionRequires,
                             const std::string& icon, const std::string& subMissionFail,
                             const std::string& iconSubmission, Action actionReplay, Action actionBackToMap,
                             Action actionExit);
    void Show(IPopupOfController* iPopup, PopupController* popupController, Action callback) override;
    using PopupBase::Show;
    // The layout of the level's result.
    void Show(int level, int currentMissionCompleted, const std::string& iconSubmission, int missionRequires,
              const std::string& icon);
    void ShowRecommendUpgradeTooltip();
    // Shown from the fifth map level in NewYork, always elsewhere.
    void ShowHideUpgradeButton();
    // The next upgrade of every food (then machine) of the current restaurant reached on the map; a food the
    // player has no entry for is added at level 1 (not saved). Entries whose steps the data lack are skipped.
    std::vector<ItemRecommendPriority> CheckFoodUnlocked();
    std::vector<ItemRecommendPriority> CheckMachineUnlocked();
    // The first upgrade to advise: price 0 dropped, ranked by recommendLevel, then recommendPriority, then
    // foods before machines in table order; none when nothing can be upgraded.
    static const ItemRecommendPriority* FirstRecommendation(const std::vector<ItemRecommendPriority>& items);
    // Moves the carried coins into the wallet and opens the restaurant's upgrade board.
    void OnUpgradeBtn();
    // The current restaurant's foods or machines (copies of the menu data), for a worker.
    static std::vector<Panterra::GameData::FoodData> DoLoadFoodData();
    static std::vector<Panterra::GameData::MachineData> DoLoadMachineData();

private:
    Engine::Task<> OpenUpgrade();
};
