/*
 * Drives the Apple login component against a scripted local sign-in and checks which of the two
 * callbacks fires and whether a user id ends up in PlayerPrefs. A test that needs platform support
 * sets the static LocalAppleSignIn switches before calling Started(), because the manager is made
 * in the component's first frame. Results are then read from the callback counters and from the
 * stored id.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/firebase/SignInWithApple.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"
#include "platform/applesignin/AppleSignIn.h"

namespace {

using Platform::AppleSignIn::CredentialKind;
using Platform::AppleSignIn::LocalAppleSignIn;

class AppleSignInTest : public ::testing::Test {
protected:
    SignInWithApple& Started() {
        auto* s = Engine::GameObject::Create("Apple")->AddComponent<SignInWithApple>();
        world.Step();  // its first frame makes the manager
        return *s;
    }
    struct Outcome {
        int success = 0, fail = 0;
    };
    // Runs the world until either callback has fired or the limit is used up, then steps two more
    // frames so that a second callback would show up in the counts.
    Outcome SignIn(SignInWithApple& s, float limit = 2) {
        Outcome o;
        s.SignInWithAppleButtonPressed([&] { ++o.success; }, [&] { ++o.fail; });
        world.RunUntil([&] { return o.success + o.fail > 0; }, limit);
        world.Steps(2);
        return o;
    }
    // The fallback text tells a missing key apart from an id that was stored as an empty string.
    static std::string StoredId() { return Engine::PlayerPrefs::GetString(SignInWithApple::AppleUserIdKey, "<none>"); }

    Engine::TestWorld world;
};

TEST_F(AppleSignInTest, WithoutPlatformSupportEverySignInFails) {
    auto& s = Started();
    EXPECT_FALSE(s.HasManager());
    Outcome o;
    s.SignInWithAppleID([&] { ++o.success; }, [&] { ++o.fail; });
    // The world has not been stepped since the call, so the failure must come from inside the call
    // itself.
    EXPECT_EQ(o.fail, 1) << "at once";
    EXPECT_EQ(o.success, 0);
    s.AttemptQuickLogin();
    EXPECT_EQ(StoredId(), "<none>");
}

TEST_F(AppleSignInTest, OutcomesOfTheLogin) {
    LocalAppleSignIn::SetSupported(true);
    LocalAppleSignIn::SetIdentity("001234.apple", "a@privaterelay.invalid", "A B");
    auto& s = Started();
    ASSERT_TRUE(s.HasManager());

    auto ok = SignIn(s);
    EXPECT_EQ(ok.success, 1);
    EXPECT_EQ(ok.fail, 0);
    EXPECT_EQ(StoredId(), "001234.apple");

    // Removes the id left by the successful login; otherwise the check after the cancelled one
    // would still find 001234.apple.
    Engine::PlayerPrefs::DeleteKey(SignInWithApple::AppleUserIdKey);
    LocalAppleSignIn::SetFailure("the player cancelled");
    auto cancelled = SignIn(s);
    EXPECT_EQ(cancelled.fail, 1);
    EXPECT_EQ(cancelled.success, 0);
    EXPECT_EQ(StoredId(), "<none>");

    LocalAppleSignIn::SetFailure("");
    LocalAppleSignIn::SetNeverAnswer(true);
    SignInWithApple::loginTimeoutSeconds = 3;
    // The limit of 5 is longer than the login timeout of 3, so the component's own timeout ends
    // the wait. With the default limit of 2 both counts would still be 0.
    auto silent = SignIn(s, 5);
    EXPECT_EQ(silent.fail, 1) << "the wait ends";
    EXPECT_EQ(silent.success, 0);
    world.ExpectLogged(Engine::LogLevel::Error, "Sign in with Apple: no answer in time");
}

TEST_F(AppleSignInTest, QuickLoginKeepsOnlyAnAppleIdCredential) {
    LocalAppleSignIn::SetSupported(true);
    LocalAppleSignIn::SetIdentity("007.apple", "", "");
    auto& s = Started();

    s.AttemptQuickLogin();  // nothing remembered
    world.Steps(2);
    EXPECT_EQ(StoredId(), "<none>");

    LocalAppleSignIn::SetQuickLogin(true, CredentialKind::Password);
    s.AttemptQuickLogin();
    world.Steps(2);
    EXPECT_EQ(StoredId(), "<none>");

    LocalAppleSignIn::SetQuickLogin(true, CredentialKind::AppleId);
    s.AttemptQuickLogin();
    world.Steps(2);
    EXPECT_EQ(StoredId(), "007.apple");
}

}  // namespace
