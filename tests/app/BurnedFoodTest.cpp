// Burned food on New York's shipped kitchens: a double tap at a cooking tray's screen point throws it into
// the bin (its sound, its lid, the play log's throw), and a level whose third mission forbids throwing away
// ends on it; the scripted player throws its burned donuts away and still wins.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/PlayLog.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundManager.h"
#include "kitchen/KitchenLayout.h"
#include "kitchen/food/FoodBase.h"
#include "kitchen/machine/Machine.h"
#include "kitchen/machine/MachineController.h"
#include "kitchen/machine/RecycleBinAnimationController.h"
#include "kitchen/machine/SpawnFoodContainer.h"
#include "kitchen/machine/SpawnFoodMachine.h"
#include "kitchen/tray/TrayCook.h"
#include "kitchen/tray/TrayRecycle.h"
#include "level/GameplayController.h"
#include "tests/app/ScriptedPlayerRig.h"

namespace {

using namespace PlayerKit;
using Brasswick::Panterra::Core::Food::FoodBase;
using Brasswick::Panterra::Core::Food::ICook;
using Brasswick::Panterra::Core::Machine::Machine;

using Panterra::Controller::EGameplayState;

// Each call reads the whole log again and counts matching lines, so a line holding the needle
// twice counts once and a file that can't be opened gives 0. Callers keep the JSON quotes in the
// needle, so that food-thrown matches only as a complete quoted word.
int CountInPlayLog(const std::string& needle) {
    std::ifstream in(Engine::PlayLog::File());
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(needle) != std::string::npos) ++n;
    return n;
}

// Looks only at the sources playing at this moment. It has to be asked soon after a throw, before
// the clip has run out.
bool TrashSoundPlaying() {
    for (Engine::AudioSource* s : Engine::AudioSource::PlayingSources())
        if (s->clip.name == "FoodTrash") return true;
    return false;
}

// The machines of the running kitchen that hold cooking trays, one per tray kind.
std::map<std::string, Machine*> CookingStationsByTrayKind() {
    // The key is the tray's runtime type name, and emplace keeps the first machine found for it,
    // so a second machine with the same kind of tray changes nothing. Locked trays and inactive
    // machines don't count, since a tap in the running kitchen could not use them. One machine can
    // stand under several kinds.
    std::map<std::string, Machine*> kinds;
    auto* machines = FindCache<MachineController>();
    for (auto& ref : machines->machines) {
        Machine* m = ref.Get();
        if (!m || !m->gameObject().activeInHierarchy()) continue;
        for (auto& t : m->listTray)
            if (auto* cook = dynamic_cast<TrayCook*>(t.Get()); cook && cook->IsUnlocked)
                kinds.emplace(std::string(cook->type().name), m);
    }
    return kinds;
}

// Finds the first dispenser under the kitchen's root that fills trays and names this machine's
// type as its destination. The result is null when nothing feeds the machine, so a kitchen must be
// up before the call and a caller that can meet such a machine has to check.
SpawnFoodMachine* DispenserFor(const Machine& m) {
    for (auto* root : {LevelRig::Find(Brasswick::Panterra::Core::KitchenLayout::kRoot)})
        for (auto* d : root->GetComponentsInChildren<SpawnFoodMachine>())
            if (d->isToTray && d->machineDestination == m.machineType) return d;
    return nullptr;
}

struct Case {
    GD::ERestaurant restaurant;
    // Levels count through the whole country and not per truck, so a level has to be paired with
    // the truck that owns it.
    int level;
    bool trashEnds;  // its third mission is Trash
};

