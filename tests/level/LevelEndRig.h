#pragma once
// A kit level played to its end: the kit's rig, the level's controller, and the popups and records the end
// of a level writes, at hand for the level-end and offer tests.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <variant>

#include "data/userdata/Country.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"
#include "foundation/popup/PopupController.h"
#include "foundation/timer/Timer.h"
#include "kitchen/tray/TrayCook.h"
#include "level/BoosterController.h"
#include "level/GameplayController.h"
#include "level/PopupConfirmBuyBooster.h"
#include "level/PopupConfirmBuySupportBooster.h"
#include "level/PopupLose.h"
#include "level/PopupOutOfGoal.h"
#include "level/PopupWin.h"
#include "platform/backend/Analytics.h"
#include "platform/backend/RemoteConfig.h"
#include "shop/PopupDiamondIBShop.h"
#include "tests/level/kit/LevelKit.h"

namespace LevelEnd {

using namespace LevelKit;
using Panterra::Controller::EGameplayState;
using Panterra::UserData::UserDatabaseController;
using EMission = GD::EMission;

struct EndRig {
    LevelRig kit;
    GameplayController* level = nullptr;

    // The restaurant's saved record, as the road map leaves it once the restaurant is open: the results
    // of its levels are written to it by its id.
    EndRig() {
        auto& restaurants = UserDatabaseController::UserCountryRestaurantData();
        Restaurant r(kRestaurant);
        r.id = static_cast<int>(GD::ERestaurant::BurgerTruck);
        restaurants.push_back(r);
    }

    // The kit restaurant's level of that number, to change before it starts.
    GD::LevelData& LevelData(int n) {
        auto& r = kit.menu->restaurantDatas.front();
        if (n == kBonus) return r.bonusLevel;
        for (auto& l : r.levels)
            if (l.level == n) return l;
        throw std::invalid_argument("no level " + std::to_string(n));
    }

    // Starts the level and steps until it runs.
    bool Play(int n) {
        if (!kit.Start(n)) return false;
        return Running();
    }
    // After a replay: steps until the new level runs.
    bool Running() {
        if (!kit.RunUntilPlaying()) return false;
        level = LevelRig::Level();
        kit.world.Step();
        return level != nullptr;
    }

    static PopupController& Popups() { return *LevelRig::Popups(); }
    static BoosterController* Boosters() { return LevelRig::Resolve<BoosterController>(); }

    static const RestaurantLevel* Record(int n) {
        for (auto& r : UserDatabaseController::UserCountryRestaurantData())
            if (r.id == static_cast<int>(GD::ERestaurant::BurgerTruck))
                for (auto& l : r.levels)
                    if (l.id == n) return &l;
        return nullptr;
    }
    static int Stock(const std::string& booster) { return UserDatabaseController::UserAssetBoosterValue(booster); }
    static void SetStock(const std::string& booster, int value) {
        UserDatabaseController::SetUserAssetBooster(booster, value - Stock(booster));
    }
    static void SetDiamonds(std::int64_t value) {
        UserDatabaseController::UpdateUserAssetPrimaryCurrency(value -
                                                               UserDatabaseController::UserAssetPrimaryCurrency());
    }
    static void SetRemote(const std::string& key, const std::string& value) {
        Platform::Backend::RemoteConfig::DefaultInstance().SetDefaultsAsync({{key, value}});
    }

    // The last diamond spend logged, as "place:amount"; "" for none.
    static std::string LastSpend() {
        std::string found;
        for (const auto& e : Platform::Backend::Analytics::RecentEvents()) {
            if (e.name != "panterra_gem_spend") continue;
            const auto* where = e.Find("where");
            const auto* amount = e.Find("diamond");
            if (!where || !amount) continue;
            found = std::get<std::string>(*where) + ":" +
                    std::visit(
                        [](const auto& v) {
                            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) return v;
                            else return std::to_string(static_cast<long long>(v));
                        },
                        *amount);
        }
        return found;
    }

    // A popup that a show keeps live and active.
    template <class P>
    static bool Showing(const Engine::Ref<P>& popup) {
        return popup.IsLive() && popup->gameObject().activeSelf();
    }
    // Presses a popup's button as a tap does, then lets its hide run out.
    void Press(const Engine::Ref<Panterra::Utility::BaseButton>& button) {
        ASSERT_TRUE(button.IsLive());
        button->ButtonCall();
        kit.world.RunFor(0.5f);
    }
    // The back key on the top popup once it has finished showing.
    void BackKey() {
        kit.world.RunFor(0.5f);
        Popups().CloseLatestPopup();
        kit.world.RunFor(0.5f);
    }
};

}  // namespace LevelEnd
