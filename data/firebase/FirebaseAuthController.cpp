/*
 * Runs the backend sign-in and ties a Facebook identity to this install's account. Init checks the
 * dependencies, then InitializeFirebase takes the auth service and listens to its events; until
 * then auth is null and requests fail or do nothing. LinkFacebook is a chain of callbacks:
 * register the device account, sign in to it, then link the Facebook credential, falling back to a
 * plain Facebook sign-in when the password or the link is refused. Each step has its own deadline,
 * and callbacks that touch the component hold a Ref, because it may be destroyed while an answer
 * is on its way.
 */
#include "data/firebase/FirebaseAuthController.h"

#include <memory>
#include <utility>

#include "data/firebase/AnswerDeadline.h"
#include "data/firebase/DeviceAccountSecret.h"
#include "data/userdata/MainPlayerData.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/core/ServiceLocator.h"
#include "platform/backend/BackendServices.h"

using Panterra::DataHelper::AnswerDeadline;
using Panterra::DataHelper::DependencyStatus;
using Panterra::UserData::MainPlayerData;
using Platform::Backend::AuthError;
using Platform::Backend::AuthResult;
using Platform::Backend::Credential;
using Platform::Backend::IAuth;

namespace {

constexpr const char* kDefaultEmailSuffix = "@device.panterra.invalid";
constexpr const char* kNoAnswer = "no answer from the backend in time";

Engine::StaticReset reset{[] { FirebaseAuthController::deviceEmailSuffix = kDefaultEmailSuffix; }};

using AuthDone = std::function<void(const AuthResult&)>;

// The backend may never answer; the step then ends as a failure.
AuthDone WithDeadline(AuthDone done) {
    return AnswerDeadline::Wrap<AuthResult>(AnswerDeadline::defaultSeconds, std::move(done), [] {
        AuthResult r;
        r.code = AuthError::Network;
        r.error = kNoAnswer;
        return r;
    });
}

// Compared by text, since AuthError::Network alone could also be an answer the backend gave. The
// message must stay the shared constant for this to hold.
bool TimedOut(const AuthResult& r) { return !r.succeeded && r.error == kNoAnswer; }

void SetPlayerBackendId(const AuthResult& r) {
    if (r.succeeded && r.user && MainPlayerData::currentPlayer)
        MainPlayerData::currentPlayer->SetFirebaseID(r.user->uid);
}

// Ends a link attempt as a failure. The reason names no token or password.
void Failing(const FirebaseAuthController::OnLogin& onLogin, const std::string& why) {
    Engine::LogError("Facebook account link failed: " + why);
    if (onLogin) onLogin(false, "", "", "");
}

}  // namespace

void FirebaseAuthController::Awake() {
    isInited = false;
    ServiceLocator::Instance().Register<FirebaseAuthController>(this);
}

void FirebaseAuthController::OnDestroy() {
    if (auth) {
        // The handlers capture a bare this, so they must be removed before the component goes
        // away.
        auth->StateChanged().Unsubscribe(stateSubscription_);
        auth->IdTokenChanged().Unsubscribe(tokenSubscription_);
    }
    auth = nullptr;
}

void FirebaseAuthController::Init() {
    // checking_ covers the frames between the request and its answer, when auth is still null. It
    // is cleared for a bad status too, so a later Init can check again.
    if (isInited || auth || checking_) return;
    checking_ = true;
    Engine::Ref<FirebaseAuthController> self(this);
    Panterra::DataHelper::BackendDependencies::CheckAndFixDependenciesAsync([self](DependencyStatus status) {
        if (!self.IsLive()) return;
        self->checking_ = false;
        self->dependencyStatus = status;
        if (status == DependencyStatus::Available) self->InitializeFirebase();
        else Engine::LogError("Could not resolve all Firebase dependencies: " + Engine::EnumName(status));
    });
}

void FirebaseAuthController::InitializeFirebase() {
    if (auth) return;
    auth = &Platform::Backend::Instance().Auth();
    stateSubscription_ = auth->StateChanged().Subscribe([this](IAuth& sender) { AuthStateChanged(sender); });
    tokenSubscription_ = auth->IdTokenChanged().Subscribe([this](IAuth& sender) { IdTokenChanged(sender); });
    // A session restored before we listened has already had its first event.
    if (auth->IsReady()) AuthStateChanged(*auth);
}

std::optional<Platform::Backend::UserInfo> FirebaseAuthController::CurrentUser() const {
    return auth ? auth->CurrentUser() : std::nullopt;
}

std::optional<Platform::Backend::UserInfo> FirebaseAuthController::CurrentFBUser() const { return CurrentUser(); }

