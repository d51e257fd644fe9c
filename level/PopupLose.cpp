/*
 * Shows the result of a lost level and leads on to a replay, the map or the upgrade board.
 * Initialized stores the result and the actions, binds the buttons, and then lays out the result,
 * the upgrade hint and the upgrade button; it has to run before the popup's Show override, which
 * picks the mascot's mood from subMissionFail. The level buttons share one routine that credits
 * coins, shows an ad, runs the action and hides, in that order. Upgrade goes its own way:
 * OnUpgradeBtn credits the coins, and OpenUpgrade gathers the lists and awaits the board.
 */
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
#include "level/UpgradeAdvice.h"
#include "map/PopupStartLevel.h"
#include "map/RealMenuController.h"
#include "shop/AppLovinManager.h"

using Panterra::UserData::UserDatabaseController;
namespace GD = Panterra::GameData;

namespace {

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// Two conditions have to hold: IsShowAds agrees for the current country and this level, and an ad
// manager is registered. Otherwise the caller simply goes on.
void InterstitialIfAllowed(int level) {
    if (!UserDatabaseController::IsShowAds(UserDatabaseController::UserAssetCurrentCountry(), level)) return;
    if (auto* ads = FindService<Panterra::Shop::AppLovinManager>()) ads->ShowInterstitial();
}

// The carried coins (and any diamonds an uncredited win left) into the wallet, in one save with the carry
// cleared.
void CreditCarriedCoins() { UserDatabaseController::CreditCarriedReward(); }

// The current restaurant's game data, or null.
const GD::RestaurantData* CurrentRestaurantData() {
    return UpgradeAdvice::Restaurant(UserDatabaseController::UserAssetCurrentRestaurant());
}

bool InNewYork() { return UserDatabaseController::UserAssetCurrentCountry() == "NewYork"; }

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
    // The action is named by a member pointer and read at the press, so the button runs what the
    // popup holds then. It is copied to a local before the call, because the action may destroy
    // the popup that owns it.
    auto run = [self](bool ad, bool credit, const Action PopupLose::*action) {
        if (!self) return;
        if (credit) CreditCarriedCoins();
        if (ad) InterstitialIfAllowed(self->level);
        const Action act = (*self).*action;
        if (act) act();
        // The action may have ended the level and destroyed this popup with it.
        if (self && !self->IsDestroyed()) self->Hide({});
    };
    // The flags are ad, then credit. Replay does both, exit shows the ad without crediting, and
    // Back to map does neither.
    if (buttonReplay) buttonReplay->taskRelease = [run] { run(true, true, &PopupLose::actionReplay); };
    if (buttonBackToMap) buttonBackToMap->taskRelease = [run] { run(false, false, &PopupLose::actionBackToMap); };
    if (buttonExit) buttonExit->taskRelease = [run] { run(true, false, &PopupLose::actionExit); };
    if (buttonUpgrade)
        buttonUpgrade->taskRelease = [self] {
            if (self) self->OnUpgradeBtn();
        };
    // The back key goes through the exit button when there is one, so both take the same path; a
    // template without that button gets the same steps directly.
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
    // Without a failed sub-mission the icon is left alone. Otherwise its parent object is switched
    // on too, as the icon cannot be seen under an inactive parent.
    auto failedIcon = [&iconSub](Engine::Image* image) {
        if (!image || iconSub.empty()) return;
        image->sprite = iconSub;
        if (Engine::Transform* parent = image->transform().parent()) parent->gameObject().SetActive(true);
    };
    if (isBonus) {
        failedIcon(subMissionFailIconBonus.Get());
        if (missionIconBonus) missionIconBonus->sprite = iconMain;
        SetText(coinBonus, fmt::format("{0}", reached));
        // The bonus level shows just the amount reached, so the progress bar and the "reached /
        // required" text below are skipped.
        return;
    }
    if (missionCompletedBG) {
        Engine::Vector3& fill = missionCompletedBG->transform().localPosition;
        // A requirement of 0 or less counts as fulfilled, which also avoids a division by zero.
        const float ratio = required > 0 ? static_cast<float>(reached) / static_cast<float>(required) : 1.0f;
        if (ratio >= 1) {
            fill = {0, 0, 0};
        } else {
            const float w = missionRequiresBG ? missionRequiresBG->size().x : 0;
            // The fill keeps its size and is slid left by the missing part: 3 of 4 on a bar 400
            // wide gives 0.75 * 400 - 400 = -100, and nothing reached gives -400. Without the back
            // image the width is 0 and the fill stays at x 0.
            fill.x = ratio * w - w;
        }
    }
    failedIcon(subMissionFailIcon.Get());
    SetText(progress, fmt::format("{0} / {1}", reached, required));
    if (missionIcon) missionIcon->sprite = iconMain;
}

