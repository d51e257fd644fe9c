/*
 * Exercises the popup controller's stack in a world built from the game's popup prefab. The cases
 * open popups through the fixture, which sorts, shows and then turns the dim on, and read back
 * sorting orders, stack size and dim state. Showing and closing take simulated time in 0.05 s
 * frames, so checks that depend on a finished animation come after RunFor. Popups made by the
 * fixture share a template order of 10, which makes the expected numbers comparable between cases.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/popup/PopupNotification.h"
#include "tests/foundation/popup/PopupFixture.h"

using namespace Engine;
using namespace PopupTesting;

TEST(PopupStack, PlacesEachPopupTwoAboveTheLastWithTheDimBetween) {
    PopupWorld w;
    auto* a = w.MakePopup("A", 10);
    auto* b = w.MakePopup("B", 10);
    w.Open(a);
    EXPECT_EQ(PopupWorld::Order(a), 11);  // its template's order + 1
    EXPECT_EQ(w.Dim(), 0);
    w.Open(b);
    // A lies at 11, so the dim goes one above it, to 12, and B one above the dim, to 13.
    EXPECT_EQ(w.Dim(), 12);
    EXPECT_EQ(PopupWorld::Order(b), 13);
    EXPECT_TRUE(w.DimOn());
    w.Open(b);  // already on the stack: not pushed again
    EXPECT_EQ(w.Stack(), 2u);

    // Releasing B resets its order to 0 and drops the dim to just under A: 11 - 1 = 10.
    w.controller->ReleaseStack();
    EXPECT_EQ(PopupWorld::Order(b), 0);
    EXPECT_EQ(w.Dim(), 10);
    EXPECT_TRUE(w.DimOn());
    w.controller->ReleaseStack();
    EXPECT_EQ(w.Dim(), 0);
    EXPECT_FALSE(w.DimOn());
    w.controller->ReleaseStack();  // empty: only the dim
    EXPECT_FALSE(w.DimOn());
    w.Open(a);
    EXPECT_EQ(PopupWorld::Order(a), 1) << "released once, it lies at 1";
}

TEST(PopupStack, CloseTakesOnlyItsOwnEntryAndHideKeepsIt) {
    PopupWorld w;
    auto* a = w.MakePopup("A");
    auto* b = w.MakePopup("B");
    w.Open(a);
    w.Open(b);
    bool ran = false;
    a->Close([&] { ran = true; });
    // The callback and the removal from the stack are checked after 0.4 s, which is 8 frames.
    w.world.RunFor(0.4f);
    EXPECT_TRUE(ran);
    ASSERT_EQ(w.Stack(), 1u);
    EXPECT_EQ(w.controller->stackPopup.back().Get(), static_cast<PopupController::IPopupOfController*>(b));
    EXPECT_EQ(PopupWorld::Order(b), 13);
    EXPECT_EQ(w.Dim(), 12);

    b->Hide({});
    w.world.RunFor(0.4f);
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_EQ(w.Stack(), 1u);
}

TEST(PopupStack, TheBackKeyWaitsForTheScaleInAndSkipsADestroyedTop) {
    PopupWorld w;
    auto* a = w.MakePopup("A");
    int exits = 0;
    a->exitAction = [&] { ++exits; };
    w.Open(a);
    w.world.RunFor(0.3f);
    // At 0.3 s the popup is still scaling in, so the key is ignored; by 0.4 s finishShow is set.
    w.controller->CloseLatestPopup();
    EXPECT_EQ(exits, 0);
    w.world.RunFor(0.1f);
    EXPECT_TRUE(a->finishShow);
    w.controller->CloseLatestPopup();
    EXPECT_EQ(exits, 1);

    auto* b = w.MakePopup("B");
    b->exitAction = [] { FAIL() << "a destroyed popup's action"; };
    w.Open(b);
    w.world.RunFor(0.4f);
    // A's action only counts and closes nothing, so A is still under B and takes the key once B is
    // destroyed.
    Destroy(&b->gameObject());
    w.controller->CloseLatestPopup();
    EXPECT_EQ(exits, 2);
    w.world.Step();
    // Only A, at 11, is left to sort against. Counting B at 13 would have put the dim at 14.
    w.Open(w.MakePopup("C"));
    EXPECT_EQ(w.Dim(), 12) << "the dead entry was dropped before sorting";
}

TEST(PopupStack, AConflictChoiceOverAnotherPopupLeavesTheStackAsItWas) {
    PopupWorld w;
    auto* a = w.MakePopup("A");
    w.Open(a);
    w.controller->LockScene2(true);
    std::vector<std::string> chosen;
    w.controller->ShowConflict([&] { chosen.push_back("local"); }, [&] { chosen.push_back("remote"); });
    EXPECT_EQ(w.Stack(), 2u);
    EXPECT_FALSE(w.LockShown()) << "the lock makes way for the choice";
    w.world.RunFor(0.4f);
    w.controller->CloseLatestPopup();  // the back key chooses remote
    EXPECT_EQ(chosen, std::vector<std::string>{"remote"});
    // The lock is back as soon as the choice is made, while the choice's stack entry is checked
    // only after the closing time.
    EXPECT_TRUE(w.LockShown());
    w.world.RunFor(0.4f);
    ASSERT_EQ(w.Stack(), 1u);
    EXPECT_EQ(w.controller->stackPopup.back().Get(), static_cast<PopupController::IPopupOfController*>(a));
    EXPECT_EQ(PopupWorld::Order(a), 11);
    EXPECT_EQ(w.Dim(), 10);
    EXPECT_TRUE(w.DimOn());
}

TEST(PopupStack, ResetDestroysEveryPopupAndHidesTheDimAndLocks) {
    PopupWorld w;
    w.Open(w.MakePopup("A"));
    w.controller->ShowNotification("noti_update_title", {}, "", {}, {}, false);
    w.controller->LockScene(true);
    w.controller->LockScene2(true);
    w.controller->ResetPopup();
    // Destruction is deferred, so a frame must run before the children are counted.
    w.world.Step();
    EXPECT_EQ(w.Stack(), 0u);
    EXPECT_EQ(w.controller->transform().childCount(), 0u);
    EXPECT_FALSE(w.DimOn());
    EXPECT_FALSE(w.LockShown());
    EXPECT_FALSE(w.controller->lockScene->gameObject().activeSelf());
    // The shared notice is made anew.
    w.controller->ShowNotification("noti_update_title", {}, "", {}, {}, false);
    EXPECT_EQ(w.Stack(), 1u);
}

TEST(PopupController, QuittingClearsThePauseTime) {
    PopupWorld w;
    PlayerPrefs::SetString("pause_time", "638000000000000000");
    Application::RaiseQuit();
    // The fallback tells a missing key from a stored one: a deleted key would read back as
    // "unset".
    EXPECT_EQ(PlayerPrefs::GetString("pause_time", "unset"), "");
}
