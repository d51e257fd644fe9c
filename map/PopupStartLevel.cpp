#include "map/PopupStartLevel.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"
#include "foundation/language/LanguageTextManager.h"
#include "map/BonusLevelHandle.h"

void PopupStartLevel::Awake() {
    if (!buttonStart) return;
    Engine::Ref<PopupStartLevel> self(this);
    // A layout that hides the button keeps the last start action; a hidden button starts nothing.
    buttonStart->taskRelease = [self] {
        if (self && !self->isHiding && self->actionStart && self->buttonStart &&
            self->buttonStart->gameObject().activeInHierarchy())
            self->actionStart();
    };
}

void PopupStartLevel::SetMultiLanguageParam(Params title, Params goal) {
    titleParam = std::move(title);
    goalParam = std::move(goal);
}

void PopupStartLevel::BindExit(Action exit) {
    actionExit = std::move(exit);
    PopupBase::BindExit(buttonExit, actionExit);
    const bool starts = layout == Layout::Normal || layout == Layout::ExtraShift || layout == Layout::BonusReady;
    if (buttonStart) buttonStart->gameObject().SetActive(starts);
    if (title && !keyTitleText.empty()) title->SetLanguageId(keyTitleText, titleParam);
    if (goalText && !keyGoal.empty()) goalText->SetLanguageId(keyGoal, goalParam);
}

void PopupStartLevel::Initialized(int level_, const std::string& title, const std::string& goal, ERestaurant restaurant,
                                  EStateLevel state, int containTicket, const Mission& tier1, const Mission& tier2,
                                  const Mission& tier3, Action upgrade, Action start, Action exit) {
    layout = Layout::Normal;
    level = level_;
    keyTitleText = title;
    keyGoal = goal;
    currentRestaurantSelected = restaurant;
    stateLevel = state;
    stateLevelContainTicket = containTicket;
    missionTier1 = tier1;
    missionTier2 = tier2;
    missionTier3 = tier3;
    actionUpgrade = std::move(upgrade);
    actionStart = std::move(start);
    BindExit(std::move(exit));
}

void PopupStartLevel::Initialized(int level_, const std::string& title, const std::string& goal, ERestaurant restaurant,
                                  const Mission& tier1, const Mission& tier2, const Mission& tier3, Action upgrade,
                                  Action start, Action exit) {
    layout = Layout::ExtraShift;
    level = level_;
    keyTitleText = title;
    keyGoal = goal;
    currentRestaurantSelected = restaurant;
    missionTier1 = tier1;
    missionTier2 = tier2;
    missionTier3 = tier3;
    actionUpgrade = std::move(upgrade);
    actionStart = std::move(start);
    BindExit(std::move(exit));
}

void PopupStartLevel::Initialized(const std::string& title, const std::string& limit, ERestaurant restaurant,
                                  Action upgrade, Action start, Action exit) {
    layout = Layout::BonusReady;
    keyTitleText = title;
    keyLimit = limit;
    currentRestaurantSelected = restaurant;
    actionUpgrade = std::move(upgrade);
    actionStart = std::move(start);
    BindExit(std::move(exit));
}

void PopupStartLevel::Initialized(const std::string& title, ERestaurant restaurant, BonusLevelHandle* handle,
                                  Action upgrade, Action start, Action exit) {
    layout = Layout::BonusWaiting;
    keyTitleText = title;
    currentRestaurantSelected = restaurant;
    bonusLevelHandle = handle;
    actionUpgrade = std::move(upgrade);
    actionStart = std::move(start);
    BindExit(std::move(exit));
}

void PopupStartLevel::Initialized(int level_, const std::string& title, const std::string& goal, Action find,
                                  Action exit) {
    layout = Layout::FindAJob;
    level = level_;
    keyTitleText = title;
    keyGoal = goal;
    actionFind = std::move(find);
    BindExit(std::move(exit));
}

void PopupStartLevel::GetItemData() { ++itemDataReads; }

ENGINE_COMPONENT(PopupStartLevel)