void PopupLose::Show(IPopupOfController* iPopup, PopupController* popupController, Action callback) {
    PopupBase::Show(iPopup, popupController, std::move(callback));
    // A level lost by burning food has its own sad animation; other failures, and none, share the
    // plain one.
    if (mascotAnim) mascotAnim->PlayAnimationWithName(subMissionFail == "Burn" ? "sad2" : "sad", true);
}

void PopupLose::ShowHideUpgradeButton() {
    if (buttonUpgrade)
        buttonUpgrade->gameObject().SetActive(UserDatabaseController::UserAssetMaxMapLevel() >= 5 || !InNewYork());
}

std::vector<ItemRecommendPriority> PopupLose::CheckFoodUnlocked() {
    return UpgradeAdvice::FoodCandidates(CurrentRestaurantData());
}

std::vector<ItemRecommendPriority> PopupLose::CheckMachineUnlocked() {
    return UpgradeAdvice::MachineCandidates(CurrentRestaurantData());
}

const ItemRecommendPriority* PopupLose::FirstRecommendation(const std::vector<ItemRecommendPriority>& items) {
    return UpgradeAdvice::First(items);
}

void PopupLose::ShowRecommendUpgradeTooltip() {
    std::vector<ItemRecommendPriority> items = CheckFoodUnlocked();
    // Machines are added behind the foods, in keeping with the recommendation's order, which puts
    // foods first on a tie.
    for (auto& machine : CheckMachineUnlocked()) items.push_back(std::move(machine));
    const bool show = UpgradeAdvice::TooltipShows(items, UserDatabaseController::UserAssetCurrentRestaurant());
    if (toolTipGO) toolTipGO->SetActive(show);
}

std::vector<GD::FoodData> PopupLose::DoLoadFoodData() {
    // A restaurant without a food list gives an empty one, so the board can still be opened.
    return UpgradeAdvice::FoodList(CurrentRestaurantData()).value_or(std::vector<GD::FoodData>{});
}

std::vector<GD::MachineData> PopupLose::DoLoadMachineData() {
    return UpgradeAdvice::MachineList(CurrentRestaurantData()).value_or(std::vector<GD::MachineData>{});
}

void PopupLose::OnUpgradeBtn() {
    // Credited before the board opens, so the coins can be spent there. The carry is cleared in
    // the same save, so a later Replay does not pay them out again.
    CreditCarriedCoins();
    Engine::Ref<PopupLose> self(this);
    // Holds a reference instead of this, because the menu controller may run it after the popup is
    // gone; then nothing opens.
    auto opening = [self] {
        if (self) Engine::Run(self->OpenUpgrade(), self.Get());
    };
    // In a level no menu controller is registered: the opening runs here.
    if (RealMenuController* menu = FindService<RealMenuController>()) menu->CallbackToUpgrade(opening);
    else opening();
}

Engine::Task<> PopupLose::OpenUpgrade() {
    // The music changes before the wait for the lists, so the player hears the switch at once.
    if (auto* sound = FindService<VeloraModule::Sound::SoundManager>()) {
        sound->StopBgm(true);
        sound->PlayBackgroundMusic("BgmUpgrade", true, 1, 0, 0, 0, nullptr, nullptr);
    }
    // The lists are copied on the main thread; the workers only hand them back.
    auto foods = Engine::RunOnWorker([data = DoLoadFoodData()] { return data; });
    auto machines = Engine::RunOnWorker([data = DoLoadMachineData()] { return data; });
    // The two lists are joined, so the board is not opened with one of them still outstanding.
    auto both = Engine::WhenAll(std::move(foods), std::move(machines));
    auto [foodList, machineList] = co_await both;
    // Looked up after the wait, since the controller may have gone meanwhile. From here on no
    // member of this popup is read.
    auto* popups = FindService<PopupController>();
    if (!popups) co_return;
    const std::string name = UserDatabaseController::UserAssetCurrentRestaurant();
    // The board is chosen by enum value, so a restaurant name that does not parse ends here with a
    // log entry.
    const auto restaurant = Engine::EnumParse<GD::ERestaurant>(name);
    if (!restaurant) {
        Engine::LogError("lose popup: the current restaurant '" + name + "' has no upgrade board");
        co_return;
    }
    Engine::Ref<PopupController> popupsRef(popups);
    // Upgrades may have changed what the start-level popup lists, so it reloads its items if it is
    // open underneath. In a level there is no menu controller and this does nothing.
    auto close = [] {
        auto* menu = FindService<RealMenuController>();
        PopupStartLevel* start = menu ? menu->StartLevel.Get() : nullptr;
        if (start && start->gameObject().activeInHierarchy()) start->GetItemData();
    };
    // Holds the controller by reference, as the board may call this much later, when the
    // controller no longer exists.
    auto exit = [popupsRef] {
        if (popupsRef) popupsRef->ReleaseStack();
    };
    auto show = popups->ShowUpgrade(*restaurant, std::move(foodList), std::move(machineList), close, exit);
    co_await show;
}

ENGINE_COMPONENT(PopupLose)
