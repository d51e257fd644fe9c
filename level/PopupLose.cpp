#include "level/PopupLose.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/MenuController.h"
#include "data/gamedata/ERestaurant.h"
#include "data/gamedata/RestaurantData.h"
#include "data/userdata/Country.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Enum.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/task/WhenAll.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "foundation/sound/SoundManager.h"
#include "map/PopupStartLevel.h"
#include "map/RealMenuController.h"
#include "shop/AppLovinManager.h"

using Panterra::UserData::UserDatabaseController;
namespace GD = Panterra::GameData;

namespace {

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void InterstitialIfAllowed(int level) {
    if (!UserDatabaseController::IsShowAds(UserDatabaseController::UserAssetCurrentCountry(), level)) return;
    if (auto* ads = FindService<Panterra::Shop::AppLovinManager>()) ads->ShowInterstitial();
}

// The carried coins (and any diamonds an uncredited win left) into the wallet, in one save with the carry
// cleared.
void CreditCarriedCoins() { UserDatabaseController::CreditCarriedReward(); }

// The current restaurant's game data, or null.
const GD::RestaurantData* CurrentRestaurantData() {
    const auto* menu = FindService<Panterra::Controller::MenuController>();
    if (!menu) return nullptr;
    const std::string name = UserDatabaseController::UserAssetCurrentRestaurant();
    for (const auto& r : menu->restaurantDatas)
        if (r.name == name) return &r;
    return nullptr;
}

bool InNewYork() { return UserDatabaseController::UserAssetCurrentCountry() == "NewYork"; }

// The stored level of an upgrade entry; 0 when there is none.
int StoredLevel(const std::vector<GD::StringIntSerialize>& entries, const std::string& type) {
    for (const auto& e : entries)
        if (e.key == type) return e.value;
    return 0;
}
}  // namespace

Panterra::Utility::BaseButton* PopupLose::ButtonBackToMap() const { return buttonBackToMap.Get(); }

void PopupLose::Initialized(int level, const std::string& title, int currentMissionCompleted, int missionRequires,
                            const std::string& icon, const std::string& subMissionFail,
                            const std::string& iconSubmission, Action actionReplay, Action actionBackToMap,
                            Action actionExit) {
    this->level = level;
    titleText = title;
    this->currentMissionCompleted = currentMissionCompleted;
    this->missionRequires = missionRequires;
    this->icon = icon;
    this->subMissionFail = subMissionFail;
    this->iconSubmission = iconSubmission;
    this->actionReplay = std::move(actionReplay);
    this->actionBackToMap = std::move(actionBackToMap);
    this->actionExit = std::move(actionExit);

    if (buttonReplay) buttonReplay->gameObject().SetActive(level != 0);
    SetText(this->title, title);
    Engine::Ref<PopupLose> self(this);
    auto run = [self](bool ad, bool credit, const Action PopupLose::*action) {
        if (!self) return;
        if (credit) CreditCarriedCoins();
        if (ad) InterstitialIfAllowed(self->level);
        const Action act = (*self).*action;
        if (act) act();
        // The action may have ended the level and destroyed this popup with it.
        if (self && !self->IsDestroyed()) self->Hide({});
    };
    if (buttonReplay) buttonReplay->taskRelease = [run] { run(true, true, &PopupLose::actionReplay); };
    if (buttonBackToMap) buttonBackToMap->taskRelease = [run] { run(false, false, &PopupLose::actionBackToMap); };
    if (buttonExit) buttonExit->taskRelease = [run] { run(true, false, &PopupLose::actionExit); };
    if (buttonUpgrade)
        buttonUpgrade->taskRelease = [self] {
            if (self) self->OnUpgradeBtn();
        };
    exitAction = [self, run] {
        if (self && self->buttonExit) self->buttonExit->ButtonCall();
        else run(true, false, &PopupLose::actionExit);
    };

    Show(level, currentMissionCompleted, iconSubmission, missionRequires, icon);
    ShowRecommendUpgradeTooltip();
    ShowHideUpgradeButton();
}

