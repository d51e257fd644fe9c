#pragma once
// Sign in with Apple; only remembers the Apple user id under "AppleUserId". Not tied to the cloud save.
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"

namespace Platform::AppleSignIn {
class IAppleAuthManager;
}

class SignInWithApple : public Engine::Component {
public:
    static constexpr const char* AppleUserIdKey = "AppleUserId";
    // The player may take a while on the system's sheet, but the caller's wait still ends.
    static inline float loginTimeoutSeconds = 120.0f;

    SignInWithApple();
    ~SignInWithApple() override;

    void Start() override;
    void Update() override;

    void SignInWithAppleButtonPressed(std::function<void()> onSuccess, std::function<void()> onFail);
    // Without Apple sign-in on this platform, onFail at once. Exactly one of the two runs.
    void SignInWithAppleID(std::function<void()> onSuccess, std::function<void()> onFail);
    void AttemptQuickLogin();

    bool HasManager() const { return manager_ != nullptr; }

private:
    std::unique_ptr<Platform::AppleSignIn::IAppleAuthManager> manager_;
};
