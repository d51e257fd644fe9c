#pragma once
// The social stand-in that works offline. Identities (id, first name, e-mail or none, friends by id) live in
// "<cloud>/social/accounts.json", so installs on one cloud folder share them and can be friends; their
// pictures are "<cloud>/social/pictures/<id>.png". A missing identities file is written with one identity
// ("Player"); a damaged one is refused with one error line and left as it is (logins then cancel). The
// login of this install is kept in "<data>/social/login.json", owner-only: a restart is still logged in,
// the log-out deletes it, a damaged one counts as logged out and is set aside.
//
// File work runs on a worker thread of its own; answers reach the main loop the frame after the request at
// the earliest, as the test controls say (each frame waits for the worker, as the local backend does).
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/ResponseControls.h"
#include "platform/social/FacebookSdk.h"

namespace Platform::Social {

struct SocialSettings {
    std::filesystem::path cloudDir;  // empty: the local backend's cloud folder
    std::filesystem::path dataDir;   // empty: the application's data folder
    std::string userId;              // the identity a login takes (--social-user); empty: the file's first
    int frameSyncLimitMs = 10000;

    SocialSettings Resolved() const;
    std::filesystem::path AccountsFile() const;  // of resolved settings
    std::filesystem::path PicturesDir() const;
    std::filesystem::path LoginFile() const;
};

struct Identity {
    std::string id;
    std::string firstName;
    std::optional<std::string> email;
    std::vector<std::string> friends;  // ids, in the order the friends list gives them
};

enum class LoginScript { Succeed, Cancel, Fail };
enum class ProfileScript { Fields, Error, Cancelled };

// Test controls; each request takes them as they are when it is made.
struct SocialControls {
    // Logins and Graph requests: fail, delay, never answer, offline (a network error).
    Platform::Backend::ResponseControls response;
    LoginScript nextLogin = LoginScript::Succeed;  // used up by the next login
    std::string loginError = "login refused by the test";
    ProfileScript profile = ProfileScript::Fields;  // "/me" answers
    bool initNeverCompletes = false;
    std::string loginAs;  // the identity the next logins take, ahead of the settings
};

// One request as the stand-in saw it: "init", "activate", "login" (detail: the permissions joined by
// ","), "refresh", "graph" (detail: the path), "logout".
struct SocialRequest {
    std::string kind;
    std::string detail;
    bool operator==(const SocialRequest&) const = default;
};

class LocalFacebook : public IFacebookSdk {
public:
    explicit LocalFacebook(const SocialSettings& settings = {});
    ~LocalFacebook() override;
    LocalFacebook(const LocalFacebook&) = delete;
    LocalFacebook& operator=(const LocalFacebook&) = delete;

    bool IsInitialized() const override { return initialized_; }
    bool IsLoggedIn() const override { return token_.has_value(); }
    void Init(InitDone onInitComplete, HideHandler onHide) override;
    void ActivateApp() override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const LoginResult&)> callback) override;
    std::optional<AccessToken> CurrentAccessToken() const override { return token_; }
    void RefreshCurrentAccessToken(std::function<void(const LoginResult&)> callback = {}) override;
    void API(const std::string& query, HttpMethod method, std::function<void(const GraphResult&)> callback) override;
    void LogOut() override;

    // ---- test controls ----
    SocialControls& Controls() { return controls_; }
    const SocialSettings& settings() const { return settings_; }
    const std::vector<SocialRequest>& Requests() const { return requests_; }
    // Runs the hide handler as the SDK would when it covers the game (false) or gives it back (true).
    void RaiseHide(bool isGameShown);
    // Replaces the identities file (pictures are left alone); false (logged) when it cannot be written.
    bool SetIdentities(const std::vector<Identity>& identities);
    // Writes the identity's picture file.
    bool SetPicture(const std::string& id, const std::string& pngBytes);
    // Blocks until the worker has done what was asked so far; false when `limit` passed first.
    bool WaitForWorker(std::chrono::milliseconds limit = std::chrono::seconds(10));

    // The identities file read as the stand-in reads it: none when it is damaged (logged). A missing file
    // is written with the one default identity first.
    static std::optional<std::vector<Identity>> ReadIdentities(const SocialSettings& resolved);
    static std::string PictureUrl(const SocialSettings& resolved, const std::string& id);
    static constexpr const char* kDefaultId = "100000000000001";
    static constexpr const char* kDefaultName = "Player";
    static constexpr int kFriendsPageSize = 100;

    static void FrameSync();
    static void FrameTick();

private:
    struct Impl;
    SocialSettings settings_;
    SocialControls controls_;
    std::vector<SocialRequest> requests_;
    bool initialized_ = false;
    bool initAsked_ = false;
    std::optional<AccessToken> token_;
    HideHandler onHide_;
    std::unique_ptr<Impl> impl_;
};

// The process-wide instance as the stand-in, when it is one (made here at first use), else null.
LocalFacebook* LocalInstance();
// Settings for the instance made at first use; drops the current one so the next use takes them.
void Configure(const SocialSettings& settings);
const SocialSettings& Settings();

}  // namespace Platform::Social
