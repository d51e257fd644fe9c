#pragma once
// The level kit's world with a bare "menu": a RealMenuController registered, New York's shipped
// restaurants loaded and the player on the road at `road` (unlocked) and `highest` (reached) with no
// food or machine owned yet. Board(r) opens a restaurant's upgrade board as the upgrade button does;
// Item(name) is its child of that name.
#include <gtest/gtest.h>

#include <string>

#include "app/PopupConfirmUpgrade.h"
#include "app/PopupNotEnoughCoin.h"
#include "app/PopupUpgrade.h"
#include "app/PopupUpgradeLock.h"
#include "app/PopupUpgradeMax.h"
#include "app/RestaurantUpgradeController.h"
#include "app/UpgradeItemBase.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/core/Find.h"
#include "map/RealMenuController.h"
#include "platform/backend/Analytics.h"
#include "shop/PopupDiamondIBShop.h"
#include "tests/level/kit/LevelKit.h"

namespace UpgradeTesting {

using GD = Panterra::GameData::ERestaurant;
using Panterra::UserData::UserDatabaseController;
namespace GameData = Panterra::GameData;

class UpgradeWorld : public ::testing::Test {
protected:
    explicit UpgradeWorld(int road = 8, int highest = 8) {
        kit.menu->restaurantDatas = Panterra::Controller::MenuController::ReadShippedRestaurants("NewYork");
        LevelKit::LevelRig::PlaceInNewYork(highest, road);
        UserDatabaseController::UserAssetFoods().clear();
        UserDatabaseController::UserAssetMachines().clear();
        UserDatabaseController::SetUserAssetCurrentMapLevel(highest);
        menu = Engine::GameObject::Create("Menu")->AddComponent<RealMenuController>();
        kit.world.Step();
    }

    // Opens the board of `r` with the lists of its game data; the board, or nullptr when it did not show.
    PopupUpgrade* Board(GD r = GD::DonutTruck) {
        const auto* data = kit.menu->FindRestaurant(std::string(Engine::EnumName(r)));
        EXPECT_NE(data, nullptr);
        if (!data) return nullptr;
        auto* popups = kit.Popups();
        Engine::Ref<PopupController> ref(popups);
        Engine::Run(popups->ShowUpgrade(r, data->foodData, data->machineData, {},
                                        [ref] {
                                            if (ref) ref->ReleaseStack();
                                        }),
                    popups);
        kit.world.Steps(4);
        PopupUpgrade* board = menu->Upgrade.Get();
        EXPECT_TRUE(board && board->gameObject().activeSelf());
        return board;
    }
    UpgradeItemBase* Item(const std::string& name) {
        PopupUpgrade* board = menu->Upgrade.Get();
        if (!board || !board->CurrentRestaurantObject) return nullptr;
        auto* child = board->CurrentRestaurantObject->transform().Find(name);
        return child ? child->gameObject().GetComponent<UpgradeItemBase>() : nullptr;
    }
    static void Coins(std::int64_t value) {
        UserDatabaseController::UpdateUserAssetSecondaryCurrency(value -
                                                                 UserDatabaseController::UserAssetSecondaryCurrency());
    }
    static void Diamonds(std::int64_t value) {
        UserDatabaseController::UpdateUserAssetPrimaryCurrency(value -
                                                               UserDatabaseController::UserAssetPrimaryCurrency());
    }
    static int Level(const std::string& type, bool food = true) {
        for (const auto& e :
             food ? UserDatabaseController::UserAssetFoods() : UserDatabaseController::UserAssetMachines())
            if (e.key == type) return e.value;
        return 0;
    }
    // "name(p=v, ...)" of the spend events since the last call.
    static std::vector<std::string> Spends() {
        std::vector<std::string> out;
        for (auto& e : Platform::Backend::Analytics::RecentEvents()) {
            if (e.name != "panterra_coin_spend" && e.name != "panterra_gem_spend") continue;
            std::string s = e.name + "(";
            for (std::size_t i = 0; i < e.parameters.size(); ++i) {
                s += i ? ", " : "";
                s += e.parameters[i].name + "=";
                std::visit(
                    [&s](auto& x) {
                        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>) s += x;
                        else s += std::to_string(x);
                    },
                    e.parameters[i].value);
            }
            out.push_back(s + ")");
        }
        Platform::Backend::Analytics::ClearRecent();
        return out;
    }
    // The player as the store holds it now.
    static Panterra::UserData::MainPlayerData Stored() {
        auto* save = FindService<UserDataController>();
        return save->GetUserLocal(Panterra::UserData::MainPlayerData::currentPlayer->ID());
    }
    template <class P>
    static bool Showing(const Engine::Ref<P>& slot) {
        return slot && slot->gameObject().activeSelf() && !slot->isHiding;
    }

    LevelKit::LevelRig kit;
    RealMenuController* menu = nullptr;
};

}  // namespace UpgradeTesting
