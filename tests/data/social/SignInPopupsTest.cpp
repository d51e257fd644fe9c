// The two popups that start the account link, from their real templates: the sign-in choices and the
// reward offer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Loader.h"
#include "data/MenuController.h"
#include "data/firebase/SignInWithApple.h"
#include "data/social/PopupLoginFacebookReward.h"
#include "data/social/PopupSignInOption.h"
#include "engine/core/SceneManager.h"
#include "foundation/button/BaseButton.h"
#include "map/RealMenuController.h"
#include "map/UserInfoUi.h"
#include "platform/applesignin/AppleSignIn.h"
#include "retention/LifeButton.h"
#include "retention/LivesManager.h"
#include "tests/data/social/LinkWorld.h"

namespace LinkTesting {
namespace {

// Stands in for the lives button by replacing Display with a counter, so a test sees how often
// lives were asked for without any of the real button's display.
struct RecordingLifeButton : LifeButton {
    int displays = 0;
    void Display() override { ++displays; }
};

enum class Kind { SignIn, Reward };

// Opens either popup with callbacks that record into the fixture and finds it again among the
// popup controller's children. Tests press its buttons and then compare the login requests, the
// link results and the count of fail calls.
class SignInPopups : public LinkWorld {
public:
    // Opens the popup through the catalogue; fail counts into `fails`.
    PopupBase* Open(Kind kind, bool askLife, bool reload = false) {
        auto finish = [this](ResolveDataResult r) { finished.push_back(r); };
        auto fail = [this] { ++fails; };
        // Both calls take the same arguments. The popup is then looked up by its type, which works
        // at once because it is created during the call, before any frame.
        if (kind == Kind::SignIn) popups->ShowSignInOption(finish, reload, askLife, fail);
        else popups->ShowRewardLinkFacebook(finish, reload, askLife, fail);
        // The casts give both branches one type, which the conditional needs. A popup that was not
        // found stays null, so callers check the result.
        return kind == Kind::SignIn ? static_cast<PopupBase*>(Find<PopupSignInOption>())
                                    : static_cast<PopupBase*>(Find<PopupLoginFacebookReward>());
    }
    template <class P>
    P* Find() const {
        // Skips destroyed popups but not ones that are still closing. An empty result therefore
        // means that the popup is really gone, not just on its way out.
        auto& root = popups->transform();
        for (std::size_t i = 0; i < root.childCount(); ++i) {
            auto& g = root.GetChild(i)->gameObject();
            if (auto* p = g.GetComponent<P>(); p && !g.IsDestroyed()) return p;
        }
        return nullptr;
    }
    // The map's controller with its top bar and a lives button that records its Display.
    RecordingLifeButton* AddMenu() {
        // Has to run before the popup's button is pressed, as the lives button is reached through
        // the map's controller and its top bar.
        auto* menu = Engine::GameObject::Create("Menu")->AddComponent<RealMenuController>();
        menu->userInfo = Engine::GameObject::Create("UserBar")->AddComponent<UserInfoUi>();
        auto* life = Engine::GameObject::Create("LifeButton")->AddComponent<RecordingLifeButton>();
        menu->userInfo->lifeButton = life;
        world.Step();
        return life;
    }
    // Counts over the whole test, so a test that opens several popups compares against a number
    // taken just before the press.
    int Logins() const {
        int n = 0;
        for (const auto& r : fb->Requests()) n += r.kind == "login";
        return n;
    }
    int fails = 0;
};

TEST_F(SignInPopups, TheTemplatesNameTheirButtonsAndTheSignInWakesWithTheAppleChoiceHidden) {
    auto* popup = static_cast<PopupSignInOption*>(Open(Kind::SignIn, false));
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->btnSignInWithApple->gameObject().activeSelf());
    ASSERT_TRUE(popup->iosObject);
    EXPECT_FALSE(popup->iosObject->activeSelf());
    EXPECT_TRUE(popup->btnSignInWithFacebook->gameObject().activeSelf());
    EXPECT_TRUE(popup->btnExit->gameObject().activeSelf());
    EXPECT_TRUE(popup->GetComponent<SignInWithApple>());