void PopupLose::Show(int level, int reached, const std::string& iconSub, int required, const std::string& iconMain) {
    const bool isBonus = level == 0;
    if (bonus) bonus->SetActive(isBonus);
    if (normal) normal->SetActive(!isBonus);
    auto failedIcon = [&iconSub](Engine::Image* image) {
        if (!image || iconSub.empty()) return;
        image->sprite = iconSub;
        if (Engine::Transform* parent = image->transform().parent()) parent->gameObject().SetActive(true);
    };
    if (isBonus) {
        failedIcon(subMissionFailIconBonus.Get());
        if (missionIconBonus) missionIconBonus->sprite = iconMain;
        SetText(coinBonus, fmt::format("{0}", reached));
        return;
    }
    if (missionCompletedBG) {
        Engine::Vector3& fill = missionCompletedBG->transform().localPosition;
        const float ratio = required > 0 ? static_cast<float>(reached) / static_cast<float>(required) : 1.0f;
        if (ratio >= 1) {
            fill = {0, 0, 0};
        } else {
            const float w = missionRequiresBG ? missionRequiresBG->size().x : 0;
            fill.x = ratio * w - w;
        }
    }
    failedIcon(subMissionFailIcon.Get());
    SetText(progress, fmt::format("{0} / {1}", reached, required));
    if (missionIcon) missionIcon->sprite = iconMain;
}

void PopupLose::Show(IPopupOfController* iPopup, PopupController* popupController, Action callback) {
    PopupBase::Show(iPopup, popupController, std::move(callback));
    if (mascotAnim) mascotAnim->PlayAnimationWithName(subMissionFail == "Burn" ? "sad2" : "sad", true);
}

void PopupLose::ShowHideUpgradeButton() {
    if (buttonUpgrade)
        buttonUpgrade->gameObject().SetActive(UserDatabaseController::UserAssetMaxMapLevel() >= 5 || !InNewYork());
}

std::vector<ItemRecommendPriority> PopupLose::CheckFoodUnlocked() {
    std::vector<ItemRecommendPriority> out;
    const GD::RestaurantData* restaurant = CurrentRestaurantData();
    if (!restaurant) return out;
    const int limit = UserDatabaseController::GetMaxMapLevel();
    for (const auto& food : restaurant->foodData) {
        if (food.levelUnlock > limit) continue;
        if (!UserDatabaseController::UserAssetHasFood(food.type))
            UserDatabaseController::SetUserAssetFood(food.type, 1);
        const int L = StoredLevel(UserDatabaseController::UserAssetFoods(), food.type);
        const auto steps = static_cast<int>(food.upgrade.size());
        if (L < 1 || L >= steps) continue;  // at the last step, or a level the data cannot place
        const auto& next = food.upgrade[static_cast<std::size_t>(L)];
        const auto& current = food.upgrade[static_cast<std::size_t>(L - 1)];
        out.push_back({food.name, L, next.price, current.recommendPriority, current.recommendLevel});
    }
    return out;
}

std::vector<ItemRecommendPriority> PopupLose::CheckMachineUnlocked() {
    std::vector<ItemRecommendPriority> out;
    const GD::RestaurantData* restaurant = CurrentRestaurantData();
    if (!restaurant) return out;
    const int limit = UserDatabaseController::GetMaxMapLevel();
    for (const auto& machine : restaurant->machineData) {
        if (machine.levelUnlock > limit) continue;
        if (!UserDatabaseController::UserAssetHasMachine(machine.type))
            UserDatabaseController::SetUserAssetMachine(machine.type, 1);
        const int L = StoredLevel(UserDatabaseController::UserAssetMachines(), machine.type);
        const auto steps = static_cast<int>(machine.upgrade.size());
        if (L < 1 || L >= steps) continue;
        const auto& next = machine.upgrade[static_cast<std::size_t>(L)];
        const auto& current = machine.upgrade[static_cast<std::size_t>(L - 1)];
        out.push_back({machine.name, L, next.price, current.recommendPriority, current.levelRecommend});
    }
    return out;
}

