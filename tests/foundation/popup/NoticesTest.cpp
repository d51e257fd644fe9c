/*
 * Drives the notices, toasts and loading lock through the popup controller of a PopupWorld. The
 * controller keeps one notice instance and initialises it again for each call, so the tests watch
 * what carries over between uses: texts, hidden parts, button listeners and the popup stack.
 * Showing a notice adds to the stack, and pressing OK does not take it off again, while the close
 * button does. Time is advanced by hand between opening, pressing and checking.
 */
#include <gtest/gtest.h>

#include "app/LockSceneAnimation.h"
#include "data/firebase/FirebaseHandler.h"
#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/NotificationText.h"
#include "foundation/popup/NotificationTextController.h"
#include "foundation/popup/PopupNotification.h"
#include "platform/backend/RemoteConfig.h"
#include "tests/foundation/popup/PopupFixture.h"

using namespace Engine;
using namespace PopupTesting;
using Panterra::DataHelper::FirebaseHandler;

namespace {
std::string Shown(const Ref<Text>& text) { return text ? text->text : "<none>"; }
// Fills the defaults of the shared configuration, so values can be read without any fetch.
void SetRemote(std::vector<std::pair<std::string, Platform::Backend::ConfigDefault>> values) {
    Platform::Backend::RemoteConfig::DefaultInstance().SetDefaultsAsync(values);
}
}  // namespace

TEST(PopupNotification, AGenericNoticeShowsItsTextsAndItemAndOkHidesIt) {
    PopupWorld w;
    int oks = 0;
    // The last argument decides whether the item picture and its particles are shown; the empty
    // message in the middle hides the message container.
    w.controller->ShowNotification(
        "noti_update_title", {}, "", {}, [&] { ++oks; }, false);
    auto* notice = w.controller->Notification.Get();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Shown(notice->title), "Update available");
    EXPECT_FALSE(notice->container->activeSelf()) << "an empty message hides its container";
    EXPECT_FALSE(notice->imageItem->gameObject().activeSelf());
    EXPECT_FALSE(notice->particleObj->activeSelf());
    EXPECT_FALSE(notice->closeButton->gameObject().activeSelf());

    // While it is on screen, another notice is dropped.
    w.controller->ShowNotification(
        "quit_button", {}, "", {}, [] { FAIL() << "a dropped notice's action"; }, false);
    // The second call came while the notice was up, so neither its title nor its action was taken
    // over.
    EXPECT_EQ(Shown(notice->title), "Update available");

    w.world.RunFor(0.4f);
    w.controller->CloseLatestPopup();  // the back key presses OK
    EXPECT_EQ(oks, 1);
    w.world.RunFor(0.4f);
    EXPECT_FALSE(notice->gameObject().activeSelf());
    EXPECT_EQ(w.Stack(), 1u) << "OK hides; the caller's action releases";

    // The same instance, re-initialised: the message and the item come back.
    w.controller->ReleaseStack();
    w.controller->ShowNotification("noti_update_title", {}, "quit_popup_description", {}, {}, true);
    EXPECT_EQ(w.controller->Notification.Get(), notice);
    EXPECT_TRUE(notice->container->activeSelf());
    EXPECT_EQ(Shown(notice->message), "Do you really want to leave the game?");
    EXPECT_TRUE(notice->imageItem->gameObject().activeSelf());
    EXPECT_EQ(notice->imageItem->sprite, "item_gift");
    EXPECT_TRUE(notice->particleObj->activeSelf());
    // The negative spacing goes with the item picture and draws the entries of the column closer
    // together.
    EXPECT_EQ(notice->imageItem->gameObject().parent()->GetComponent<VerticalLayoutGroup>()->spacing, -50);
}

TEST(PopupNotification, TheUpdateNoticeHasNoCloseButtonWhenTheUpdateIsForced) {
    PopupWorld w;
    // Has to be set before the notice is shown, because the close button is decided while it is
    // being set up.
    SetRemote({{"VERSION_FORCE_UPDATE", true}});
    int updates = 0;
    w.controller->ShowNotification("noti_update_title", {}, "noti_update_description", {}, "noti_update_update_button",
                                   {}, [&] { ++updates; });
    auto* notice = w.controller->Notification.Get();
    EXPECT_FALSE(notice->closeButton->gameObject().activeSelf());
    EXPECT_EQ(Shown(notice->okText), "Update");
    EXPECT_EQ(Shown(notice->message), "A new version of the game is out.\nPlease update to keep playing.");
    w.world.RunFor(0.4f);
    notice->buttonOk->ButtonCall();
    w.world.RunFor(0.4f);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(notice->gameObject().activeSelf()) << "OK does not close a forced update";
}