    // Opened while the sign-in popup is still up, so the two templates are also shown to work side
    // by side.
    auto* reward = static_cast<PopupLoginFacebookReward*>(Open(Kind::Reward, false));
    ASSERT_TRUE(reward);
    EXPECT_TRUE(reward->btnLogin && reward->btnClose) << "the reward template names both buttons";
}

// The second round links a player who is linked already, so the expected result is the same
// LOCAL_DATA_SYNC with the success notice for both popups.
TEST_F(SignInPopups, EachPopupsLoginButtonClosesItAndLinksOnceItHasScaledOut) {
    for (Kind kind : {Kind::SignIn, Kind::Reward}) {
        SCOPED_TRACE(kind == Kind::SignIn ? "sign-in" : "reward");
        finished.clear();
        auto* popup = Open(kind, false);
        ASSERT_TRUE(popup);
        // Lets the popup finish opening. Other tests press before the first frame on purpose and
        // expect different behaviour.
        world.RunFor(0.4f);
        auto button = kind == Kind::SignIn ? static_cast<PopupSignInOption*>(popup)->btnSignInWithFacebook
                                           : static_cast<PopupLoginFacebookReward*>(popup)->btnLogin;
        const int logins = Logins();
        button->ButtonCall();
        // One frame is 0.05 s. The login must not begin yet, because the link is started by the
        // end of the closing animation and not by the press.
        world.Step();
        EXPECT_EQ(Logins(), logins) << "no login while the popup scales out";
        EXPECT_FALSE(popups->lockSceneLoaData->gameObject().activeSelf());
        // One frame more than the closing animation, so that the popup's last frame and what it
        // starts have both run.
        world.RunFor(PopupBase::HideDuration + 0.05f);
        EXPECT_FALSE(Find<PopupSignInOption>() || Find<PopupLoginFacebookReward>());
        EXPECT_EQ(Logins(), logins + 1);
        EXPECT_TRUE(popups->lockSceneLoaData->gameObject().activeSelf());
        EXPECT_EQ(RunToNotice(), "noti_fb_title_success");
        EXPECT_EQ(finished, (std::vector<ResolveDataResult>{ResolveDataResult::LOCAL_DATA_SYNC}));
        // Leaving through the login button is not a refusal, so the fail callback stays unused
        // even though the popup closed.
        EXPECT_EQ(fails, 0);
        // Clears the notice, so the next popup opens on an empty stack and RunToNotice does not
        // find the old notice at once.
        PressOk();
    }
}

// The back key once the popup is up is its exit (sign-in) or close (reward) button.
struct BackCase {
    const char* name;
    Kind kind;
    // Lives are asked for when both hold: askLife without the map has no button to call, and the
    // map without askLife leaves the button alone.
    bool askLife, menu;
    int displays;
};

class SignInPopupBack : public SignInPopups, public ::testing::WithParamInterface<BackCase> {};

TEST_P(SignInPopupBack, ClosesAfterAskingForLivesWhenAskedAndRunsFail) {
    const BackCase& k = GetParam();
    // Stays null without the map, and the check below then takes the number of displays as 0.
    RecordingLifeButton* life = k.menu ? AddMenu() : nullptr;
    auto* popup = Open(k.kind, k.askLife);
    ASSERT_TRUE(popup);
    world.RunFor(0.4f);
    popups->CloseLatestPopup();
    // Checked without a frame in between: the lives are asked for during the press, while fail
    // comes only when the popup has scaled out.
    EXPECT_EQ(life ? life->displays : 0, k.displays);
    EXPECT_EQ(fails, 0) << "fail waits for the popup to close";
    world.RunFor(PopupBase::HideDuration + 0.05f);
    EXPECT_EQ(fails, 1);
    EXPECT_FALSE(Find<PopupSignInOption>() || Find<PopupLoginFacebookReward>());
    EXPECT_EQ(popups->stackPopup.size(), 0u);
    EXPECT_EQ(Logins(), 0);
}

// The case with askLife and no map expects 0 displays, and shows that the popup still closes and
// runs fail when there is no controller to ask.
const BackCase kBackCases[] = {
    {"SignInAskLifeWithMap", Kind::SignIn, true, true, 1}, {"SignInAskLifeWithoutMap", Kind::SignIn, true, false, 0},
    {"SignInPlain", Kind::SignIn, false, true, 0},         {"RewardAskLifeWithMap", Kind::Reward, true, true, 1},
    {"RewardPlain", Kind::Reward, false, true, 0},
};
INSTANTIATE_TEST_SUITE_P(Each, SignInPopupBack, ::testing::ValuesIn(kBackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SignInPopups, TheBackKeyBeforeTheFirstFrameLeavesTheSignInAtOnceAndOnlyClosesTheReward) {
    auto* signIn = Open(Kind::SignIn, true);
    ASSERT_TRUE(signIn);
    // No frame has run since the popup opened, so its early exit action is still in place. It
    // takes the popup off the stack and runs fail at once, without a closing animation.
    signIn->exitAction();
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(popups->stackPopup.size(), 0u);
    // The stack is empty already, but the object itself takes a frame to be destroyed.
    world.Step();
    EXPECT_FALSE(Find<PopupSignInOption>());

    auto* reward = Open(Kind::Reward, true);
    ASSERT_TRUE(reward);
    reward->exitAction();
    world.RunFor(PopupBase::HideDuration + 0.05f);
    EXPECT_FALSE(Find<PopupLoginFacebookReward>());
    // Still the 1 from the sign-in popup. Code that waits for fail gets no call when the reward
    // popup is left this early.
    EXPECT_EQ(fails, 1) << "the reward popup's early back key only closes";
    EXPECT_EQ(popups->stackPopup.size(), 0u);
}

TEST_F(SignInPopups, AppleSignInClosesThePopupWhetherItSucceedsOrNot) {
    using Platform::AppleSignIn::LocalAppleSignIn;
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"succeeds", [] { LocalAppleSignIn::SetSupported(true); }},
        {"fails",
         [] {
             LocalAppleSignIn::SetSupported(true);
             LocalAppleSignIn::SetFailure("the player cancelled");
         }},
        {"unsupported", [] { LocalAppleSignIn::SetSupported(false); }},
    };
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        set();
        auto* popup = static_cast<PopupSignInOption*>(Open(Kind::SignIn, false));
        ASSERT_TRUE(popup);
        world.RunFor(0.4f);
        popup->SignInWithAppleID();
        // Long enough for both the answer of the sign-in and the closing animation after it.
        world.RunFor(2);
        EXPECT_FALSE(Find<PopupSignInOption>());
        EXPECT_EQ(popups->stackPopup.size(), 0u);
        // A failed or unsupported Apple sign-in closes the popup without the fail callback, just
        // as a successful one does.
        EXPECT_EQ(fails, 0);
        // The failure text would otherwise stay set for the cases that follow.
        LocalAppleSignIn::SetFailure("");
    }
    Engine::ConsumeLoggedMatching(Engine::LogLevel::Error, ".*Apple.*");
}