const ItemRecommendPriority* PopupLose::FirstRecommendation(const std::vector<ItemRecommendPriority>& items) {
    std::vector<const ItemRecommendPriority*> ranked;
    for (const auto& item : items)
        if (item.priceUpgrade != 0) ranked.push_back(&item);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](auto* a, auto* b) { return a->recommendPriority < b->recommendPriority; });
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](auto* a, auto* b) { return a->recommendLevel < b->recommendLevel; });
    return ranked.empty() ? nullptr : ranked.front();
}

void PopupLose::ShowRecommendUpgradeTooltip() {
    std::vector<ItemRecommendPriority> items = CheckFoodUnlocked();
    for (auto& machine : CheckMachineUnlocked()) items.push_back(std::move(machine));
    const ItemRecommendPriority* first = FirstRecommendation(items);
    bool show = first && UserDatabaseController::UserAssetSecondaryCurrency() >= first->priceUpgrade;
    if (show) {
        const std::string name = UserDatabaseController::UserAssetCurrentRestaurant();
        const auto& saved = UserDatabaseController::UserCountryRestaurantData();
        show = std::any_of(saved.begin(), saved.end(),
                           [&name](const Restaurant& r) { return r.name == name && !r.levels.empty(); });
    }
    if (show && InNewYork()) show = UserDatabaseController::UserAssetMaxMapLevel() >= 5;
    if (toolTipGO) toolTipGO->SetActive(show);
}

std::vector<GD::FoodData> PopupLose::DoLoadFoodData() {
    const GD::RestaurantData* restaurant = CurrentRestaurantData();
    return restaurant ? restaurant->foodData : std::vector<GD::FoodData>{};
}

std::vector<GD::MachineData> PopupLose::DoLoadMachineData() {
    const GD::RestaurantData* restaurant = CurrentRestaurantData();
    return restaurant ? restaurant->machineData : std::vector<GD::MachineData>{};
}

void PopupLose::OnUpgradeBtn() {
    CreditCarriedCoins();
    Engine::Ref<PopupLose> self(this);
    auto opening = [self] {
        if (self) Engine::Run(self->OpenUpgrade(), self.Get());
    };
    // In a level no menu controller is registered: the opening runs here.
    if (RealMenuController* menu = FindService<RealMenuController>()) menu->CallbackToUpgrade(opening);
    else opening();
}

Engine::Task<> PopupLose::OpenUpgrade() {
    if (auto* sound = FindService<VeloraModule::Sound::SoundManager>()) {
        sound->StopBgm(true);
        sound->PlayBackgroundMusic("BgmUpgrade", true, 1, 0, 0, 0, nullptr, nullptr);
    }
    // The lists are copied on the main thread; the workers only hand them back.
    auto foods = Engine::RunOnWorker([data = DoLoadFoodData()] { return data; });
    auto machines = Engine::RunOnWorker([data = DoLoadMachineData()] { return data; });
    auto both = Engine::WhenAll(std::move(foods), std::move(machines));
    auto [foodList, machineList] = co_await both;
    auto* popups = FindService<PopupController>();
    if (!popups) co_return;
    const std::string name = UserDatabaseController::UserAssetCurrentRestaurant();
    const auto restaurant = Engine::EnumParse<GD::ERestaurant>(name);
    if (!restaurant) {
        Engine::LogError("lose popup: the current restaurant '" + name + "' has no upgrade board");
        co_return;
    }
    Engine::Ref<PopupController> popupsRef(popups);
    auto close = [] {
        auto* menu = FindService<RealMenuController>();
        PopupStartLevel* start = menu ? menu->StartLevel.Get() : nullptr;
        if (start && start->gameObject().activeInHierarchy()) start->GetItemData();
    };
    auto exit = [popupsRef] {
        if (popupsRef) popupsRef->ReleaseStack();
    };
    auto show = popups->ShowUpgrade(*restaurant, std::move(foodList), std::move(machineList), close, exit);
    co_await show;
}

ENGINE_COMPONENT(PopupLose)
