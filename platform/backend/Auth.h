#pragma once
// Backend accounts as the game calls them: e-mail/password users, a Facebook token credential, linking
// and unlinking providers, the signed-in user, and its state and token events. Completions and events
// run on the main loop.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/base/Event.h"

namespace Platform::Backend {

inline constexpr const char* kPasswordProviderId = "password";
inline constexpr const char* kFacebookProviderId = "facebook.com";
inline constexpr const char* kAccountProviderId = "local";

ENGINE_ENUM(AuthError, int, (None, 0), (Failed, 1), (Network, 2), (InvalidEmail, 3), (WeakPassword, 4),
            (EmailAlreadyInUse, 5), (UserNotFound, 6), (WrongPassword, 7), (InvalidCredential, 8),
            (CredentialAlreadyInUse, 9), (ProviderAlreadyLinked, 10), (NoSuchProvider, 11), (NoSignedInUser, 12))

struct ProviderInfo {
    std::string providerId;  // "password", "facebook.com"
    std::string uid;         // the user's id at that provider (the e-mail for "password")
    std::string email;
    std::string displayName;
    std::string photoUrl;
};

struct UserInfo {
    std::string uid;
    std::string displayName;
    std::string email;
    std::string photoUrl;
    std::string providerId = kAccountProviderId;
    std::vector<ProviderInfo> providerData;

    bool HasProvider(const std::string& providerId) const;
};

// What a sign-in or link presents. The password is only carried to the hashing step, never kept or logged.
class Credential {
public:
    static Credential Email(std::string email, std::string password);
    static Credential Facebook(std::string accessToken);

    const std::string& providerId() const { return providerId_; }
    bool IsValid() const { return !providerId_.empty(); }

private:
    friend class LocalAuth;
    std::string providerId_;
    std::string email_;
    std::string secret_;  // password or access token
};

struct AuthResult {
    bool succeeded = false;
    AuthError code = AuthError::None;
    std::string error;
    std::optional<UserInfo> user;  // the user afterwards, on success
};

struct TokenResult {
    bool succeeded = false;
    std::string token;
    std::string error;
};

class IAuth {
public:
    virtual ~IAuth() = default;
    using Done = std::function<void(const AuthResult&)>;

    // False until the stored session has been restored; the first StateChanged comes then.
    virtual bool IsReady() const = 0;
    virtual std::optional<UserInfo> CurrentUser() const = 0;

    // Creates the user and signs it in.
    virtual void CreateUserWithEmailAndPassword(const std::string& email, const std::string& password, Done done) = 0;
    virtual void SignInWithCredential(const Credential& credential, Done done) = 0;
    void SignInWithEmailAndPassword(const std::string& email, const std::string& password, Done done) {
        SignInWithCredential(Credential::Email(email, password), std::move(done));
    }
    // Adds the credential's provider to the signed-in user.
    virtual void LinkWithCredential(const Credential& credential, Done done) = 0;
    virtual void UnlinkProvider(const std::string& providerId, Done done) = 0;
    virtual void SignOut() = 0;
    virtual void GetIdToken(bool forceRefresh, std::function<void(const TokenResult&)> done) = 0;

    // Raised with the sender when a user signs in or out (and once when the session is restored).
    virtual Engine::Event<IAuth&>& StateChanged() = 0;
    virtual Engine::Event<IAuth&>& IdTokenChanged() = 0;
};

}  // namespace Platform::Backend