TEST(PopupNotification, TheCloseButtonReleasesTheStackOnceHoweverOftenTheNoticeServed) {
    PopupWorld w;
    auto* below = w.MakePopup("Below");
    w.Open(below);
    // Two rounds reuse one notice. If each setup added another close listener, the second round
    // would release twice and take the stack from 2 to 0, closing the popup below as well; it has
    // to end at 1 both times.
    for (int round = 0; round < 2; ++round) {
        w.controller->ShowNotification("noti_update_title", {}, "", {}, "noti_update_update_button", {}, {});
        auto* notice = w.controller->Notification.Get();
        ASSERT_TRUE(notice->closeButton->gameObject().activeSelf());
        EXPECT_EQ(w.Stack(), 2u);
        w.world.RunFor(0.4f);
        w.controller->CloseLatestPopup();  // the back key runs the close button's listeners
        w.world.RunFor(0.4f);
        EXPECT_FALSE(notice->gameObject().activeSelf());
        EXPECT_EQ(w.Stack(), 1u) << "round " << round;
    }
}

TEST(PopupNotification, TheQuitConfirmationQuitsOnOkAndClosesByItsButton) {
    PopupWorld w;
    w.controller->ShowQuit();
    // The quit confirmation is fetched as the controller's first child, not through Notification.
    auto* quit = w.controller->transform().GetChild(0)->gameObject().GetComponent<PopupNotification>();
    EXPECT_EQ(Shown(quit->message), "Do you really want to leave the game?");
    EXPECT_EQ(Shown(quit->okText), "Quit");
    EXPECT_TRUE(quit->closeButton->gameObject().activeSelf());
    // Closing comes first, to show that it empties the stack without asking to quit; only OK makes
    // the request.
    quit->closeButton->onClick.Invoke();
    EXPECT_EQ(w.Stack(), 0u);
    EXPECT_FALSE(Application::quitRequested());
    quit->buttonOk->ButtonCall();
    EXPECT_TRUE(Application::quitRequested());
}

TEST(PopupController, TheVersionGateAcceptsExactlyTheListedVersions) {
    struct Case {
        const char* installed;
        const char* remote;
        bool accepted;
    } cases[] = {
        {"1.2.0", "1.2.0#1.3.0", true},    {"1.3.0", "1.2.0#1.3.0", true}, {"1.2", "1.2.0#1.3.0", false},
        {"1.3.0.1", "1.2.0#1.3.0", false}, {"1.2.0", "", false},           {"1.2.0", "1.2.0", true},
    };
    for (auto& c : cases)
        EXPECT_EQ(PopupController::IsVersionAccepted(c.installed, c.remote), c.accepted) << c.installed;

    PopupWorld w;
    Application::SetVersion("1.2");
    SetRemote({{"VERSION", std::string("1.2.0#1.3.0")}});
    w.world.Steps(5);
    EXPECT_FALSE(w.controller->isForceUpdate) << "it waits for the fetch";
    EXPECT_EQ(w.Stack(), 0u);
    // Set by hand in place of a finished fetch. Until then the controller does not judge the
    // version, although "1.2" is already missing from the list.
    FirebaseHandler::isDataFetch = true;
    w.world.Step();
    EXPECT_TRUE(w.controller->isForceUpdate);
    auto* notice = w.controller->Notification.Get();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Shown(notice->title), "Update available");
    notice->buttonOk->ButtonCall();
    EXPECT_EQ(Application::lastOpenedURL(), w.controller->storePageUrl);
}

