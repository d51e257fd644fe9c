/*
 * Keeps the signed-in user on the main loop and leaves account work to the backend's worker. Run
 * is the shared path for account requests: it applies the response controls, runs the given work
 * against the account store, and brings the result back through a reply that updates current_
 * before the caller's handler hears of it. A small session file carries the sign-in from one run
 * to the next: Start reads it, a successful sign-in rewrites it and SignOut deletes it. Those file
 * jobs all go through the same worker queue, so they take effect in the order they were asked for.
 */
#include "platform/backend/LocalAuth.h"

#include <fstream>
#include <system_error>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "platform/backend/LocalBackend.h"
#include "platform/backend/PasswordHash.h"
#include "platform/backend/WorkerState.h"

namespace Platform::Backend {
namespace {
AuthResult Failure(AuthError code, std::string error) {
    AuthResult r;
    r.code = code;
    r.error = std::move(error);
    return r;
}

// A missing or unreadable file gives an empty uid, which Start takes as no session. Reading stops
// at the first newline, so the one WriteSession appends does not become part of the uid.
std::string ReadSession(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string uid;
    if (in) std::getline(in, uid);
    return uid;
}
}  // namespace

LocalAuth::LocalAuth(LocalBackend& owner) : owner_(owner), verifier_(&LocalFacebookToken::Decode) {}

std::filesystem::path LocalAuth::SessionFile() const { return owner_.settings().installDir / "auth_session"; }

void LocalAuth::Start() {
    // The worker job may end after the completions are gone; the weak pointer then fails to lock
    // and the result is dropped.
    auto to = owner_.completions().weak_from_this();
    auto file = SessionFile();
    auto restored = [this, to](std::optional<UserInfo> user) {
        if (auto c = to.lock())
            c->PostEvent([this, user = std::move(user)] {
                // The state is in place before the events fire, so a handler sees the restored
                // user. StateChanged fires with no user too, which is how listeners learn that the
                // restore is over.
                ready_ = true;
                current_ = user;
                if (current_) idToken_ = RandomAlnum(40);
                stateChanged_.Invoke(*this);
                if (current_) tokenChanged_.Invoke(*this);
            });
    };
    owner_.Submit(
        [file, restored](WorkerState& ws) {
            std::string uid = ReadSession(file);
            std::optional<UserInfo> user;
            if (!uid.empty()) {
                user = ws.accounts->Find(uid);
                if (!user) Engine::LogWarning("the signed-in account of this install no longer exists; signed out");
            }
            restored(std::move(user));
        },
        [restored](const std::string&) { restored(std::nullopt); });
}

void LocalAuth::WriteSession(const std::string& uid) const {
    // A crash leaves the old session or the new one. Who is signed in is the user's own business.
    auto file = SessionFile();
    std::string why;
    // A failed write is logged but does not undo the sign-in, which still holds for this run.
    if (!Engine::Files::WriteAtomic(file, uid + "\n", Engine::Files::kPrivate, Engine::Files::Durability::Durable,
                                    &why))
        Engine::LogError("cannot keep the signed-in session in " + file.string() + ": " + why);
}

std::optional<FacebookIdentity> LocalAuth::Verify(const Credential& c) const {
    // With an empty verifier set, Facebook tokens are refused as invalid.
    if (!verifier_) return std::nullopt;
    return verifier_(c.secret_);
}

// Sets the user and the token before either event fires, so handlers see a matching pair: a fresh
// token after a sign-in, an empty one after a sign-out.
void LocalAuth::SetCurrent(std::optional<UserInfo> user) {
    current_ = std::move(user);
    idToken_ = current_ ? RandomAlnum(40) : std::string();
    stateChanged_.Invoke(*this);
    tokenChanged_.Invoke(*this);
}

// With neverAnswer the request is dropped whole: no work runs and done is not called. The offline
// and failing answers also skip the worker, and offline wins when both are set.
void LocalAuth::Run(Done done, Effect effect, std::function<AuthResult(WorkerState&)> work) {
    if (controls_.neverAnswer) return;
    auto reply = MakeReply<AuthResult>(owner_.completions(), controls_,
                                       [this, effect, done = std::move(done)](const AuthResult& r) {
                                           // A result that does not sign in refreshes current_
                                           // only if it is about the same uid. If A's link is
                                           // answered after B has signed in, A's data must not
                                           // replace B's.
                                           if (r.succeeded && r.user) {
                                               if (effect == Effect::SignsIn) SetCurrent(r.user);
                                               else if (current_ && current_->uid == r.user->uid) current_ = r.user;
                                           }
                                           if (done) done(r);
                                       });
    if (controls_.offline) return reply(Failure(AuthError::Network, ResponseControls::kOfflineError));
    if (controls_.failing) return reply(Failure(AuthError::Failed, controls_.failError));
    owner_.Submit(
        [this, effect, work = std::move(work), reply](WorkerState& ws) {
            AuthResult r = work(ws);
            // The file is written before the answer goes out, so a SignOut called from the handler
            // queues its delete behind this write.
            if (r.succeeded && r.user && effect == Effect::SignsIn) WriteSession(r.user->uid);
            reply(std::move(r));
        },
        [reply](const std::string& error) { reply(Failure(AuthError::Failed, error)); });
}

void LocalAuth::CreateUserWithEmailAndPassword(const std::string& email, const std::string& password, Done done) {
    int iterations = owner_.settings().passwordIterations;
    Run(std::move(done), Effect::SignsIn,
        [email, password, iterations](WorkerState& ws) { return ws.accounts->Create(email, password, iterations); });
}

void LocalAuth::SignInWithCredential(const Credential& credential, Done done) {
    if (credential.providerId() == kPasswordProviderId) {
        Run(std::move(done), Effect::SignsIn,
            [email = credential.email_, password = credential.secret_](WorkerState& ws) {
                return ws.accounts->SignInWithPassword(email, password);
            });
    } else if (credential.providerId() == kFacebookProviderId) {
        auto identity = Verify(credential);
        if (!identity) {
            // The refusal goes through Run rather than straight to done, so it obeys the controls
            // like other answers: when offline, the caller gets the network error instead of this
            // one.
            Run(std::move(done), Effect::None, [](WorkerState&) {
                return Failure(AuthError::InvalidCredential, "the Facebook access token is not valid");
            });
            return;
        }
        Run(std::move(done), Effect::SignsIn,
            [id = *identity](WorkerState& ws) { return ws.accounts->SignInWithFacebook(id); });
    } else {
        Run(std::move(done), Effect::None,
            [](WorkerState&) { return Failure(AuthError::InvalidCredential, "an empty credential"); });
    }
}

void LocalAuth::LinkWithCredential(const Credential& credential, Done done) {
    if (!current_) {
        Run(std::move(done), Effect::None,
            [](WorkerState&) { return Failure(AuthError::NoSignedInUser, "no user is signed in"); });
        return;
    }
    // The uid is fixed at the time of the call, so the job changes this account even if another
    // user is current when it runs.
    std::string uid = current_->uid;
    if (credential.providerId() == kPasswordProviderId) {
        int iterations = owner_.settings().passwordIterations;
        Run(std::move(done), Effect::None,
            [uid, email = credential.email_, password = credential.secret_, iterations](WorkerState& ws) {
                return ws.accounts->LinkPassword(uid, email, password, iterations);
            });
    } else if (credential.providerId() == kFacebookProviderId) {
        auto identity = Verify(credential);
        if (!identity) {
            Run(std::move(done), Effect::None, [](WorkerState&) {
                return Failure(AuthError::InvalidCredential, "the Facebook access token is not valid");
            });
            return;
        }
        Run(std::move(done), Effect::None,
            [uid, id = *identity](WorkerState& ws) { return ws.accounts->LinkFacebook(uid, id); });
    } else {
        Run(std::move(done), Effect::None,
            [](WorkerState&) { return Failure(AuthError::InvalidCredential, "an empty credential"); });
    }
}

void LocalAuth::UnlinkProvider(const std::string& providerId, Done done) {
    if (!current_) {
        Run(std::move(done), Effect::None,
            [](WorkerState&) { return Failure(AuthError::NoSignedInUser, "no user is signed in"); });
        return;
    }
    Run(std::move(done), Effect::None,
        [uid = current_->uid, providerId](WorkerState& ws) { return ws.accounts->Unlink(uid, providerId); });
}

void LocalAuth::SignOut() {
    // Memory is cleared at once and the file later, on the worker. With nobody signed in no event
    // fires, but the file is still deleted.
    if (current_) SetCurrent(std::nullopt);
    auto file = SessionFile();
    owner_.SubmitPlain([file] {
        std::error_code ec;
        // The error_code form does not throw when the file cannot be deleted; a plain job has no
        // failure handler to receive the exception.
        std::filesystem::remove(file, ec);
    });
}

// Works on the main loop without the worker. Unlike in Run, having no user is checked before the
// controls, so a signed-out caller gets that error even when offline.
void LocalAuth::GetIdToken(bool forceRefresh, std::function<void(const TokenResult&)> done) {
    if (controls_.neverAnswer) return;
    TokenResult r;
    if (!current_) {
        r.error = "no user is signed in";
    } else if (controls_.offline) {
        r.error = ResponseControls::kOfflineError;
    } else if (controls_.failing) {
        r.error = controls_.failError;
    } else {
        // Without forceRefresh the token made at sign-in is handed out again. A new one is
        // announced through tokenChanged_ before the reply is sent.
        if (forceRefresh || idToken_.empty()) {
            idToken_ = RandomAlnum(40);
            tokenChanged_.Invoke(*this);
        }
        r.succeeded = true;
        r.token = idToken_;
    }
    MakeReply<TokenResult>(owner_.completions(), controls_, std::move(done))(std::move(r));
}

}  // namespace Platform::Backend
