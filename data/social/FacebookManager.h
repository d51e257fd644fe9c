#pragma once
// The social service of the game: starts the social SDK (Platform::Social), logs the player in with the
// read permissions, reads the profile (first name, e-mail, picture) into UserName, UserEmail and Avatar,
// and links the account. Registered as the FacebookManager service while it lives.
//
// The link (LinkDataByFacebook) holds the data-loading lock from its start to one of two notices: the
// success notice, after which onConnectFinish hears the result of the load it ran, or the failure notice
// ("noti_fb_title_fail"), after which nothing of the link is kept (no ids, no reward, the first-link
// preferences as they were) and onConnectFinish is not called. Each notice's OK releases the popup stack.
//
// Every wait ends: a login without an answer fails after loginTimeoutSeconds, a profile without an answer
// counts as an error after profileTimeoutSeconds. The access token is kept in Token and never logged.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/userdata/UserDataResolveResponse.h"
#include "engine/core/GameObject.h"
#include "engine/rx/Disposable.h"
#include "engine/task/Task.h"
#include "retention/records/FacebookFriendResult.h"

namespace Engine {
class Texture2D;
}
namespace Platform::Social {
class IFacebookSdk;
struct LoginResult;
struct GraphResult;
}  // namespace Platform::Social

class FacebookManager : public Engine::Component {
public:
    using Finish = std::function<void(ResolveDataResult)>;
    // success, Facebook id, Facebook name, backend user id; on failure false and three empty texts.
    using OnLogin = std::function<void(bool, const std::string&, const std::string&, const std::string&)>;
    using FriendResult = Panterra::GameData::FacebookFriendResult;

    static constexpr const char* kFacebookIdKey = "facebookId";
    static constexpr const char* kFacebookNameKey = "facebookName";
    static constexpr const char* kFacebookEmailKey = "facebookEmail";
    static inline const std::vector<std::string> kReadPermissions{"public_profile", "email", "user_friends"};
    static constexpr const char* kLoginProfilePath = "/me?fields=first_name,email,picture.width(128).height(128)";
    static constexpr const char* kStartProfilePath = "/me?fields=first_name,picture.width(128).height(128)";
    static constexpr int kAvatarSize = 130;
    // Settings: how long a login may go unanswered before it fails, and a profile before it counts as an error.
    static inline float loginTimeoutSeconds = 120.0f;
    static inline float profileTimeoutSeconds = 30.0f;
    static constexpr float kLogoutWatchSeconds = 0.1f;

    std::function<void()> onLoginComplete;
    std::function<void()> onLoginFaild;
    std::function<void()> onLogoutComplete;
    std::string UserId;  // this run's login; empty when the service wakes
    std::string UserName;
    std::string Token;  // this run's access token text; empty when the service wakes; a secret
    std::string UserEmail;
    std::shared_ptr<Engine::Texture2D> Avatar;  // kAvatarSize square, made when a profile arrives
    bool isReloadSceneMenuImmediately = false;

    // Friends and avatars; the friends list, app requests and picture cache use these.
    std::function<void(std::vector<FriendResult>&)> onGetListFriend;
    Engine::Disposable _disposableLogout;
    std::vector<FriendResult> listFriendData;
    std::vector<std::string> AvatarList;  // built-in avatar sprites by index
    bool isGetFriend = false;

    void Awake() override;
    void OnDestroy() override;

    // Starts the SDK once (an initialised SDK only hears the app activation). Once it is up: the activation,
    // and GetData when a login is kept. The hide handler stops the game's time while the SDK covers it.
    void Init2();
    bool IsInitialized() const;
    bool IsLoggedIn() const;
    // The logged-in user's id once the SDK is initialised, else none.
    std::optional<std::string> GetFacebookID() const;

