// The director showing steps by key on the overlay: the order of a show, what the display reads from the
// asset after its script ran, overlapping shows, failed loads and the end of a tutorial.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Addressables.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/assets/AddressableManager.h"
#include "map/RealMenuController.h"
#include "shop/BoosterView.h"
#include "shop/PopupShop.h"
#include "shop/ShopBoosterController.h"
#include "tests/tutorial/OverlayKit.h"
#include "tests/tutorial/StepKit.h"
#include "tutorial/ClickCountDetector.h"
#include "tutorial/IconMessage.h"
#include "tutorial/TutorialData.h"
#include "tutorial/TutorialFocus.h"
#include "tutorial/TutorialHand.h"

namespace {

// The overlay with the test steps set up and the director cleared, then one frame run so that each
// test starts from a settled overlay. The base is built before the members, which is why the steps
// can take its world.
struct Director : OverlayKit::Overlay {
    StepKit::Steps steps{world};
    Director() {
        director->ClearAll();
        world.Steps(1);
    }
    // A null object counts as not shown. This looks at the object's own flag and not at its
    // parents or the canvas, so tests check the canvas separately.
    bool Active(const Engine::GameObject* g) const { return g && g->activeSelf(); }
    template <class T>
    bool Active(const Engine::Ref<T>& c) const {
        return c && c->gameObject().activeSelf();
    }
    // The director shows and hides the overlay by enabling the canvas component, so it is that
    // flag, and not the object's active state, that tells whether the overlay is up.
    bool CanvasOn() const { return director->canvasTransform->GetComponent<Engine::Canvas>()->enabled(); }
    const std::vector<std::string>& Calls() const { return StepKit::Recorded().calls; }
    void TapSkip() { Tap(director->skipBtn->gameObject()); }
};

// Compares x and y only, within a small tolerance; depth is ignored.
void ExpectAt(Engine::Vector3 v, Engine::Vector3 want) {
    EXPECT_NEAR(v.x, want.x, 1e-4);
    EXPECT_NEAR(v.y, want.y, 1e-4);
}

}  // namespace

TEST(TutorialDirector, AKeyedShowRunsTheScriptWithTheCanvasUpThenDisplaysWhatTheScriptWroteAfterAPause) {
    Director d;
    d.director->ShowTutorial(StepKit::kFull, nullptr);
    EXPECT_TRUE(d.director->isTutorialPlaying);
    EXPECT_TRUE(d.CanvasOn());
    EXPECT_TRUE(d.Calls().empty());  // the load ends on a later frame

    // Waits for the script's first entry and not for a fixed time, so that the next checks fall
    // between the script's run and the display.
    d.world.RunUntil([&] { return !d.Calls().empty(); }, 2);
    // The script itself records the state it found, which proves that the tutorial was marked as
    // playing and the canvas was on before it ran.
    ASSERT_EQ(d.Calls(), std::vector<std::string>{"start full: playing=1 canvas=1"});
    EXPECT_FALSE(d.Active(d.director->mainFocus));  // the display waits 0.02 s for the script

    // Longer than the 0.02 s pause, so the display has been made by now.
    d.world.RunFor(0.05f);
    EXPECT_TRUE(d.Active(d.director->shadowBackground.Get()));
    ASSERT_TRUE(d.Active(d.director->mainFocus));
    ExpectAt(d.director->mainFocus->transform().position(), {3, 4, 0});  // the script's position
    EXPECT_FLOAT_EQ(d.director->mainFocus->GetComponent<Engine::Image>()->color.a, 1.0f);
    EXPECT_TRUE(d.Active(d.director->secondFocus));
    ExpectAt(d.director->secondFocus->transform().position(), {-300, -300, 0});
    // The hand points at the highlight; the file's handPosition (9, 9) is not read.
    ASSERT_TRUE(d.Active(d.director->hand));
    ExpectAt(d.director->hand->transform().position(), {3, 4, 0});
    EXPECT_TRUE(d.Active(d.director->tutorialMessageRight));
    EXPECT_FALSE(d.Active(d.director->tutorialMessageLeft));

    const auto at = Engine::EventSystem::ScreenPointOf(d.director->mainFocus->gameObject());
    ASSERT_TRUE(at.has_value());
    // Asks which element is frontmost at the frame's centre, so that a shadow or message lying
    // over it is reported by its path and does not just look like a tap that did nothing.
    const Engine::GameObject* hit = Engine::EventSystem::UIElementAt(*at);
    EXPECT_EQ(hit, &d.director->mainFocus->gameObject()) << (hit ? hit->Path() : "nothing");
    d.Tap(d.director->mainFocus->gameObject());
    EXPECT_EQ(d.Calls().back(), "tap");
}