TEST_F(SignInPopups, WithTheReloadFlagTheSuccessOkRestartsTheLivesAndLoadsTheMap) {
    std::vector<std::string> built;
    // Replaces the map scene with a builder that just notes the call, so a load can be counted
    // without building the map.
    Engine::SceneManager::RegisterBuilder("menu", [&built](Engine::Scene&) { built.push_back("menu"); });
    auto* holder = Engine::GameObject::Create("MenuData");
    // The reload replaces the scene, so the objects needed during and after it have to be kept
    // across the load.
    Engine::DontDestroyOnLoad(holder);
    holder->AddComponent<Panterra::Controller::MenuController>()->isLoaded = true;
    Engine::Instantiate(Engine::Prefab{"prefabs/loading/Loader"});
    auto* livesObject = Engine::GameObject::Create("Lives");
    Engine::DontDestroyOnLoad(livesObject);
    auto* lives = livesObject->AddComponent<Quillmoor::Common::LivesManager>();
    // The popup controller is given this very object, which lets the test see its restart through
    // calculateSteps.
    popups->LivesManager = lives;
    world.Step();

    // The plain link goes first, because the reload destroys the shared notice. The counts are
    // cumulative: no build after the first round, one after the second.
    for (bool reload : {false, true}) {
        SCOPED_TRACE(reload ? "reload" : "no reload");
        // Cleared in each round, so a true value below can only come from a restart in this round.
        lives->calculateSteps = false;
        EXPECT_EQ(Link(reload), "noti_fb_title_success");
        PressOk();
        world.RunFor(3);
        EXPECT_EQ(built.size(), reload ? 1u : 0u);
        EXPECT_EQ(lives->calculateSteps, reload) << "the lives manager started again";
        // The notice handle turns false once its object is destroyed. Without a reload the notice
        // is hidden but kept for the next use.
        EXPECT_EQ(static_cast<bool>(popups->Notification), !reload) << "a reset destroys the kept notice";
    }
}

}  // namespace
}  // namespace LinkTesting
