#pragma once
// Sign in with Apple as the game calls it: a manager that asks the system for a login and hands the
// answers back when the game lets it deliver them (Update, once a frame). This machine has no Apple
// sign-in, so the local stand-in reports the platform unsupported unless a test turns it on, and then
// answers with the identity and outcome the test sets.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Enum.h"

namespace Platform::AppleSignIn {

// Flags of what the login asks for.
inline constexpr int kIncludeEmail = 1;
inline constexpr int kIncludeFullName = 2;

ENGINE_ENUM(CredentialKind, int, (AppleId, 0), (Password, 1))

struct Credential {
    CredentialKind kind = CredentialKind::AppleId;
    std::string user;   // the stable Apple user id
    std::string email;  // only when asked for, and only at the first login
    std::string fullName;
};

class IAppleAuthManager {
public:
    virtual ~IAppleAuthManager() = default;
    using Success = std::function<void(const Credential&)>;
    using Failure = std::function<void(const std::string& error)>;
    virtual void LoginWithAppleId(int options, Success onSuccess, Failure onError) = 0;
    // Signs in again with what the system remembers, without asking the player.
    virtual void QuickLogin(Success onSuccess, Failure onError) = 0;
    // Runs the answers that have arrived.
    virtual void Update() = 0;
};

bool IsCurrentPlatformSupported();
std::unique_ptr<IAppleAuthManager> CreateManager();

// Test controls of the local stand-in; every test world starts from the defaults (unsupported, answers
// succeed with a local identity).
struct LocalAppleSignIn {
    static void SetSupported(bool supported);
    static void SetIdentity(const std::string& user, const std::string& email, const std::string& fullName);
    // Logins answer with this error (the player cancelled, the system refused); empty clears it.
    static void SetFailure(const std::string& error);
    static void SetNeverAnswer(bool on);
    // What a quick login finds: nothing (an error), an Apple id credential, or a stored password.
    static void SetQuickLogin(bool remembered, CredentialKind kind = CredentialKind::AppleId);
};

}  // namespace Platform::AppleSignIn