TEST(TutorialDirector, AStepWithEveryFlagOffShowsOnlyTheCanvasAndItsSkipStillEndsIt) {
    Director d;
    // Set by hand because a show takes a step key and not a tutorial name; ending the tutorial is
    // expected to clear it.
    d.director->currentTutorialName = "test/bare";
    d.director->ShowTutorial(StepKit::kBare, nullptr);
    d.world.RunFor(0.2f);
    EXPECT_TRUE(d.CanvasOn());
    EXPECT_FALSE(d.Active(d.director->shadowBackground.Get()));
    for (bool shown : {d.Active(d.director->mainFocus), d.Active(d.director->secondFocus), d.Active(d.director->hand),
                       d.Active(d.director->tutorialMessageLeft), d.Active(d.director->tutorialMessageRight)})
        EXPECT_FALSE(shown);

    d.TapSkip();
    // Ending a tutorial writes it to the player's record, and these tests have no player. The
    // error is expected, and the checks after it show that the overlay is closed all the same.
    d.world.ExpectLogged(Engine::LogLevel::Error, "no current player");  // the record needs a player
    EXPECT_FALSE(d.CanvasOn());
    EXPECT_FALSE(d.director->isTutorialPlaying);
    EXPECT_TRUE(d.director->currentTutorialName.empty());
}

TEST(TutorialDirector, AnInvisibleFrameStillTakesTapsRunsTheStepsActionAndCountsThem) {
    Director d;
    d.director->ShowTutorial(StepKit::kInvisible, nullptr);
    d.world.RunFor(0.2f);
    ASSERT_TRUE(d.Active(d.director->mainFocus));
    // The frame is hidden by its alpha and stays active, which is what lets it go on receiving
    // taps.
    EXPECT_FLOAT_EQ(d.director->mainFocus->GetComponent<Engine::Image>()->color.a, 0.0f);
    d.Tap(d.director->mainFocus->gameObject());
    d.world.RunFor(0.5f);  // past the double-tap window
    d.Tap(d.director->mainFocus->gameObject());
    EXPECT_EQ(StepKit::Recorded().taps, 2);
    EXPECT_EQ(d.Calls().front(), "tap total=1");  // counted before the step's action read the count
    EXPECT_EQ(d.director->GetTotalClick(), 2);
    // The click total lives in the director and goes on across taps until it is cleared.
    d.director->ClearAll();
    EXPECT_EQ(d.director->GetTotalClick(), 0);
}

TEST(TutorialDirector, OfTwoOverlappingShowsOnlyTheLaterOneRunsItsScriptAndDisplays) {
    Director d;
    // Holds the first load open so that the second show overtakes it. Letting go afterwards makes
    // the older load finish last, the order in which a late result could wrongly replace the newer
    // step.
    Engine::Addressables::Hold(StepKit::kFull);
    d.director->ShowTutorial(StepKit::kFull, nullptr);
    d.world.Steps(2);
    d.director->ShowTutorial(StepKit::kBare, nullptr);
    d.world.RunFor(0.2f);
    Engine::Addressables::LetGo(StepKit::kFull);
    d.world.RunFor(0.3f);
    // The recorder has no entry from the full step: a load that was overtaken drops its result
    // before its script runs, and so adds no listeners and displays nothing.
    EXPECT_EQ(d.Calls(), std::vector<std::string>{"start: playing=1 canvas=1"});  // only the bare step's script
    EXPECT_FALSE(d.Active(d.director->mainFocus));
    EXPECT_TRUE(d.CanvasOn());
}

TEST(TutorialDirector, AStepThatFailsToLoadTakesTheOverlayDownAndFreesTheBackKeyAndPauseButton) {
    Director d;
    Engine::Addressables::Fail(StepKit::kFull, "gone");
    d.director->ShowTutorial(StepKit::kFull, nullptr);
    // The playing flag goes up as soon as the show is asked for, before the load has succeeded or
    // failed, so a failure has to take it down again.
    EXPECT_TRUE(d.director->isTutorialPlaying);
    d.world.RunFor(0.2f);
    d.world.ExpectLogged(Engine::LogLevel::Error, "could not be loaded");
    d.world.ExpectLogged(Engine::LogLevel::Error, "did not load");
    EXPECT_FALSE(d.director->isTutorialPlaying);
    EXPECT_FALSE(d.CanvasOn());
    EXPECT_TRUE(d.Calls().empty());
}

