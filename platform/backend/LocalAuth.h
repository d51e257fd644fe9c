/*
 * Implements IAuth with accounts kept on this machine, on behalf of the LocalBackend that owns it.
 * The user, the token and the events belong to the main loop, while account lookups and session
 * file access run on the backend's worker. Start must be called for IsReady to become true, and it
 * needs the owner's completions and worker state to exist already.
 */
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/backend/Auth.h"
#include "platform/backend/Completions.h"
#include "platform/backend/LocalFacebookToken.h"
#include "platform/backend/ResponseControls.h"

namespace Platform::Backend {

class LocalBackend;
struct WorkerState;

class LocalAuth : public IAuth {
public:
    explicit LocalAuth(LocalBackend& owner);
    // Restores this install's session; the first StateChanged follows on the main loop.
    void Start();

    bool IsReady() const override { return ready_; }
    std::optional<UserInfo> CurrentUser() const override { return current_; }
    void CreateUserWithEmailAndPassword(const std::string& email, const std::string& password, Done done) override;
    void SignInWithCredential(const Credential& credential, Done done) override;
    void LinkWithCredential(const Credential& credential, Done done) override;
    void UnlinkProvider(const std::string& providerId, Done done) override;
    void SignOut() override;
    void GetIdToken(bool forceRefresh, std::function<void(const TokenResult&)> done) override;
    Engine::Event<IAuth&>& StateChanged() override { return stateChanged_; }
    Engine::Event<IAuth&>& IdTokenChanged() override { return tokenChanged_; }

    ResponseControls& Controls() { return controls_; }
    // Turns a Facebook access token into the identity it stands for (main thread). Defaults to
    // LocalFacebookToken::Decode.
    using FacebookTokenVerifier = std::function<std::optional<FacebookIdentity>(const std::string& token)>;
    void SetFacebookTokenVerifier(FacebookTokenVerifier verifier) { verifier_ = std::move(verifier); }
    std::filesystem::path SessionFile() const;

private:
    // What a successful result does to the session: SignsIn makes its user current and saves the
    // uid to the session file, while None at most refreshes the data of the user already signed
    // in.
    enum class Effect { None, SignsIn };
    void Run(Done done, Effect effect, std::function<AuthResult(WorkerState&)> work);
    void Answer(AnswerTiming timing, Done done, AuthResult result, Effect effect);
    void SetCurrent(std::optional<UserInfo> user);
    std::optional<FacebookIdentity> Verify(const Credential& c) const;
    void WriteSession(const std::string& uid) const;  // worker thread

    // The backend holds this object, so the reference outlives it.
    LocalBackend& owner_;
    ResponseControls controls_;
    FacebookTokenVerifier verifier_;
    // Set by the result of Start, whether or not a user was found, and not cleared by a later
    // sign-out.
    bool ready_ = false;
    std::optional<UserInfo> current_;
    // Empty while signed out; kept in memory only.
    std::string idToken_;
    Engine::Event<IAuth&> stateChanged_, tokenChanged_;
};

}  // namespace Platform::Backend