// The first four cases throw food from each tray kind that a dispenser feeds and expect play to go
// on. The last three stop after one throw, because there the throw itself must end the level.
TEST(BurnedFood, ADoubleTapThrowsItAwayFromEveryKindOfCookingTrayOfEachTruck) {
    for (const Case& c :
         {Case{GD::ERestaurant::DonutTruck, 10, false}, Case{GD::ERestaurant::BurgerTruck, 30, false},
          Case{GD::ERestaurant::BreakfastDinnerTruck, 69, false}, Case{GD::ERestaurant::SteakGrillTruck, 110, false},
          Case{GD::ERestaurant::BurgerTruck, 31, true}, Case{GD::ERestaurant::BreakfastDinnerTruck, 64, true},
          Case{GD::ERestaurant::SteakGrillTruck, 103, true}}) {
        SCOPED_TRACE(std::string(Engine::EnumName(c.restaurant)) + " " + std::to_string(c.level));
        TruckRig rig;
        rig.Upgrade(c.restaurant, c.level, 1);
        // The scripted player does nothing here, so the taps that fill the tray and throw the food
        // come from the test alone.
        ScriptedPlayer::Settings idle;
        idle.idle = true;
        ASSERT_TRUE(rig.Play(c.restaurant, c.level, idle));
        rig.kit.world.RunFor(1);
        // The throw is checked by its FoodTrash clip, so sound effects must be on whatever the
        // settings held before.
        LevelRig::Resolve<VeloraModule::Sound::SoundManager>()->soundData.isSoundEffect = true;
        auto* level = LevelRig::Level();
        auto* bin = FindCache<MachineController>()->GetMachineInstance(GD::EMachine::RecycleBin);
        ASSERT_NE(bin, nullptr);
        auto* lid = bin->GetComponent<RecycleBinAnimationController>();
        ASSERT_NE(lid, nullptr);

        const auto kinds = CookingStationsByTrayKind();
        // Without this check an empty map would skip the loop below and the case would pass with
        // nothing tried.
        ASSERT_FALSE(kinds.empty());
        int thrown = 0;
        for (const auto& [kind, station] : kinds) {
            SCOPED_TRACE(kind);
            SpawnFoodMachine* dispenser = DispenserFor(*station);
            if (!dispenser) continue;  // a drink station fills itself, and its drinks never burn
            ASSERT_TRUE(rig.kit.Tap(dispenser));
            TrayCook* tray = nullptr;
            // The tap should fill a single tray, and the loop finds it by its food. Were several
            // filled, the last one would be taken.
            for (auto& t : station->listTray)
                if (auto* cook = dynamic_cast<TrayCook*>(t.Get()); cook && cook->Food()) tray = cook;
            ASSERT_NE(tray, nullptr) << "the dispenser filled no tray";
            EXPECT_TRUE(tray->detectDoubleClick) << "the shipped kitchen's cooking tray listens for double taps";
            // Burns the food at once instead of waiting out its cooking time; the state check
            // below makes sure that a later throw really concerns burned food.
            tray->QuickBurn();
            FoodBase* food = tray->Food();
            ASSERT_EQ(dynamic_cast<ICook*>(food)->State(), GD::EFoodState::Burned);

            // The second argument makes this a double tap, sent at the tray's place on the screen
            // and not straight to its handler.
            ASSERT_TRUE(ScriptedPlayer::TapObject(tray->gameObject(), true));
            // Long enough for the throw to happen, yet short enough that the sound still plays and
            // the lid is still in its open animation when they are checked.
            rig.kit.world.RunFor(0.1f);
            EXPECT_EQ(tray->Food(), nullptr);
            EXPECT_EQ(bin->listTray[0]->Food(), nullptr) << "the bin's slot is free again";
            EXPECT_TRUE(TrashSoundPlaying());
            // A missing skeleton, state or track ends up as a null entry, so it shows as a failed
            // expectation and not as a crash.
            auto* state = lid->SkeletonAnim() ? lid->SkeletonAnim()->GetAnimationState() : nullptr;
            auto current = state ? state->GetCurrent(0) : nullptr;
            EXPECT_TRUE(current && current->AnimationName() == "open") << "the bin opens";
            // The log keeps the throws of the kinds before, so the expected count grows with each
            // one: 1 after the first kind, 2 after the second.
            EXPECT_EQ(CountInPlayLog("\"food-thrown\""), ++thrown);
            // Leaves before the Playing check, which a level ended by its trash mission could not
            // meet.
            if (c.trashEnds) break;
            EXPECT_EQ(level->GameState, EGameplayState::Playing);
            rig.kit.world.RunFor(1);
        }
        if (c.trashEnds) {
            rig.kit.world.RunFor(1);
            EXPECT_EQ(level->GameState, EGameplayState::NotPlaying) << "the trash mission failed";
            // Checks the reason as well as the end, since a level that stopped for another cause
            // would also be NotPlaying.
            EXPECT_EQ(CountInPlayLog("\"reason\":\"Trash\""), 1);
        }
    }
}