// Built from the device identifier on each call, with no stored copy: a changed identifier or
// suffix means another account.
std::string FirebaseAuthController::DeviceAccountEmail() {
    return Engine::Application::deviceUniqueIdentifier() + deviceEmailSuffix;
}

// Compares the backend's user with the one last stored under kAppName and stores only a
// difference, so a repeated event, or the direct call in InitializeFirebase, does not write the
// preferences again.
void FirebaseAuthController::AuthStateChanged(IAuth& sender) {
    auto known = userByAuth.find(kAppName);
    _fbUser = known == userByAuth.end() ? std::nullopt : known->second;
    if (&sender == auth) {
        auto current = sender.CurrentUser();
        // Stored u1 and current u1 are no difference; stored u1 and current u2, or just one of the
        // two present, are. The uids are compared only once both sides are known to exist.
        const bool differs = current.has_value() != _fbUser.has_value() || (current && current->uid != _fbUser->uid);
        if (differs) {
            const bool signedIn = current.has_value();
            _fbUser = current;
            userByAuth[kAppName] = current;
            // On sign-out the stored user becomes empty, while displayName and the cached uid keep
            // the last account's values.
            if (signedIn) {
                displayName = current->displayName;
                Engine::PlayerPrefs::SetString(kCacheIdKey, current->uid);
            }
        }
    }
    // Set even with no user signed in: it means that a first auth state has been seen.
    isInited = true;
}

void FirebaseAuthController::IdTokenChanged(IAuth& sender) {
    if (&sender != auth || !sender.CurrentUser() || fetchingToken) return;
    sender.GetIdToken(false, [](const Platform::Backend::TokenResult&) {});
}

namespace {
constexpr const char* kNotStarted = "the backend sign-in is not started";
AuthResult NotStarted() {
    AuthResult r;
    // Must differ from WrongPassword, which LinkFacebook answers with a Facebook sign-in.
    r.code = AuthError::Failed;
    r.error = kNotStarted;
    return r;
}
}  // namespace

void FirebaseAuthController::RegisterNewEmailPasswordAccount(const std::string& email, const std::string& password,
                                                             std::function<void(const AuthResult&)> then) {
    Engine::Ref<FirebaseAuthController> self(this);
    // Wrapped before the auth check so that a service not yet started ends through the same
    // completion, which also settles the guard and keeps the time-out from firing later.
    auto done = WithDeadline([self, then = std::move(then)](const AuthResult& r) {
        if (self) {
            self->registered = true;
            SetPlayerBackendId(r);
        }
        // Called even when the component is gone; LinkFacebook's chain relies on it to report an
        // end.
        if (then) then(r);
    });
    if (!auth) return done(NotStarted());
    auth->CreateUserWithEmailAndPassword(email, password, done);
}

void FirebaseAuthController::SignInByEmailPassword(const std::string& email, const std::string& password,
                                                   std::function<void(const AuthResult&)> then) {
    Engine::Ref<FirebaseAuthController> self(this);
    auto done = WithDeadline([self, then = std::move(then)](const AuthResult& r) {
        if (self && r.succeeded) {
            self->signInEmail = true;
            SetPlayerBackendId(r);
        }
        if (then) then(r);
    });
    if (!auth) return done(NotStarted());
    auth->SignInWithEmailAndPassword(email, password, done);
}

// onLogin gets its result at the end of the chain: true with the Facebook ID, name and backend
// uid, or false with empty strings. The steps run one after another, each with a fresh deadline,
// so at the default 30 seconds a slow registration, sign-in, refused link and Facebook sign-in can
// together take close to 120 seconds.
void FirebaseAuthController::LinkFacebook(const std::string& token, const std::string& fbEmail, const std::string& fbId,
                                          const std::string& fbName, OnLogin onLogin) {
    if (!auth) {
        Failing(onLogin, kNotStarted);
        return;
    }
    std::string why;
    auto secret = Panterra::DataHelper::DeviceAccountSecret::GetOrCreate(&why);
    if (!secret) {
        Failing(onLogin, why);
        return;
    }
    const std::string email = DeviceAccountEmail();
    // The lambdas below capture by copy, since the reference parameters and locals may be gone by
    // the time an answer comes.
    Engine::Ref<FirebaseAuthController> self(this);
    try {
        // Creating fails when the account exists (every link after the first); either way, sign in next.
        RegisterNewEmailPasswordAccount(email, *secret, [=](const AuthResult&) {
            if (!self.IsLive()) {
                Failing(onLogin, "the sign-in service is gone");
                return;
            }
            self->SignInByEmailPassword(email, *secret, [=](const AuthResult& r) {
                if (!self.IsLive()) {
                    Failing(onLogin, "the sign-in service is gone");
                } else if (r.succeeded) {
                    self->ContinueWithProviders(token, fbEmail, fbId, fbName, onLogin);
                } else if (r.code == AuthError::WrongPassword) {
                    // The account exists with a password this install no longer holds: the Facebook identity
                    // alone still reaches the account it was linked to.
                    Engine::LogWarning(
                        "The device account does not accept this install's secret; signing in with Facebook");
                    self->SignInWithFacebookOnly(token, fbId, fbName, onLogin);
                } else {
                    Failing(onLogin, "the device account could not sign in: " + r.error);
                }
            });
        });
    } catch (const std::exception& e) {
        Engine::LogException(e);
        Failing(onLogin, "the device account steps could not start");
    }
}