TEST(TutorialDirector, ASkipListenerThatAsksForTheNextStepContinuesTheChainInsteadOfEndingIt) {
    Director d;
    d.director->currentTutorialName = "test/chain";
    bool skipAction = false;
    // This step's script adds a skip listener that asks for another step, so the tap on skip
    // starts a new show while the old one is still being ended.
    d.director->ShowTutorial(StepKit::kSkipNext, [&] { skipAction = true; });
    d.world.RunFor(0.2f);
    d.TapSkip();
    // The new show keeps the tutorial going under the same name, so the skip neither ends nor
    // records it.
    EXPECT_TRUE(d.director->isTutorialPlaying);
    EXPECT_EQ(d.director->currentTutorialName, "test/chain");
    EXPECT_FALSE(skipAction);  // the chain moved on before the show's own skip action
    d.world.RunFor(0.2f);
    // The order matters: the first step starts, its skip listener runs, and only then does the
    // next step's script start, with the canvas still up.
    EXPECT_EQ(d.Calls(),
              (std::vector<std::string>{"start skip_next: playing=1 canvas=1", "skip", "start: playing=1 canvas=1"}));
    EXPECT_TRUE(d.CanvasOn());
}

TEST(TutorialDirector, ACachedStepShownAgainCarriesNoneOfTheFirstShowingsListenersUntilReleased) {
    Director d;
    d.director->ShowTutorial(StepKit::kFull, nullptr);
    d.world.RunFor(0.2f);
    d.director->ShowTutorial(StepKit::kFull, nullptr);
    d.world.RunFor(0.2f);
    // Drops the entries of the two starts, so that what remains comes from the tap alone.
    StepKit::Recorded().calls.clear();
    d.Tap(d.director->mainFocus->gameObject());
    EXPECT_EQ(d.Calls(), std::vector<std::string>{"tap"});  // one listener: the first was cleared by the script
    // Two shows but one load: the second show got the same cached asset, so listeners left on it
    // by the first would have run as well.
    EXPECT_EQ(Engine::Addressables::LoadCount(StepKit::kFull), 1);
    // Emptying the cache makes the next show load the file again, which raises the count to 2.
    AddressableManager::ReleaseAll();
    d.director->ShowTutorial(StepKit::kFull, nullptr);
    d.world.RunFor(0.2f);
    EXPECT_EQ(Engine::Addressables::LoadCount(StepKit::kFull), 2);
}