TEST(NotificationTextController, AToastWaitsForItsTemplateThenRisesAndGoes) {
    PopupWorld w;
    auto* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<Canvas>();
    auto* toasts = overlay->AddComponent<NotificationTextController>();
    // Toasts are created as children of this canvas, which is why the child count tells whether
    // one exists.
    toasts->canvasCommon = overlay->GetComponent<Canvas>();
    w.world.Step();
    EXPECT_EQ(ServiceLocator::Instance().Resolve<NotificationTextController>(), toasts);

    toasts->ShowText("Life +1", 99);
    // The request is kept while there is no template; no toast appears in these frames, and the
    // first step after the template arrives creates it.
    w.world.Steps(4);
    EXPECT_EQ(overlay->transform().childCount(), 0u);
    toasts->ReceiveNotificationTextPrefab(Prefab{"prefabs/popup/NotificationText"});
    w.world.Step();
    ASSERT_EQ(overlay->transform().childCount(), 1u);
    // A Ref turns false once its object is destroyed, which is what ends the loop below; a raw
    // pointer would dangle.
    Ref<GameObject> toast(&overlay->transform().GetChild(0)->gameObject());
    EXPECT_EQ(toast->GetComponent<NotificationText>()->text->text, "Life +1");
    EXPECT_EQ(toast->GetComponent<Canvas>()->sortingOrder, 99);

    // Starts below zero so that a first height of 0 passes the check that the toast never sinks.
    float last = -1;
    float alive = 0;
    // The limit of two seconds ends the loop even if the toast never goes away.
    while (toast && alive < 2) {
        EXPECT_GE(toast->transform().localPosition.y, last);
        EXPECT_EQ(toast->transform().localPosition.x, 0);
        // Stored before the step, since the toast may be gone after it; the final value is the
        // last height seen, which has to be above 150.
        last = toast->transform().localPosition.y;
        w.world.Step();
        alive += w.world.frameTime();
    }
    EXPECT_FALSE(toast);
    EXPECT_NEAR(alive, 0.7f, 0.11f);
    EXPECT_GT(last, 150);
}

TEST(LockSceneAnimation, TheLoadingLockCountsDotsEverySecondWhileShown) {
    PopupWorld w;
    auto* lock = w.controller->lockSceneLoaData->GetComponent<LockSceneAnimation>();
    auto shown = [&] { return Shown(lock->loadingText->GetComponent<Text>()); };
    w.controller->LockScene2(true);
    EXPECT_EQ(shown(), "Loading   ");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        // Slightly more than a second, so each pass crosses exactly one tick; four passes add up
        // to 4.08 seconds and still hold four ticks.
        w.world.RunFor(1.02f);
        seen.push_back(shown());
    }
    // Each dot replaces a trailing space and is matched by a new leading one, so the word stays
    // centred; the fourth tick wraps round to the start.
    EXPECT_EQ(seen, (std::vector<std::string>{" Loading.  ", "  Loading.. ", "   Loading...", "Loading   "}));
    w.controller->LockScene2(false);
    // Hiding resets the counter, so the next showing starts without dots wherever the last one
    // stopped.
    EXPECT_EQ(lock->index, 0);
    w.controller->LockScene2(true);
    EXPECT_EQ(shown(), "Loading   ");
}

TEST(PopupNotification, TheComingSoonNoticeSharesTheOneNoticeWhateverItsTemplate) {
    PopupWorld w;
    int oks = 0;
    w.controller->ShowComingSoonNotification("noti_update_title", {}, "quit_popup_description", {}, [&] { ++oks; });
    auto* notice = w.controller->Notification.Get();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->gameObject().name, "PopupComingSoon");
    // Setup has to cope with this empty reference, also when the instance later serves a generic
    // notice.
    EXPECT_FALSE(notice->imageItem) << "this template has no item picture";
    notice->buttonOk->ButtonCall();
    w.world.RunFor(0.4f);
    EXPECT_EQ(oks, 1);
    w.controller->ReleaseStack();

    // Hidden, it serves the next notice of another kind.
    w.controller->ShowNotification("quit_button", {}, "", {}, {}, false);
    // The notice is reused although it was built from the other template, so the controller still
    // has a single child.
    EXPECT_EQ(w.controller->Notification.Get(), notice);
    EXPECT_EQ(Shown(notice->title), "Quit");
    EXPECT_EQ(w.controller->transform().childCount(), 1u);
}
