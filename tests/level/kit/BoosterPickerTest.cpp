/*
 * Drives the pause popup's booster picker with simulated taps and holds. The fixture puts its own
 * unlock table into the data handle before it creates the booster controller and the popup, so the
 * picker's set-up works from known levels. The tests then act on the picker and its buttons and
 * compare what the player sees, ticks and text boxes, with the controller's selection values and
 * the stored booster counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/BridgeDataHandle.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/ui/Image.h"
#include "foundation/language/LanguageTextManager.h"
#include "level/BoosterButtonPopup.h"
#include "level/BoosterController.h"
#include "level/BoosterPopupController.h"
#include "level/PopupPauseInGame.h"
#include "level/TextBox.h"
#include "tests/level/kit/LevelKit.h"

namespace {

namespace GD = Panterra::GameData;
using GD::EBooster;
using Panterra::UserData::UserDatabaseController;

// The pause popup's picker over a booster table of its own, beside the game's long-lived set: in NewYork
// at map level 10, AvoidBurn, DoubleCoin, InstantCook and the lollipop are unlocked, Helper (12) and
// FreezeCombo (30) are not.
struct PickerWorld : LevelKit::LevelRig {
    BoosterController* booster = nullptr;
    BoosterPopupController* picker = nullptr;

    PickerWorld() {
        // Replaces the rig's own start at level 12, where Helper would count as unlocked. Level 10
        // also tests the boundary: InstantCook needs exactly 10 and is expected to be unlocked.
        PlaceInNewYork(10, 10);
        auto* bridge =
            Engine::Instantiate(Engine::Prefab{"prefabs/BridgeDataHandle"})->GetComponent<BridgeDataHandle>();
        std::string rows = "[";
        const std::vector<std::pair<const char*, int>> table{{"AvoidBurn", 1},   {"Lollipop", 10},    {"Cupcake", 0},
                                                             {"DoubleCoin", 5},  {"InstantCook", 10}, {"Helper", 12},
                                                             {"FreezeCombo", 30}};
        // The opening bracket makes the size 1, so the first row gets no comma and each later one
        // does. The description key ends in the booster's name, which the long-press check relies
        // on.
        for (const auto& [name, level] : table)
            rows += std::string(rows.size() > 1 ? "," : "") + R"({"id":1,"boosterType":")" + name +
                    R"(","levelUnlock":)" + std::to_string(level) + R"(,"description":"booster_description_)" + name +
                    "\"}";
        bridge->boosterData.data = rows + "]";
        booster = Engine::Instantiate(Engine::Prefab{"prefabs/BoosterController"})->GetComponent<BoosterController>();
        world.Step();
        auto* popup = Engine::Instantiate(Engine::Prefab{"prefabs/popup/PopupPauseInGame"});
        picker = popup->GetComponent<PopupPauseInGame>()->boosterPopupController.Get();
        popup->SetActive(true);  // the picker sets itself up when it is enabled
        // No level is loaded: the picker's taps need an event system of their own.
        auto* events = Engine::GameObject::Create("EventSystem");
        events->AddComponent<Engine::EventSystem>();
        events->AddComponent<Engine::StandaloneInputModule>();
        world.Step();
    }
    // Null when no button carries that booster.
    BoosterButtonPopup* Button(EBooster b) {
        for (auto& button : picker->BoosterButtons())
            if (button->Booster() == b) return button.Get();
        return nullptr;
    }
    // Ask only for a booster that has a button, since the result of Button is dereferenced
    // directly.
    bool Ticked(EBooster b) { return Button(b)->TickUse()->activeSelf(); }
};

TEST(BoosterPicker, ListsEachUnlockedBoosterWithALollipopBesideItAtEverySetUp) {
    PickerWorld w;
    using V = std::vector<EBooster>;
    // Three unlocked boosters, each followed by a lollipop, give six entries in table order.
    // Cupcake, at level 0, is left out.
    EXPECT_EQ(w.picker->_listBoosterUnlock, (V{EBooster::AvoidBurn, EBooster::Lollipop, EBooster::DoubleCoin,
                                               EBooster::Lollipop, EBooster::InstantCook, EBooster::Lollipop}));
    // Enabling the picker again repeats its set-up, which adds six more entries to the first six.
    w.picker->gameObject().SetActive(false);
    w.picker->gameObject().SetActive(true);
    EXPECT_EQ(w.picker->_listBoosterUnlock.size(), 12u) << "repeats are kept: the free booster is drawn from them";
    EXPECT_EQ(w.Button(EBooster::Helper)->Icon()->material, "grayscale");
    EXPECT_EQ(w.Button(EBooster::AvoidBurn)->Icon()->material, "");
}

TEST(BoosterPicker, ATapTogglesATickAndABoosterInUseStaysTicked) {
    PickerWorld w;
    UserDatabaseController::SetUserAssetBooster("AvoidBurn", 2);
    UserDatabaseController::SetUserAssetBooster("DoubleCoin", 2);
    // The fixture has already set the picker up once, so it is set up again now that the stock has
    // changed.
    w.picker->Init();
    auto* avoid = w.Button(EBooster::AvoidBurn);
    ASSERT_TRUE(w.Tap(avoid));
    // The selection value is 0 for unticked, 1 for ticked and 2 for in use.
    EXPECT_EQ(w.booster->GetBoosterIsSelectedValue(EBooster::AvoidBurn), 1);
    EXPECT_TRUE(w.Ticked(EBooster::AvoidBurn));
    ASSERT_TRUE(w.Tap(avoid));
    EXPECT_EQ(w.booster->GetBoosterIsSelectedValue(EBooster::AvoidBurn), 0);
    EXPECT_FALSE(w.Ticked(EBooster::AvoidBurn));

    ASSERT_TRUE(w.Tap(w.Button(EBooster::DoubleCoin)));
    // Turns the ticked DoubleCoin into one in use: its stock goes from 2 to 1. AvoidBurn was
    // unticked again, so it keeps its 2.
    w.picker->SetBoosterUsingValue();  // the pause popup's Continue
    EXPECT_EQ(UserDatabaseController::UserAssetBoosterValue("DoubleCoin"), 1);
    EXPECT_TRUE(w.booster->IsUsingDoubleCoin.Value());
    w.picker->Init();  // the next pause
    EXPECT_TRUE(w.Ticked(EBooster::DoubleCoin));
    // Tap reports that the touch landed on the button, not that the selection changed, so it still
    // succeeds here.
    ASSERT_TRUE(w.Tap(w.Button(EBooster::DoubleCoin)));
    EXPECT_EQ(w.booster->GetBoosterIsSelectedValue(EBooster::DoubleCoin), 2) << "in use: it cannot be unticked";
    EXPECT_TRUE(w.Ticked(EBooster::DoubleCoin));

    // This pointer was fetched before the latest Init, so the test needs the buttons to outlive a
    // set-up.
    ASSERT_TRUE(w.Tap(avoid));
    w.picker->CancelUseBooster();
    EXPECT_EQ(w.booster->GetBoosterIsSelectedValue(EBooster::AvoidBurn), 0);
    EXPECT_EQ(UserDatabaseController::UserAssetBoosterValue("AvoidBurn"), 2) << "cancelling takes nothing";
}

TEST(BoosterPicker, ALockedBoosterOpensAndClosesItsUnlockTextInTurn) {
    PickerWorld w;
    auto* helper = w.Button(EBooster::Helper);
    ASSERT_TRUE(w.Tap(helper));
    ASSERT_TRUE(helper->textBox);
    EXPECT_EQ(helper->textBox->keyContent, "shop_booster_unlock");
    ASSERT_EQ(helper->textBox->contentMultilanguageParams.size(), 2u);
    // The second parameter is the unlock level from the table, 12; the first one formats to
    // nothing here.
    EXPECT_EQ(Engine::FormatList("{0}|{1}", helper->textBox->contentMultilanguageParams), "|12");
    ASSERT_TRUE(w.Tap(helper));
    EXPECT_FALSE(helper->textBox) << "the second tap closes it";
    ASSERT_TRUE(w.Tap(helper));
    EXPECT_TRUE(helper->textBox);
    auto* avoid = w.Button(EBooster::AvoidBurn);
    // Held, it tells what it does until the finger lifts.
    ASSERT_TRUE(w.Hold(avoid, 1.2f, [&] {
        // Runs after the 1.2 s hold, just before the lift. A failed assertion leaves only this
        // lambda, so the finger is still lifted.
        ASSERT_TRUE(avoid->textBox);
        EXPECT_EQ(avoid->textBox->keyContent, "booster_description_AvoidBurn");
    }));
    EXPECT_FALSE(avoid->textBox);
}

}  // namespace