TEST(TutorialDirector, EndingATutorialRunsItsContinuationOnceAndKeepsOneThatTheContinuationLeft) {
    Director d;
    int first = 0, second = 0;
    // The playing state is set by hand, so that the end can be tested without showing a step.
    d.director->isTutorialPlaying = true;
    d.director->currentTutorialName = "lose/burn";
    // The continuation assigns to the very field it was started from. The director therefore has
    // to empty the field before the call: clearing it afterwards would lose the new continuation,
    // and leaving it would run the first one again.
    d.director->_callback = [&] {
        ++first;
        d.director->_callback = [&] { ++second; };
    };
    d.director->SkipTutorial("lose/burn");
    d.world.ExpectLogged(Engine::LogLevel::Error, "no current player");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(d.director->_callback);  // the new continuation is kept for the next end
    EXPECT_TRUE(d.director->currentTutorialName.empty());
    EXPECT_FALSE(d.director->isTutorialPlaying);
    // The second end runs the continuation that the first one left: first stays at 1 and second
    // goes to 1.
    d.director->SkipTutorial("feature/other");
    d.world.ExpectLogged(Engine::LogLevel::Error, "no current player");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

namespace {
// A component that has just the event a hook listens to, so the test can fire a burn without a
// kitchen.
struct BurningTray : Engine::Component {
    Engine::Event<> onStartBurning;
};
}  // namespace

// Takes a hook through three endings: its tutorial is skipped, another tutorial takes its place,
// and its tray is destroyed. Each time the hook must be gone from the director's list, and the
// action runs only in the first, while its own tutorial plays.
TEST(TutorialDirector, AKitchenHookActsOnlyWhileItsTutorialPlaysAndGoesWhenTheTutorialEnds) {
    Director d;
    auto* tray = Engine::GameObject::Create("Fryer")->AddComponent<BurningTray>();
    // Used only to add hooks; this step is never shown.
    Root::Scripts::TutorialData step;
    int burnt = 0;

    // Skipped: the hook goes with the tutorial, and a later burn shows nothing.
    d.director->isTutorialPlaying = true;
    d.director->currentTutorialName = "new_restaurant/donut";
    // The hook belongs to the tutorial that is current when it is added, so the name has to be set
    // before this call.
    step.AddKitchenHook(*tray, tray->onStartBurning, [&] { ++burnt; });
    tray->onStartBurning.Invoke();
    EXPECT_EQ(burnt, 1);
    d.director->SkipTutorial("new_restaurant/donut");
    d.world.ExpectLogged(Engine::LogLevel::Error, "no current player");
    // Ending removes the hook on both sides, from the tray's event and from the director's list;
    // the burn after it therefore leaves the count at 1.
    EXPECT_EQ(tray->onStartBurning.Count(), 0u);
    EXPECT_EQ(d.director->TutorialHookCount(), 0u);
    tray->onStartBurning.Invoke();
    EXPECT_EQ(burnt, 1);

    // Another tutorial took over without ending this one: fired, the hook only removes itself.
    d.director->isTutorialPlaying = true;
    d.director->currentTutorialName = "feature/sushi";
    step.AddKitchenHook(*tray, tray->onStartBurning, [&] { ++burnt; });
    // The name changes without an end, so nothing has removed the hook yet. When the burn fires,
    // the hook finds another tutorial current, skips its action and takes itself off.
    d.director->currentTutorialName = "feature/combo";
    tray->onStartBurning.Invoke();
    EXPECT_EQ(burnt, 1);
    EXPECT_EQ(tray->onStartBurning.Count(), 0u);
    EXPECT_EQ(d.director->TutorialHookCount(), 0u);

    // A tray gone before the end: the end forgets the hook without touching the event.
    d.director->currentTutorialName = "feature/sushi";
    step.AddKitchenHook(*tray, tray->onStartBurning, [&] { ++burnt; });
    // The event is a member of the tray and goes with it, so at the end the director must drop the
    // hook without unsubscribing. The frame in between lets the destruction take effect.
    Engine::Destroy(&tray->gameObject());
    d.world.Steps(1);
    d.director->SkipTutorial("feature/sushi");
    d.world.ExpectLogged(Engine::LogLevel::Error, "no current player");
    EXPECT_EQ(d.director->TutorialHookCount(), 0u);
}

// Runs the end first with no menu in the world and then with a small shop, and checks which
// booster's price text is written back.
TEST(TutorialDirector, EndingTheBuyBoosterTutorialPutsTheShopsFirstBoosterBackToItsPriceOrSaysThereIsNone) {
    Director d;
    // No menu: said and skipped, nothing else.
    d.director->currentTutorialName = "feature/buy_booster";
    d.director->SkipUI();
    d.world.ExpectLogged(Engine::LogLevel::Error, "no current player");  // the record needs a player
    EXPECT_TRUE(d.director->currentTutorialName.empty());

    auto* menu = Engine::GameObject::Create("Menu")->AddComponent<RealMenuController>();
    auto* shop = Engine::GameObject::Create("Shop")->AddComponent<PopupShop>();
    // The shop is reached through the menu, and the booster tab sits below the shop with its items
    // under a container. The hierarchy is built to match, because the first item in the container
    // is the one expected to change.
    menu->Shop = shop;
    auto* tab = Engine::GameObject::Create("Boosters")->AddComponent<Panterra::Shop::ShopBoosterController>();
    tab->transform().SetParent(&shop->transform(), false);
    tab->container = Engine::GameObject::Create("Items");
    tab->container->transform().SetParent(&tab->transform(), false);
    Engine::Ref<Panterra::Shop::BoosterView> views[2];
    for (auto& view : views) {
        auto* item = Engine::GameObject::Create("Item");
        item->transform().SetParent(&tab->container->transform(), false);
        view = item->AddComponent<Panterra::Shop::BoosterView>();
        view->cost = item->AddComponent<Engine::Text>();
        // The text reads "FREE" while the price is 30, the state a give-away in the tutorial
        // leaves behind. Setting the price does not touch the text, as the second item shows at
        // the end.
        view->cost->SetText("FREE");
        view->Cost(30);
    }
    for (const char* id : {"feature/other", "feature/buy_booster"}) {
        // Set again for each round, since every end clears the name.
        d.director->currentTutorialName = id;
        d.director->SkipUI();
        d.world.ExpectLogged(Engine::LogLevel::Error, "no current player");
    }
    EXPECT_EQ(views[0]->cost->text, "30") << "the first item, once, at the buy-booster tutorial's end";
    // The second item has the same price and the same text but keeps "FREE", so only the
    // container's first item is put back.
    EXPECT_EQ(views[1]->cost->text, "FREE");
}
