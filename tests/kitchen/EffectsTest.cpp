/*
 * Checks two visual effects in a running kitchen: the pop-in of machines and dispensers that are
 * new on the current level, and the smoke animation. The fixture lays out the game data, what the
 * player owns and the restaurant's unlock levels, which IsFirstUnlock needs to decide what is new.
 * The timed tests load a layout, run the first frame with Begin and then run the world to points
 * around each expected change, so they depend on that order and on the lengths of the effects.
 */
#include <algorithm>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "kitchen/FirstUnlockEffect.h"
#include "kitchen/machine/SmokeEffectController.h"
#include "tests/kitchen/KitchenWorld.h"

namespace KitchenTesting {
namespace {

namespace Core = Brasswick::Panterra::Core;

class EffectsTest : public KitchenWorld {
protected:
    void SetUp() override {
        // The bin and the donut get records and unlock levels like those of the plate and the
        // cheese, so when they are turned down it is for what they are and not for missing data.
        data->MachineData = {MachineRecord("BurgerPlate", {1}), MachineRecord("RecycleBin", {1})};
        data->FoodData = {FoodRecord("Cheese"), FoodRecord("Donut")};
        OwnMachine("BurgerPlate", 1);
        OwnMachine("RecycleBin", 1);
        OwnFood("Cheese", 1);
        OwnFood("Donut", 1);
        level->effectActiveItem = Engine::Prefab{"kitchen/UnlockEffect"};
        GD::RestaurantData truck;
        truck.type = "BurgerTruck";
        truck.machineData = {MachineRecord("BurgerPlate", {1}, 3, 5, 12), MachineRecord("RecycleBin", {1}, 0, 0, 12)};
        truck.foodData = {FoodRecord("Cheese", 12), FoodRecord("Donut", 12)};
        menu->restaurantDatas = {truck};
    }
    static void PlayLevel(int levelId) {
        auto& saved = UserDatabaseController::UserCountryRestaurantData();
        const int id = static_cast<int>(GD::ERestaurant::BurgerTruck);
        auto it = std::find_if(saved.begin(), saved.end(), [&](const Restaurant& r) { return r.id == id; });
        if (it == saved.end()) {
            saved.emplace_back("BurgerTruck");
            saved.back().id = id;
            // emplace_back can move the elements, and the old end() is no longer valid, so the
            // iterator is taken afresh.
            it = saved.end() - 1;
        }
        RestaurantLevel played;
        played.id = levelId;
        it->levels.push_back(played);
    }
};

TEST_F(EffectsTest, WhatPopsInOnTheLevelAboutToBePlayedForTheFirstTime) {
    using Kind = Core::UnlockItemKind;
    EXPECT_TRUE(Core::IsFirstUnlock("BurgerPlate", Kind::Machine));
    EXPECT_TRUE(Core::IsFirstUnlock("Cheese", Kind::Food));
    EXPECT_FALSE(Core::IsFirstUnlock("RecycleBin", Kind::Machine));  // never for these
    EXPECT_FALSE(Core::IsFirstUnlock("Donut", Kind::Food));
    EXPECT_FALSE(Core::IsFirstUnlock("HotdogPlate", Kind::Machine));  // not in the country's data
    EXPECT_FALSE(Core::IsFirstUnlock("Cheese", Kind::Machine));       // a food is not a machine
    // An unlock level of 12 counts as new and 11 does not. The plate's record is untouched, so the
    // checks below still start from 12.
    menu->restaurantDatas[0].foodData[0].levelUnlock = 11;            // not unlocked at the highest level
    EXPECT_FALSE(Core::IsFirstUnlock("Cheese", Kind::Food));
    // A result on another level of the same restaurant has no influence.
    PlayLevel(8);
    EXPECT_TRUE(Core::IsFirstUnlock("BurgerPlate", Kind::Machine));
    PlayLevel(7);  // this level has been played
    EXPECT_FALSE(Core::IsFirstUnlock("BurgerPlate", Kind::Machine));
}

TEST_F(EffectsTest, ANewMachineShrinksThenPopsInBesideTheEffect) {
    LoadKitchen("effects_kitchen.json");
    Begin();
    auto* plate = MachineNamed("Plate");
    EXPECT_EQ(plate->transform().localScale, (Engine::Vector3{0, 0, 0}));
    EXPECT_EQ(MachineNamed("Bin")->transform().localScale, (Engine::Vector3{1, 1, 1}));
    world.RunFor(0.9f);
    // The effect appears about a second after the start: not yet after 0.9 s, but by 1.1 s.
    EXPECT_FALSE(plate->effectGameoject);
    world.RunFor(0.2f);
    ASSERT_TRUE(plate->effectGameoject);
    // The effect is a sibling of the plate; as its child it would be scaled along with it, and
    // that scale starts at zero.
    EXPECT_EQ(plate->effectGameoject->transform().parent(), plate->transform().parent());
    EXPECT_EQ(plate->effectGameoject->transform().localPosition, (Engine::Vector3{40, 20, 0}));
    world.RunFor(1.1f);
    EXPECT_EQ(plate->transform().localScale, (Engine::Vector3{1, 1, 1}));
    auto* cheese = Dispenser("Cheese");
    ASSERT_TRUE(cheese->effectGameoject);
    EXPECT_EQ(cheese->effectGameoject->transform().localPosition, (Engine::Vector3{-30, 5, 0}));
    EXPECT_FALSE(Dispenser("Donut")->effectGameoject);
}

TEST_F(EffectsTest, TheSmokeLoopsCookingAfterStartAndHidesAfterCookedOrBurned) {
    LoadKitchen("effects_kitchen.json");
    Begin();
    auto* smokeObject = Find("Smoke");
    auto* smoke = smokeObject->GetComponent<SmokeEffectController>();
    EXPECT_FALSE(smokeObject->activeSelf());  // hidden until a tray shows it
    // An empty text stands for a track with nothing on it, which is expected once the smoke has
    // hidden.
    auto playing = [&] {
        auto current = smoke->SkeletonAnim()->GetAnimationState()->GetCurrent(0);
        return current ? current->AnimationName() : std::string();
    };
    // The second round reuses the object that the first one hid, so showing it and playing start
    // must work again from the cleared state.
    for (const char* end : {"cooked", "burned"}) {
        SCOPED_TRACE(end);
        smokeObject->SetActive(true);
        smoke->PlayAnimationWithName("start");
        world.RunFor(0.5f);
        EXPECT_EQ(playing(), "cooking");
        world.RunFor(2.2f);
        EXPECT_EQ(playing(), "cooking");  // the end of cooking changes nothing
        EXPECT_TRUE(smokeObject->activeSelf());
        smoke->PlayAnimationWithName(end);
        world.RunFor(0.9f);
        EXPECT_FALSE(smokeObject->activeSelf());
        EXPECT_EQ(playing(), "");
    }
}

}  // namespace
}  // namespace KitchenTesting
