/*
 * Answers login requests from a set of test controls instead of a system service. Each request
 * reads the controls as they are when it is made, builds its answer at once and queues it; the
 * caller gets it when it next runs Update on the same manager. The controls are shared by all
 * managers, while each manager has its own queue.
 */
#include "platform/applesignin/AppleSignIn.h"

#include <utility>
#include <vector>

#include "engine/base/StaticReset.h"

namespace Platform::AppleSignIn {

namespace {
struct Controls {
    bool supported = false;
    Credential identity{CredentialKind::AppleId, "000000.local.apple.user", "player@privaterelay.invalid",
                        "Local Player"};
    std::string failure;
    bool neverAnswer = false;
    bool quickRemembered = false;
    CredentialKind quickKind = CredentialKind::AppleId;
};
Controls g;
Engine::StaticReset reset{[] { g = Controls{}; }};

class LocalManager : public IAppleAuthManager {
public:
    void LoginWithAppleId(int options, Success onSuccess, Failure onError) override {
        if (g.neverAnswer) return;
        if (!g.failure.empty()) {
            // The error text is copied into the queued answer, so a later SetFailure does not
            // change it.
            Queue([onError, error = g.failure] {
                if (onError) onError(error);
            });
            return;
        }
        Credential c = g.identity;
        // The options are bit flags: with options = 1 the e-mail stays and the full name is
        // cleared, since 1 & 2 is 0.
        if (!(options & kIncludeEmail)) c.email.clear();
        if (!(options & kIncludeFullName)) c.fullName.clear();
        Queue([onSuccess, c] {
            if (onSuccess) onSuccess(c);
        });
    }

    void QuickLogin(Success onSuccess, Failure onError) override {
        // The request is dropped, not delayed: turning the control off later does not bring its
        // answer back.
        if (g.neverAnswer) return;
        if (!g.quickRemembered || !g.failure.empty()) {
            std::string error = g.failure.empty() ? "no credential remembered" : g.failure;
            Queue([onError, error] {
                if (onError) onError(error);
            });
            return;
        }
        Credential c{g.quickKind, g.identity.user, {}, {}};
        Queue([onSuccess, c] {
            if (onSuccess) onSuccess(c);
        });
    }

    void Update() override {
        // The queue is emptied before the answers run, because an answer may start another login
        // and so push to pending_, which would invalidate the loop's iterators. Such a new answer
        // waits for the next Update.
        auto ready = std::move(pending_);
        pending_.clear();
        for (auto& fn : ready) fn();
    }

private:
    void Queue(std::function<void()> fn) { pending_.push_back(std::move(fn)); }
    std::vector<std::function<void()>> pending_;
};
}  // namespace

bool IsCurrentPlatformSupported() { return g.supported; }

std::unique_ptr<IAppleAuthManager> CreateManager() { return std::make_unique<LocalManager>(); }

void LocalAppleSignIn::SetSupported(bool supported) { g.supported = supported; }
void LocalAppleSignIn::SetIdentity(const std::string& user, const std::string& email, const std::string& fullName) {
    g.identity = Credential{CredentialKind::AppleId, user, email, fullName};
}
void LocalAppleSignIn::SetFailure(const std::string& error) { g.failure = error; }
void LocalAppleSignIn::SetNeverAnswer(bool on) { g.neverAnswer = on; }
void LocalAppleSignIn::SetQuickLogin(bool remembered, CredentialKind kind) {
    g.quickRemembered = remembered;
    g.quickKind = kind;
}

}  // namespace Platform::AppleSignIn
