/*
 * Checks how the picture of an ordered dish is put together from layers, one per food, according
 * to the food and machine levels the player owns. Each test builds an inactive picture, adds
 * layers from bottom to top, sets the owned levels and then activates the root, which is when the
 * picture is drawn. A changed level therefore shows only after another activation.
 */
#include <gtest/gtest.h>

#include "data/userdata/UserDatabaseController.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kitchen/food/DishSprite.h"
#include "level/OrderImageController.h"
#include "level/SprBaseOnMachineOrderImage.h"
#include "level/SushiOrderImage.h"
#include "tests/level/LevelTestPlayer.h"

namespace LevelTesting {
namespace {

namespace GD = Panterra::GameData;
using GD::EFood;

// Builds one picture by hand under a player who starts with no foods set here. The root is
// switched off before the picture component is added, so nothing is drawn while a test is still
// adding layers.
class OrderPictureTest : public ::testing::Test {
protected:
    Engine::TestWorld world;
    Engine::GameObject* root = nullptr;
    OrderImageController* picture = nullptr;

    OrderPictureTest() {
        MakePlayer(10, 10);
        root = Engine::GameObject::Create("Picture");
        root->SetActive(false);
        picture = root->AddComponent<OrderImageController>();
    }
    static void Own(const char* food, int level) { UserDatabaseController::SetUserAssetFood(food, level); }
    // Appends a layer to the picture's list, and the order of these calls is the stacking order.
    // Heights and sprites are tables indexed by level minus one, and y is where the layer stands
    // before any drawing.
    template <class T = OrderImage>
    T* Layer(EFood food, std::vector<float> heights, std::vector<std::string> sprites, float y = 0) {
        auto* g = Engine::GameObject::Create(std::string(Engine::EnumName(food)), root);
        g->transform().localPosition = {0, y, 0};
        auto* layer = g->AddComponent<T>();
        layer->foodType = food;
        layer->foodImage = g->AddComponent<Engine::Image>();
        layer->thickNess = std::move(heights);
        layer->sprites = std::move(sprites);
        picture->orderImagesItem.emplace_back(layer);
        return layer;
    }
    // Extras start hidden, so one that is shown later was switched on by the picture.
    Engine::RectTransform* Extra(const char* name) {
        auto* g = Engine::GameObject::Create(name, root);
        g->SetActive(false);
        g->AddComponent<Engine::Image>();
        return g->AddComponent<Engine::RectTransform>();
    }
    // Drawn at the activation, as a picture from the pool is.
    void Activate() {
        // Switching off first matters on the second and later calls: the root is already active
        // then, and setting it active again would be no change to react to.
        root->SetActive(false);
        root->SetActive(true);
    }
    static bool Shown(Engine::RectTransform* r) { return r->gameObject().activeSelf(); }
};

TEST_F(OrderPictureTest, LayersStackByTheHeightOfTheLayerBelowAndStopAtTheFirstFoodNotOwned) {
    Own("BurgerBuns", 2);
    Own("Burgers", 1);
    OrderImage* buns = Layer(EFood::BurgerBuns, {10, 14, 18}, {"buns_1", "buns_2", "buns_3"}, 5);
    OrderImage* patty = Layer(EFood::Burgers, {3}, {"patty_1"});
    // The 77 here and the 88 below are marks: a layer that drawing never reached still has its own
    // height.
    OrderImage* cheese = Layer(EFood::Cheese, {2}, {"cheese_1"}, 77);
    OrderImage* top = Layer(EFood::BurgerBuns, {}, {"top_1", "top_2"}, 88);
    Activate();
    EXPECT_EQ(buns->foodImage->sprite, "buns_2");
    EXPECT_FLOAT_EQ(buns->transform().localPosition.y, 5) << "the first layer stays where it is";
    // Buns at level 2 use the second height, so the patty stands at 5 + 14 = 19.
    EXPECT_FLOAT_EQ(patty->transform().localPosition.y, 5 + 14);
    EXPECT_EQ(patty->foodImage->sprite, "patty_1");
    EXPECT_EQ(cheese->foodImage->sprite, "") << "not owned: drawing stops";
    EXPECT_FLOAT_EQ(cheese->transform().localPosition.y, 77);
    EXPECT_FLOAT_EQ(top->transform().localPosition.y, 88);

    // After an upgrade the next activation draws the new levels.
    Own("BurgerBuns", 3);
    Own("Cheese", 1);
    Activate();
    EXPECT_EQ(buns->foodImage->sprite, "buns_3");
    EXPECT_FLOAT_EQ(patty->transform().localPosition.y, 5 + 18);
    // Heights add up along the stack: 5 for the first layer, 18 for buns at level 3 and 3 for the
    // patty put the cheese at 26.
    EXPECT_FLOAT_EQ(cheese->transform().localPosition.y, 5 + 18 + 3);
    EXPECT_EQ(top->foodImage->sprite, "top_2") << "past its table the last sprite serves";
}

TEST_F(OrderPictureTest, FoodsWithExtrasShowThemByTheirLevel) {
    picture->lemon = Extra("Lemon");
    picture->tomato = Extra("Tomato");
    picture->sauce = Extra("Sauce");
    picture->sauce1 = Extra("Sauce1");
    Layer(EFood::FrogLegs, {}, {"frog_1", "frog_2", "frog_3"});
    Layer(EFood::TomatoSauce, {}, {"ts_1", "ts_2", "ts_3"});
    struct Case {
        int level;
        bool lemon, sauce1, sauce, tomato;
    };
    // The first sauce shows from level 1, the second from level 2, lemon and tomato at level 3.
    // Both foods get the same level in each case, so the table does not tell which of them
    // controls which extra.
    for (Case k :
         {Case{1, false, true, false, false}, Case{2, false, true, true, false}, Case{3, true, true, true, true}}) {
        SCOPED_TRACE(k.level);
        Own("FrogLegs", k.level);
        Own("TomatoSauce", k.level);
        Activate();
        EXPECT_EQ(Shown(picture->lemon.Get()), k.lemon);
        EXPECT_EQ(Shown(picture->sauce1.Get()), k.sauce1);
        EXPECT_EQ(Shown(picture->sauce.Get()), k.sauce);
        EXPECT_EQ(Shown(picture->tomato.Get()), k.tomato);
    }
}

TEST_F(OrderPictureTest, SecondLevelLayersPickFromAGridOfThreePerLevel) {
    std::vector<std::string> grid;
    for (int i = 0; i < 9; ++i) grid.push_back("cell_" + std::to_string(i));
    Own("SushiRice", 2);
    Own("Tuna", 1);
    Own("Salmon", 2);
    // For rice the machine's level picks the group of three and the food's level picks the cell
    // within it. For tuna the level of the second food, salmon, picks the group.
    UserDatabaseController::SetUserAssetMachine("SushiRice", 3);
    auto* rice = Layer<SushiOrderImage>(EFood::SushiRice, {}, {"rice_1", "rice_2"});
    rice->isSushiChangeShape = true;
    rice->sushiType = EFood::SushiRice;
    rice->sushiSprs = grid;
    auto* tuna = Layer<SprBaseOnMachineOrderImage>(EFood::Tuna, {}, {"tuna_1"});
    tuna->secondFoodType = EFood::Salmon;
    tuna->sushiSprs = grid;
    // Without a second food this layer ignores grids and takes its sprite by its own level, as an
    // ordinary layer does.
    auto* plain = Layer<SprBaseOnMachineOrderImage>(EFood::Salmon, {}, {"salmon_1", "salmon_2"});
    Activate();
    EXPECT_EQ(rice->foodImage->sprite, "cell_7");  // (3 - 1) * 3 + (2 - 1)
    EXPECT_EQ(tuna->foodImage->sprite, "cell_3");  // (2 - 1) * 3 + (1 - 1)
    EXPECT_EQ(plain->foodImage->sprite, "salmon_2");
    // With the flag off the rice falls back to its own sprites, where food level 2 gives the
    // second one and the machine's level no longer counts.
    rice->isSushiChangeShape = false;
    Activate();
    EXPECT_EQ(rice->foodImage->sprite, "rice_2");
}

}  // namespace
}  // namespace LevelTesting