// Taps the same burned food twice, first with the double tap removed and then with it restored.
// The first tap must leave the food in place, or the second would have nothing to throw.
TEST(BurnedFood, TheTutorialsRemoveAndRestoreTheDoubleTapOfAShippedTray) {
    TruckRig rig;
    ScriptedPlayer::Settings idle;
    idle.idle = true;
    ASSERT_TRUE(rig.Play(GD::ERestaurant::DonutTruck, 1, idle));
    rig.kit.world.RunFor(1);
    Machine* fryer = FindCache<MachineController>()->GetMachineInstance(GD::EMachine::DonutFryer);
    ASSERT_TRUE(rig.kit.Tap(DispenserFor(*fryer)));
    auto* tray = dynamic_cast<TrayCook*>(fryer->listTray[0].Get());
    ASSERT_TRUE(tray && tray->Food());
    tray->QuickBurn();

    tray->RemoveDoubleClick();
    ASSERT_TRUE(ScriptedPlayer::TapObject(tray->gameObject(), true));
    // Half a second is five times what the test above allows for a throw, so food still on the
    // tray means the tap was not heard and not that it was slow.
    rig.kit.world.RunFor(0.5f);
    EXPECT_NE(tray->Food(), nullptr) << "removed: the double tap is not heard";

    tray->RestoreDoubleClick();
    ASSERT_TRUE(ScriptedPlayer::TapObject(tray->gameObject(), true));
    rig.kit.world.RunFor(0.5f);
    EXPECT_EQ(tray->Food(), nullptr);
}

// Here the player works by itself and lets two donuts burn. Its own count of burns and the log's
// count of throws must both be 2, so no burned donut is left lying or thrown twice.
TEST(BurnedFood, TheScriptedPlayerLettingDonutsBurnThrowsThemAwayAndStillWins) {
    TruckRig rig;
    ScriptedPlayer::Settings settings;
    settings.letBurn = 2;
    ASSERT_TRUE(rig.Play(GD::ERestaurant::DonutTruck, 1, settings));
    ASSERT_TRUE(rig.PlayToTheEnd());
    EXPECT_TRUE(rig.player->outcome().won);
    EXPECT_EQ(rig.player->burns(), 2);
    EXPECT_EQ(CountInPlayLog("\"food-thrown\""), 2);
}

// Compares the layout's answer, given by name, with the class itself: a kind must listen exactly
// when its component is a TrayCook or derives from it. The list is written by hand, so a new tray
// kind is covered only once it is added here.
TEST(BurnedFood, KitchenLayoutsMakeEveryCookingTrayKindListenForDoubleTapsAndNoOther) {
    Engine::TestWorld world;
    for (const char* kind :
         {"TrayContainer", "TrayCook", "TrayCookFood", "TrayCookProduct", "TrayCookGive", "TrayBurgerFryer",
          "TrayChickenFryer", "TrayDonutFryer", "TrayEggsFryer", "TrayCoffeeMachine", "TrayGive", "TrayDish",
          "TrayDishFoodState", "TrayDonutBox", "TrayCocaMachine", "TrayRecycle", "TrayStandbyMix", "TrayRavioli"}) {
        SCOPED_TRACE(kind);
        const Engine::ComponentType* type = Engine::FindComponentType(kind);
        ASSERT_NE(type, nullptr);
        ASSERT_TRUE(type->create);
        auto made = type->create();
        EXPECT_EQ(Brasswick::Panterra::Core::KitchenLayout::ListensForDoubleTap(kind),
                  dynamic_cast<TrayCook*>(made.get()) != nullptr);
    }
}

}  // namespace
