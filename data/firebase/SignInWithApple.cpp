/*
 * Start creates the Apple manager where the platform supports it, Update drives it each frame, and
 * both kinds of login go through it. The button login ends in one of the caller's callbacks after
 * a success, an error or the deadline; the quick login reports nothing to its caller. Both keep
 * the Apple user id they receive in PlayerPrefs.
 */
#include "data/firebase/SignInWithApple.h"

#include "data/firebase/AnswerDeadline.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/applesignin/AppleSignIn.h"

using Panterra::DataHelper::AnswerDeadline;
namespace Apple = Platform::AppleSignIn;

namespace {
Engine::StaticReset reset{[] { SignInWithApple::loginTimeoutSeconds = 120.0f; }};
}  // namespace

SignInWithApple::SignInWithApple() = default;
SignInWithApple::~SignInWithApple() = default;

void SignInWithApple::Start() {
    // On other platforms manager_ stays null, which the other methods test before use.
    if (Apple::IsCurrentPlatformSupported()) manager_ = Apple::CreateManager();
}

void SignInWithApple::Update() {
    if (manager_) manager_->Update();
}

void SignInWithApple::SignInWithAppleButtonPressed(std::function<void()> onSuccess, std::function<void()> onFail) {
    SignInWithAppleID(std::move(onSuccess), std::move(onFail));
}

void SignInWithApple::SignInWithAppleID(std::function<void()> onSuccess, std::function<void()> onFail) {
    if (!manager_) {
        if (onFail) onFail();
        return;
    }
    // Success, error and deadline all end in finish, so it must exist before the login starts. A
    // timeout yields false and therefore runs onFail.
    auto finish = AnswerDeadline::Wrap<bool>(
        loginTimeoutSeconds,
        [onSuccess = std::move(onSuccess), onFail = std::move(onFail)](const bool& ok) {
            auto& fn = ok ? onSuccess : onFail;
            if (fn) fn();
        },
        [] {
            Engine::LogError("Sign in with Apple: no answer in time");
            return false;
        });
    manager_->LoginWithAppleId(
        Apple::kIncludeEmail | Apple::kIncludeFullName,
        [finish](const Apple::Credential& credential) {
            // Stored before finish runs, so onSuccess can already read the id.
            Engine::PlayerPrefs::SetString(AppleUserIdKey, credential.user);
            finish(true);
        },
        [finish](const std::string& error) {
            Engine::LogWarning("Sign in with Apple failed: " + error);
            finish(false);
        });
}

void SignInWithApple::AttemptQuickLogin() {
    if (!manager_) return;
    manager_->QuickLogin(
        [](const Apple::Credential& credential) {
            // Another kind of credential must not overwrite the stored Apple id.
            if (credential.kind == Apple::CredentialKind::AppleId)
                Engine::PlayerPrefs::SetString(AppleUserIdKey, credential.user);
        },
        [](const std::string& error) { Engine::LogWarning("Apple quick login: " + error); });
}

ENGINE_COMPONENT(SignInWithApple)