    // Logs in with kReadPermissions; AuthCallback runs on-complete or on-fail, once.
    void Login(std::function<void()> onComplete, std::function<void()> onFail);
    // Once per run (while a request is out or after one succeeded, nothing is asked again): the first page
    // of the player's friends into listFriendData, then `callback` with it (also on a failure, which is
    // logged and leaves the list as it was).
    void GetFriends(std::function<void(std::vector<FriendResult>&)> callback);
    void AuthCallback(const Platform::Social::LoginResult& result);
    // The start-up profile: UserName ("facebookName") and Avatar; an error or cancelled answer keeps them.
    void GetData();
    // Offline: on-login(false, "", "", "") at once. Otherwise a login, then the backend's Facebook link.
    void RequestLoginFacebook(OnLogin onLogin);

    static constexpr const char* kFirstLoginKey = "first_login_with_facebook";  // 1 after the first link
    static constexpr const char* kRewardKey = "get_reward_by_facebook";         // 2 once the reward is paid
    static constexpr int kRewardDiamonds = 25;
    static constexpr int kRewardCoins = 200;
    static constexpr const char* kRewardWhere = "login_facebook";
    static constexpr float kNoticeDelaySeconds = 0.5f;

    // The account link: the lock, a login and the backend link, then checkAndMigrateCloudData. The flag
    // makes the success notice's OK reload the map (ReloadSceneMenu).
    void LinkDataByFacebook(Finish onConnectFinish, bool isReloadSceneMenuImmediately);
    // The cloud's save hash of the backend user; none there: the old cloud save of the Facebook id is
    // migrated and uploaded (its writes answered) and its hash resolved against. A failed read or upload
    // ends the link with the failure notice.
    Engine::Task<> checkAndMigrateCloudData(std::string facebookId, std::string facebookName, std::string backendId,
                                            Finish onConnectFinish);
    // Resolves the local save against the cloud hash (the given one, else read), runs the loader the result
    // names (on a conflict the one the player chooses, waiting for the choice) and waits for that load; then
    // stores the ids, the first-link flag and the one-time reward, waits kNoticeDelaySeconds and shows the
    // success notice. onFinish hears the result the load ran with.
    Engine::Task<> CheckDatabase(std::string facebookId, std::string facebookName, std::string backendId,
                                 Finish onFinish, bool forceConflict, std::optional<std::string> hash);
    // The lives manager started again, the map loaded and the popups reset.
    void ReloadSceneMenu();

    // Start-up handler kept for another start order: activation, a login again when "facebookId" is stored,
    // and the ids and name of a kept login.
    void InitCallback();
    // Takes the answer's texture as Avatar when the answer carries no error.
    void ProfilePhotoCallback(const Platform::Social::GraphResult& result);
    // When logged in: logs out and, once the SDK reports no login (checked every kLogoutWatchSeconds of
    // real time), runs on-complete once and empties Token and UserId.
    void Logout(std::function<void()> onComplete);
    // When initialised and logged in: logs out, deletes every stored preference and loads "intro".
    void LogoutFacebook();

    // Fills `texture` with the picture at `imgURL`: a "file:" URL inside the social stand-in's picture
    // folder. Any other URL, a missing file or one that is no PNG is logged and leaves the texture blank.
    static void LoadImgFromURL(const std::string& fbId, const std::string& imgURL,
                               const std::shared_ptr<Engine::Texture2D>& texture);

    static Platform::Social::IFacebookSdk& Sdk();

private:
    Engine::Task<> FinishLogin(std::string userId, std::string tokenText);
    // The profile fields of an answer; false for an error or cancelled answer (logged), which keeps them.
    bool TakeProfile(const Platform::Social::GraphResult& result, bool withEmail, const char* what);
    // The failure notice, after the lock; the why is logged (never the token).
    void LinkFailed(const std::string& why);
    // The link's one-time reward, paid into the wallet.
    void GiveLinkReward();
    // The boot's hold on cloud writes: lifted once the link's hash read answered (a hash or none), set again
    // when the link fails. Nothing holds cloud writes yet: the boot's hold will answer here.
    void SetCloudWriteHold(bool hold);
    // The cloud's save hash of the backend user: "" for none; none (logged) when it could not be read.
    Engine::Task<std::optional<std::string>> ReadCloudHash(std::string backendId);
    std::uint64_t loginSerial_ = 0;
};