void FirebaseAuthController::ContinueWithProviders(const std::string& token, const std::string& fbEmail,
                                                   const std::string& fbId, const std::string& fbName,
                                                   const OnLogin& onLogin) {
    auto user = CurrentUser();
    if (!user) {
        Failing(onLogin, "no signed-in user after the device sign-in");
        return;
    }
    // An empty address is no proof of a match: it would equal a Facebook provider entry that
    // carries none either. Without one, the link is attempted.
    if (!fbEmail.empty()) {
        for (const auto& provider : user->providerData) {
            if (Engine::TextUtil::Contains(provider.providerId, "facebook") && provider.email == fbEmail) {
                if (onLogin) onLogin(true, fbId, fbName, user->uid);
                return;
            }
        }
    }
    LinkWithFacebookCredential(token, fbId, fbName, onLogin);
}

void FirebaseAuthController::LinkWithFacebookCredential(const std::string& token, const std::string& fbId,
                                                        const std::string& fbName, OnLogin onLogin) {
    if (!auth) {
        Failing(onLogin, kNotStarted);
        return;
    }
    Engine::Ref<FirebaseAuthController> self(this);
    auth->LinkWithCredential(Credential::Facebook(token), WithDeadline([=](const AuthResult& r) {
                                 if (!self.IsLive()) {
                                     Failing(onLogin, "the sign-in service is gone");
                                     return;
                                 }
                                 if (r.succeeded) {
                                     self->linkSuccess = true;
                                     auto user = r.user ? r.user : self->CurrentUser();
                                     if (onLogin) onLogin(true, fbId, fbName, user ? user->uid : std::string());
                                     return;
                                 }
                                 // linkSuccess speaks of the link alone: it stays false when the
                                 // Facebook sign-in that follows succeeds.
                                 self->linkSuccess = false;
                                 // After a time-out the link may still go through on the backend,
                                 // so no second sign-in is started on top of it.
                                 if (TimedOut(r)) {
                                     Failing(onLogin, "the credential link did not finish");
                                     return;
                                 }
                                 // Most often the identity already belongs to another account: sign in to that one.
                                 self->SignInWithFacebookOnly(token, fbId, fbName, onLogin);
                             }));
}

// Last step of the chain, with no further fallback. Its callback touches no member, so it captures
// no Ref and reports even if the component is gone. The session it opens belongs to the account
// the identity is linked to, whose uid may differ from the device account's.
void FirebaseAuthController::SignInWithFacebookOnly(const std::string& token, const std::string& fbId,
                                                    const std::string& fbName, const OnLogin& onLogin) {
    if (!auth) {
        Failing(onLogin, kNotStarted);
        return;
    }
    auth->SignInWithCredential(Credential::Facebook(token), WithDeadline([=](const AuthResult& r) {
                                   if (r.succeeded && r.user) {
                                       if (onLogin) onLogin(true, fbId, fbName, r.user->uid);
                                   } else {
                                       Failing(onLogin, "signing in with the Facebook credential failed: " + r.error);
                                   }
                               }));
}

// The outcome shows only in unlink and the log; a time-out counts as not unlinked.
void FirebaseAuthController::UnlinkProvider() {
    if (!auth) return;
    Engine::Ref<FirebaseAuthController> self(this);
    auth->UnlinkProvider(Platform::Backend::kFacebookProviderId, WithDeadline([self](const AuthResult& r) {
                             if (!self) return;
                             self->unlink = r.succeeded;
                             if (r.succeeded && r.user)
                                 Engine::Log(Engine::Format("Credentials successfully unlinked from user: {0} ({1})",
                                                            r.user->displayName, r.user->uid));
                             else if (!r.succeeded)
                                 Engine::LogWarning("Unlinking the Facebook provider failed: " + r.error);
                         }));
}

// Changes no member itself; the known user is updated when the backend's state event reaches
// AuthStateChanged.
void FirebaseAuthController::logOut() {
    if (auth) auth->SignOut();
}

void FirebaseAuthController::DeleteAnonymousAccount() {
    // Kept for callers; there is no anonymous account to delete.
}

ENGINE_COMPONENT(FirebaseAuthController)
