#pragma once
// The backend account of this install and its link to the player's Facebook identity. The device first
// gets an e-mail/password account of its own (its password a per-install secret); the Facebook credential
// is then linked to it, or, when that identity already belongs to another account, the game signs in to
// that account. Every attempt ends through on-login, with success or failure.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "data/firebase/BackendDependencies.h"
#include "engine/core/GameObject.h"
#include "platform/backend/Auth.h"

class FirebaseAuthController : public Engine::Component {
public:
    // success, Facebook id, Facebook name, backend user id. On failure: false and three empty texts.
    using OnLogin = std::function<void(bool, const std::string&, const std::string&, const std::string&)>;

    static constexpr const char* kCacheIdKey = "FIREBASE_CACHE_ID";
    static constexpr const char* kAppName = "default";
    // Deployment setting: the device account's e-mail is the device id followed by this.
    static inline std::string deviceEmailSuffix = "@device.panterra.invalid";

    std::map<std::string, std::optional<Platform::Backend::UserInfo>> userByAuth;  // last user per app
    Platform::Backend::IAuth* auth = nullptr;
    std::string anonymousAuthServiceName = "Anonymous Auth";
    std::string displayName;
    bool fetchingToken = false;
    bool registered = false;  // the device account's creation attempt has ended
    Panterra::DataHelper::DependencyStatus dependencyStatus = Panterra::DataHelper::DependencyStatus::UnavailableOther;
    bool isInited = false;     // the first state event has come
    bool signInEmail = false;  // the device account has signed in
    std::optional<Platform::Backend::UserInfo> _fbUser;
    bool unlink = false;
    bool linkSuccess = true;

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void InitializeFirebase();
    bool IsInited() const { return isInited; }
    std::optional<Platform::Backend::UserInfo> CurrentUser() const;
    // None before the backend sign-in has started.
    std::optional<Platform::Backend::UserInfo> CurrentFBUser() const;
    bool LoggedIn() const { return CurrentUser().has_value(); }

    // `then` runs after the flags and the player's backend id are set, in every outcome.
    void RegisterNewEmailPasswordAccount(const std::string& email, const std::string& password,
                                         std::function<void(const Platform::Backend::AuthResult&)> then = {});
    void SignInByEmailPassword(const std::string& email, const std::string& password,
                               std::function<void(const Platform::Backend::AuthResult&)> then = {});
    void LinkFacebook(const std::string& token, const std::string& fbEmail, const std::string& fbId,
                      const std::string& fbName, OnLogin onLogin);
    void LinkWithFacebookCredential(const std::string& token, const std::string& fbId, const std::string& fbName,
                                    OnLogin onLogin);
    void UnlinkProvider();
    void logOut();
    void DeleteAnonymousAccount();

    void AuthStateChanged(Platform::Backend::IAuth& sender);
    void IdTokenChanged(Platform::Backend::IAuth& sender);

    static std::string DeviceAccountEmail();

private:
    void ContinueWithProviders(const std::string& token, const std::string& fbEmail, const std::string& fbId,
                               const std::string& fbName, const OnLogin& onLogin);
    void SignInWithFacebookOnly(const std::string& token, const std::string& fbId, const std::string& fbName,
                                const OnLogin& onLogin);
    std::uint64_t stateSubscription_ = 0;
    std::uint64_t tokenSubscription_ = 0;
    bool checking_ = false;
};
