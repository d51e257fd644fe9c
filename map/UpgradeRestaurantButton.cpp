#include "map/UpgradeRestaurantButton.h"

#include "data/MenuController.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "foundation/sound/SoundManager.h"
#include "map/PopupStartLevel.h"
#include "map/RealMenuController.h"

using Panterra::Controller::MenuController;

namespace {
const Panterra::GameData::RestaurantData* DataOf(const MenuController* menu, Panterra::GameData::ERestaurant r) {
    return menu ? menu->FindRestaurant(std::string(Engine::EnumName(r))) : nullptr;
}
}  // namespace

std::optional<std::vector<Panterra::GameData::FoodData>> UpgradeRestaurantButton::DoLoadFoodData(
    const MenuController* menuController) const {
    if (const auto* data = DataOf(menuController, restaurant)) return data->foodData;
    return std::nullopt;
}

std::optional<std::vector<Panterra::GameData::MachineData>> UpgradeRestaurantButton::DoLoadMachineData(
    const MenuController* menuController) const {
    if (const auto* data = DataOf(menuController, restaurant)) return data->machineData;
    return std::nullopt;
}

void UpgradeRestaurantButton::TaskOnRelease() {
    auto* popups = FindService<PopupController>();
    auto* menu = FindService<MenuController>();
    auto* realMenu = FindService<RealMenuController>();
    if (!popups) {
        Engine::LogError("UpgradeRestaurantButton: no popup controller for the upgrade board");
        return;
    }
    auto foods = DoLoadFoodData(menu);
    auto machines = DoLoadMachineData(menu);
    if (!foods || !machines) {
        Engine::LogError(std::string("UpgradeRestaurantButton: the country's data lack ") +
                         std::string(Engine::EnumName(restaurant)));
        return;
    }
    if (auto* sound = FindService<VeloraModule::Sound::SoundManager>()) {
        sound->StopBgm(false);
        sound->PlayBackgroundMusic("BgmUpgrade", 1.0f, 0.0f, true, 3.0f, 3.0f, {}, {});
    }
    Engine::Ref<RealMenuController> menuRef(realMenu);
    Engine::Ref<PopupController> popupRef(popups);
    auto close = [menuRef] {
        if (menuRef.IsLive() && menuRef->StartLevel.IsLive() && menuRef->StartLevel->gameObject().activeSelf())
            menuRef->StartLevel->GetItemData();
    };
    auto exit = [popupRef] {
        if (popupRef.IsLive()) popupRef->ReleaseStack();
    };
    Engine::Run(popups->ShowUpgrade(restaurant, std::move(*foods), std::move(*machines), close, exit), popups);
}

ENGINE_COMPONENT(UpgradeRestaurantButton)
