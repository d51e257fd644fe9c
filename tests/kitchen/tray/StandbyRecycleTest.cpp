/*
 * Checks what standby trays, the bin and dish trays do with food put on them. Standby trays pass
 * food on to a dish that is already started, the bin destroys it and may end the level, and dish
 * trays give it to customers. Many foods are spawned and set on a tray directly, which leaves
 * dispensers and cooking out of the picture. The bin tests also read two pieces of shared state,
 * the level's GameState and the list in tutor->asked.
 */
#include "kitchen/food/Hotdog.h"
#include "kitchen/tray/TrayDish.h"
#include "kitchen/tray/TrayDishFoodState.h"
#include "kitchen/tray/TrayStandbyMixTapHandle.h"
#include "tests/kitchen/tray/TraysKitchen.h"

namespace TrayTesting {
namespace {

class StandbyRecycleTest : public TraysKitchen {};

TEST_F(StandbyRecycleTest, TheTapAreaMixesOnlyTheFirstOccupiedStandbyTray) {
    Open();
    auto* area = Engine::GameObject::Create("StandbyArea")->AddComponent<TrayStandbyMixTapHandle>();
    auto* first = dynamic_cast<TrayStandbyMix*>(Tray("Standby", 0));
    auto* second = dynamic_cast<TrayStandbyMix*>(Tray("Standby", 1));
    // The order of this list decides which tray counts as the first occupied one.
    area->trays = {Engine::Ref<TrayStandbyMix>(first), Engine::Ref<TrayStandbyMix>(second)};
    area->Release();  // all empty: nothing

    auto* tomato = Spawn("Tomato");  // no dish takes a tomato
    auto* patty = Spawn("Patty");
    first->SetFood(tomato, 0, 0);
    second->SetFood(patty, 0, 0);
    Tap("Buns");
    // The tap stops at the first occupied tray even though its tomato cannot be mixed. The patty
    // behind it would fit the buns, but is reached only after the tomato is removed.
    area->Release();
    EXPECT_EQ(first->Food(), tomato);
    EXPECT_EQ(second->Food(), patty) << "only the first occupied tray takes the tap";
    EXPECT_EQ(FoodOn<FoodProduct>("Plate", 0)->ListFoodAdded, std::vector<std::string>{"BurgerBuns"});

    first->RemoveFood(tomato);
    area->Release();
    EXPECT_EQ(second->Food(), nullptr);
    EXPECT_EQ(FoodOn<FoodProduct>("Plate", 0)->ListFoodAdded, (std::vector<std::string>{"BurgerBuns", "Burgers"}));
}

TEST_F(StandbyRecycleTest, AStandbyToastShowsItsTrayPictureUntilItIsMixed) {
    Open();
    auto* standby = dynamic_cast<TrayStandbyMix*>(Tray("Standby", 0));
    auto* toast = Spawn("Toast");
    // The flag selects the tray picture, and SetImage() then applies it. Mixing has to undo both,
    // so the flag and the sprite are each checked again below.
    toast->isTrayStatus = true;
    toast->SetImage();
    ASSERT_EQ(toast->FoodImage()->sprite, "toast_tray_1");
    standby->SetFood(toast, 0, 0);
    // Starts the dish that the toast is mixed into; the toast must then sit at its origin, without
    // an offset kept from the standby tray.
    Tap("Buns");
    standby->MixFoodOnTray();
    EXPECT_EQ(standby->Food(), nullptr);
    EXPECT_FALSE(toast->isTrayStatus);
    EXPECT_EQ(toast->FoodImage()->sprite, "toast_1");
    EXPECT_FLOAT_EQ(toast->transform().localPosition.x, 0);
    EXPECT_FLOAT_EQ(toast->transform().localPosition.y, 0);
    EXPECT_EQ(FoodOn<FoodProduct>("Plate", 0)->ListFoodAdded, (std::vector<std::string>{"BurgerBuns", "Toast"}));
}

TEST_F(StandbyRecycleTest, ThrowingAwayEndsTheLevelOnlyWhenTheThirdMissionForbidsIt) {
    struct Case {
        const char* tier3;
        bool ends;
    };
    Open();
    auto* bin = dynamic_cast<TrayRecycle*>(Tray("Bin", 0));
    // Both "Trash" and "Bonus" forbid throwing food away. The last case removes the third mission
    // altogether, and the level must go on.
    for (Case c : {Case{"Trash", true}, Case{"Bonus", true}, Case{"Burn", false}, Case{"", false}}) {
        SCOPED_TRACE(c.tier3);
        if (*c.tier3) SetTier3(c.tier3);
        else data->MissionTier3.reset();
        // The list and the game state survive from one case to the next. Without this reset, the
        // ending caused by "Trash" would still be seen in the cases that must not end the level.
        tutor->asked.clear();
        level->GameState = Panterra::Controller::EGameplayState::Playing;
        auto* cheese = Spawn("Cheese");
        bin->SetFood(cheese, 3, 5);
        EXPECT_EQ(bin->Food(), nullptr);
        EXPECT_TRUE(cheese->gameObject().IsDestroyed());
        EXPECT_EQ(tutor->asked, c.ends ? std::vector<std::string>{"LoseTrash"} : std::vector<std::string>{});
        EXPECT_EQ(level->GameState == Panterra::Controller::EGameplayState::NotPlaying, c.ends);
        world.Step();
    }
}

TEST_F(StandbyRecycleTest, InATrashLevelABurnDoesNotEndTheLevelButThrowingItAwayDoes) {
    SetTier3("Trash");
    Open();
    Tap("Patties");
    world.RunFor(8.2f);
    ASSERT_EQ(StateOf(FoodOn("Grill", 0)), EFoodState::Burned);
    EXPECT_EQ(level->GameState, Panterra::Controller::EGameplayState::Playing);
    Grill(0)->DoubleClick();
    EXPECT_EQ(Grill(0)->Food(), nullptr);
    // The list keeps both entries in order: burning adds "Burn" while the level plays on, and the
    // throw adds "LoseTrash" and ends it.
    EXPECT_EQ(tutor->asked, (std::vector<std::string>{"Burn", "LoseTrash"}));
    EXPECT_EQ(level->GameState, Panterra::Controller::EGameplayState::NotPlaying);
}

// A station that refills itself.
class Refiller : public Machine {
public:
    // Goes down by one for each food the tray reports as given, so it stays at 3 after a failed
    // give and reads 2 after the first successful one.
    int countFood = 3;
    void LowerFoodCount() override { --countFood; }
};

TEST_F(StandbyRecycleTest, DishTraysDressHotDogsAndGiveOnlyCookedFood) {
    Open();
    auto* g = Engine::GameObject::Create("Dishes");
    auto* dishTray = g->AddComponent<TrayDish>();
    auto* hotdog = Engine::GameObject::Create("Hotdog")->AddComponent<Brasswick::Panterra::Core::Food::Hotdog>();
    hotdog->breadImage = hotdog->gameObject().AddComponent<Engine::Image>();
    hotdog->breadImageSprite = {"bread_1", "bread_2"};
    // Level 3 must come last and right after level 1. There are only two bread pictures, so level
    // 3 keeps the one already shown, "bread_1", and logs the error expected below.
    for (int level : {2, 1, 3}) {
        SCOPED_TRACE(level);
        hotdog->FoodUserData = GD::StringIntSerialize{"Hotdog", level};
        dishTray->SetFood(hotdog, 0, 0);
        EXPECT_EQ(hotdog->breadImage->sprite, level == 3 ? "bread_1" : "bread_" + std::to_string(level));
    }
    world.ExpectLogged(Engine::LogLevel::Error, "no bread picture for level 3");

    auto* station = Engine::GameObject::Create("Station")->AddComponent<Refiller>();
    auto* stateTray = Engine::GameObject::Create("StateTray")->AddComponent<TrayDishFoodState>();
    stateTray->Machine = station;
    Customer* thirsty = AddCustomer("Thirsty", 4, {{"OrangeJuice"}});
    auto* juice = Spawn<FoodProduct>("Juice");
    // Tilted on purpose, so that the zero angle at the end shows the juice was set upright on its
    // way to the customer.
    juice->transform().localEulerAngles = {0, 0, 30};
    stateTray->SetFood(juice, 0, 0);
    stateTray->GiveProduct();
    EXPECT_EQ(stateTray->Food(), juice) << "not cooked";
    dynamic_cast<ICook*>(juice)->State(EFoodState::Cooked);
    // Clearing the order leaves a customer who wants nothing, so the next give fails for lack of a
    // taker and no longer because the juice is raw.
    thirsty->FoodOrder.clear();
    stateTray->GiveProduct();
    EXPECT_EQ(station->countFood, 3) << "nobody took it";
    AddCustomer("Thirsty2", 4, {{"OrangeJuice"}});
    stateTray->GiveProduct();
    EXPECT_EQ(stateTray->Food(), nullptr);
    EXPECT_EQ(station->countFood, 2);
    EXPECT_FLOAT_EQ(juice->transform().localEulerAngles.z, 0);
}

}  // namespace
}  // namespace TrayTesting
