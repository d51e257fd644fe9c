/*
 * Logs the player in to Facebook, links that account to the backend account and settles which save
 * survives. LinkDataByFacebook starts the chain: login, profile, backend link, cloud hash,
 * migration of an old save if there is no hash, then CheckDatabase, which loads the chosen save,
 * stores the ids and pays a one-time reward. Answers arrive through callbacks that fill shared
 * flags, and coroutines wait on those flags. Once the backend link has succeeded, a step that
 * fails ends in LinkFailed, which unlocks the screen. Pictures are read only from the social
 * service's local folder.
 */
#include "data/social/FacebookManager.h"

#include <algorithm>
#include <system_error>

#include "app/Loader.h"
#include "data/firebase/AnswerDeadline.h"
#include "data/firebase/FirebaseAuthController.h"
#include "data/firebase/FirebaseHandler.h"
#include "data/remote/FirebaseEvents.h"
#include "data/userdata/HashObject.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDataController.h"
#include "data/userdata/UserDatabase.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Sources.h"
#include "engine/ui/Texture2D.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "foundation/utility/Util.h"
#include "platform/social/FacebookSdk.h"
#include "platform/social/LocalFacebook.h"
#include "retention/LivesManager.h"

using Panterra::DataHelper::AnswerDeadline;
using Panterra::DataHelper::FirebaseHandler;
using Panterra::DataHelper::ReadOutcome;
using Panterra::DataHelper::ValueRead;
using Panterra::UserData::MainPlayerData;
using Panterra::UserData::OldSaveOutcome;
using Panterra::UserData::UserDatabaseController;
using Platform::Social::GraphResult;
using Platform::Social::HttpMethod;
using Platform::Social::LoginResult;

namespace {
namespace fs = std::filesystem;

// Pictures are small; anything bigger is not one.
constexpr std::uintmax_t kMaxPictureBytes = 8u * 1024 * 1024;

// A missing key, a value that is no string and an answer that is no object all give an empty text,
// so callers can read a reply without checking its shape first.
std::string Text(const Engine::Json& j, const char* key) {
    if (!j.is_object()) return {};
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Follows picture, data and url, giving an empty text when a level is missing. The type of data is
// not tested here because Text does that.
std::string PictureUrlOf(const Engine::Json& j) {
    if (!j.is_object()) return {};
    auto picture = j.find("picture");
    if (picture == j.end() || !picture->is_object()) return {};
    auto data = picture->find("data");
    if (data == picture->end()) return {};
    return Text(*data, "url");
}
}  // namespace

Platform::Social::IFacebookSdk& FacebookManager::Sdk() { return Platform::Social::Instance(); }

void FacebookManager::Awake() {
    ServiceLocator::Instance().Register<FacebookManager>(this);
    // The ids start out empty and are filled by a login or by InitCallback.
    UserId.clear();
    Token.clear();
}

void FacebookManager::OnDestroy() {
    // Stops the logout watch, which would otherwise go on ticking after the component is gone.
    _disposableLogout.Dispose();
    ServiceLocator::Instance().Remove<FacebookManager>(this);
}

// ---- start-up ----

void FacebookManager::Init2() {
    auto& sdk = Sdk();
    // The SDK is initialized only once; a later call just reports the activation.
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    Engine::Ref<FacebookManager> self(this);
    // The first callback tests the reference because the component may be destroyed before the SDK
    // answers. A player who is still logged in from an earlier run gets name and picture loaded
    // without a new login. The second callback halts game time while the game is hidden.
    sdk.Init(
        [self] {
            Sdk().ActivateApp();
            if (self && Sdk().IsLoggedIn()) self->GetData();
        },
        [](bool isGameShown) { Engine::Time::timeScale = isGameShown ? 1.0f : 0.0f; });
}

bool FacebookManager::IsInitialized() const { return Sdk().IsInitialized(); }
bool FacebookManager::IsLoggedIn() const { return Sdk().IsLoggedIn(); }

// Gives an id only when the SDK is initialized, logged in and holding a token; otherwise the
// result is empty, which callers must tell apart from an id.
std::optional<std::string> FacebookManager::GetFacebookID() const {
    auto& sdk = Sdk();
    if (!sdk.IsInitialized() || !sdk.IsLoggedIn()) return std::nullopt;
    auto token = sdk.CurrentAccessToken();
    if (!token) return std::nullopt;
    return token->UserId;
}

void FacebookManager::InitCallback() {
    auto& sdk = Sdk();
    sdk.ActivateApp();
    // A stored id means the player logged in before, so the login is repeated with no callbacks to
    // notify.
    if (Engine::PlayerPrefs::HasKey(kFacebookIdKey)) Login({}, {});
    if (sdk.IsLoggedIn()) {
        // Takes id and token from the SDK's present session without relying on the answer to the
        // login above. The name comes from the preferences, where TakeProfile stored it.
        if (auto token = sdk.CurrentAccessToken()) {
            UserId = token->UserId;
            Token = token->TokenString;
        }
        UserName = Engine::PlayerPrefs::GetString(kFacebookNameKey);
    }
}

// ---- login ----

void FacebookManager::Login(std::function<void()> onComplete, std::function<void()> onFail) {
    // The callbacks belong to the newest login: a second call replaces those of the first without
    // calling them.
    onLoginComplete = std::move(onComplete);
    onLoginFaild = std::move(onFail);
    // Numbers each login so that a late answer can be recognised. If login 1 is still open when
    // login 2 starts, the counter stands at 2 and the answer carrying 1 is ignored, so it cannot
    // trigger the callbacks of login 2.
    const std::uint64_t serial = ++loginSerial_;
    Engine::Ref<FacebookManager> self(this);
    // The last function makes the result used when time runs out. Its Error text sends the
    // time-out through the same failure branch as a refused login.
    auto answered = AnswerDeadline::Wrap<LoginResult>(
        loginTimeoutSeconds,
        [self, serial](const LoginResult& r) {
            if (self && serial == self->loginSerial_) self->AuthCallback(r);
        },
        [] {
            LoginResult r;
            r.Error = "the login was not answered in time";
            return r;
        });
    Sdk().LogInWithReadPermissions(kReadPermissions, std::move(answered));
}

void FacebookManager::AuthCallback(const LoginResult& result) {
    // A reply without a token or with an empty user id counts as a failure too, because
    // FinishLogin needs both the id and the token.
    if (!result.Error.empty() || result.Cancelled || !result.Token || result.Token->UserId.empty()) {
        if (!result.Error.empty()) Engine::LogWarning("Facebook login failed: " + result.Error);
        else Engine::Log("Facebook login cancelled");
        // The callback is moved out and both members are cleared before the call, so that a
        // handler which starts another login does not have its new callbacks wiped here.
        auto fail = std::move(onLoginFaild);
        onLoginFaild = nullptr;
        onLoginComplete = nullptr;
        if (fail) fail();
        return;
    }
    // The id and token text are passed by value: the coroutine outlives this callback, and the
    // result reference may not.
    Engine::Run(FinishLogin(result.Token->UserId, result.Token->TokenString), this);
}

// Completes a successful login: stores the id, waits for the profile, then reports success. A
// failed or late profile does not fail the login; it only leaves name and picture as they were.
Engine::Task<> FacebookManager::FinishLogin(std::string userId, std::string tokenText) {
    // Set before the profile is requested, because TakeProfile uses it to name the picture's
    // owner.
    UserId = userId;
    Engine::PlayerPrefs::SetString(kFacebookIdKey, UserId);
    // Shared, because the request's callback and the waiting coroutine both need the flag and
    // neither is sure to outlast the other.
    auto handled = std::make_shared<bool>(false);
    Engine::Ref<FacebookManager> self(this);
    auto answered = AnswerDeadline::Wrap<GraphResult>(
        profileTimeoutSeconds,
        [self, handled](const GraphResult& r) {
            if (self) self->TakeProfile(r, true, "login profile");
            *handled = true;
        },
        [] {
            GraphResult r;
            r.Error = "the profile was not answered in time";
            return r;
        });
    Sdk().API(kLoginProfilePath, HttpMethod::GET, std::move(answered));
    auto wait = Engine::WaitUntil([handled] { return *handled; });
    co_await wait;

    // The token must be in place before the completion runs: the handler from RequestLoginFacebook
    // reads it from this object to link the backend account.
    Token = tokenText;
    auto complete = std::move(onLoginComplete);
    onLoginComplete = nullptr;
    onLoginFaild = nullptr;
    if (complete) complete();
    Sdk().RefreshCurrentAccessToken();
}

// Takes name, picture and, on request, email from a profile answer. Returns false and changes
// nothing on an error, a cancellation or an answer that is no object. In an accepted answer a
// missing field is stored as an empty text.
bool FacebookManager::TakeProfile(const GraphResult& r, bool withEmail, const char* what) {
    if (!r.Error.empty() || r.Cancelled || !r.ResultDictionary->is_object()) {
        Engine::LogWarning(std::string("Facebook ") + what + (r.Cancelled ? " cancelled" : " failed: " + r.Error) +
                           "; the name and picture stay as they were");
        return false;
    }
    const Engine::Json& fields = *r.ResultDictionary;
    UserName = Text(fields, "first_name");
    Engine::PlayerPrefs::SetString(kFacebookNameKey, UserName);
    // GetData passes false, so the start-up request leaves the email from the last login
    // untouched.
    if (withEmail) {
        UserEmail = Text(fields, "email");
        Engine::PlayerPrefs::SetString(kFacebookEmailKey, UserEmail);
    }
    // The new texture replaces the old avatar before loading begins; if the picture is refused,
    // the avatar stays this unfilled texture.
    Avatar = Engine::Texture2D::Create(kAvatarSize, kAvatarSize);
    LoadImgFromURL(UserId, PictureUrlOf(fields), Avatar);
    return true;
}

void FacebookManager::GetFriends(std::function<void(std::vector<FriendResult>&)> callback) {
    // The flag blocks a second request while one is open and stays set after a success, so the
    // list is fetched once. Calls made while it is set return without running their callback.
    if (isGetFriend) return;
    isGetFriend = true;
    Engine::Ref<FacebookManager> self(this);
    Sdk().API("me/friends?fields=id,first_name,picture.width(128).height(128)&limit=100", HttpMethod::GET,
              [self, callback](const GraphResult& r) {
                  if (!self) return;
                  const Engine::Json* data = nullptr;
                  if (r.Error.empty() && !r.Cancelled && r.ResultDictionary->is_object()) {
                      auto it = r.ResultDictionary->find("data");
                      if (it != r.ResultDictionary->end() && it->is_array()) data = &*it;
                  }
                  // A failed request clears the flag so that a later call may try again, and keeps
                  // the earlier list. The callback below runs in both cases and receives whatever
                  // the list then holds.
                  if (!data) {
                      Engine::LogWarning("Facebook friends: " + (r.Cancelled ? std::string("cancelled") : r.Error));
                      self->isGetFriend = false;
                  } else {
                      self->listFriendData.clear();
                      for (const auto& f : *data)
                          if (f.is_object())
                              self->listFriendData.emplace_back(Text(f, "id"), Text(f, "first_name"), PictureUrlOf(f));
                  }
                  if (callback) callback(self->listFriendData);
              });
}

void FacebookManager::GetData() {
    Engine::Ref<FacebookManager> self(this);
    // Needs no deadline, unlike the login's profile request, because no code waits for this
    // answer.
    Sdk().API(kStartProfilePath, HttpMethod::GET, [self](const GraphResult& r) {
        if (self) self->TakeProfile(r, false, "profile");
    });
}

// Logs in and then links the account with the backend. Having no connection, a failed login and a
// missing sign-in service all report through onLogin with false and empty texts; after a good
// login the sign-in service receives onLogin and reports the outcome itself.
void FacebookManager::RequestLoginFacebook(OnLogin onLogin) {
    auto failed = [onLogin] {
        if (onLogin) onLogin(false, "", "", "");
    };
    if (!VeloraModule::Utility::Util::HasInternet()) {
        failed();
        return;
    }
    Engine::Ref<FacebookManager> self(this);
    Login(
        [self, onLogin, failed] {
            // Looked up when the login answers and not when it starts, since the services may have
            // changed in between.
            auto* auth = FindService<FirebaseAuthController>();
            if (!self || !auth) {
                Engine::LogError("Facebook login: no backend sign-in service to link the account with");
                failed();
                return;
            }
            auth->LinkFacebook(self->Token, self->UserEmail, self->UserId, self->UserName, onLogin);
        },
        failed);
}

// ---- the account link ----

void FacebookManager::LinkDataByFacebook(Finish onConnectFinish, bool reload) {
    // The lock is held over the whole chain. LinkFailed releases it on failure, CheckDatabase just
    // before the success notice.
    if (auto* popups = FindService<PopupController>()) popups->LockScene2(true);
    isReloadSceneMenuImmediately = reload;
    Engine::Ref<FacebookManager> self(this);
    RequestLoginFacebook([self, onConnectFinish](bool ok, const std::string& facebookId,
                                                 const std::string& facebookName, const std::string& backendId) {
        if (!self) return;
        if (!ok) {
            self->LinkFailed("the login or the backend link did not succeed");
            return;
        }
        Engine::Run(self->checkAndMigrateCloudData(facebookId, facebookName, backendId, onConnectFinish), self.Get());
        // Run does not wait for the task's end, so this line must not depend on the outcome of the
        // link.
        UserDatabaseController::SetSelectedAvatar(-1);
    });
}

// The result has three meanings: no value when the hash could not be read, an empty text when the
// cloud has none, and otherwise the hash. Callers must stop on the first, because treating it as
// the second would take an existing cloud save for a missing one.
Engine::Task<std::optional<std::string>> FacebookManager::ReadCloudHash(std::string backendId) {
    auto path = UserDataController::HashPath(backendId);
    if (!path) co_return std::nullopt;  // logged: no plain path segment
    // Shared with the callback, which writes the answer here; the wait below ends once a value is
    // present.
    auto answer = std::make_shared<std::optional<ValueRead>>();
    FirebaseHandler::GetValueFromFirebaseByPath(*path, [answer](const ValueRead& read) { *answer = read; });
    // A named awaiter: no temporaries inside the co_await expression, which g++ 12 mishandles.
    auto answered = Engine::WaitUntil([read = answer.get()] { return read->has_value(); });
    co_await answered;
    const ValueRead& read = **answer;
    if (read.outcome == ReadOutcome::Failed) co_return std::nullopt;  // logged by the read
    if (read.outcome == ReadOutcome::Empty) co_return std::string();
    try {
        co_return Engine::FromJsonText<HashObject>(read.json, {.asset = *path}).hash;
    } catch (const std::exception& e) {
        // Taken for "no hash", a damaged node would let the local save go over the cloud copy.
        Engine::LogError("The cloud save hash at \"" + *path + "\" could not be read: " + e.what());
        co_return std::nullopt;
    }
}

// Brings over a save from the older storage when the backend account has no hash yet, then leaves
// the rest to CheckDatabase. An account with a hash skips the migration altogether.
Engine::Task<> FacebookManager::checkAndMigrateCloudData(std::string facebookId, std::string facebookName,
                                                         std::string backendId, Finish onConnectFinish) {
    auto hashRead = ReadCloudHash(backendId);
    auto remoteHash = co_await hashRead;
    if (!remoteHash) {
        LinkFailed("the cloud save hash could not be read");
        co_return;
    }
    SetCloudWriteHold(false);
    std::optional<std::string> migratedHash;
    if (remoteHash->empty()) {
        auto migration = UserDatabaseController::MigrateFirebaseData(facebookId, backendId, "---");
        co_await migration;
        // A failed read is kept apart from finding no old save. Going on after a failure would
        // link the account as if the player had no earlier progress.
        if (UserDatabaseController::oldUserDatabaseFacebookOutcome == OldSaveOutcome::Failed) {
            LinkFailed("the old cloud save could not be read");
            co_return;
        }
        // With no old save there is nothing to upload, and the link goes on with the empty cloud.
        auto old = UserDatabaseController::oldUserDatabaseFacebook;
        if (old) {
            auto* data = FindService<UserDataController>();
            if (!data) {
                LinkFailed("no player data service to take the old cloud save");
                co_return;
            }
            struct Migrated {
                bool done = false, ok = false;
                std::string hash;
            };
            // Held by a shared pointer so that the upload callback has somewhere to write even if
            // this coroutine is gone by then.
            auto migrated = std::make_shared<Migrated>();
            data->MigrateDataFacebook(old.get(), backendId, [migrated](bool ok, const std::string& hash) {
                migrated->done = true;
                migrated->ok = ok;
                migrated->hash = hash;
            });
            auto uploaded = Engine::WaitUntil([migrated] { return migrated->done; });
            co_await uploaded;
            if (!migrated->ok) {
                LinkFailed("the old cloud save could not be uploaded");
                co_return;
            }
            // An upload that reports an empty hash leaves migratedHash unset, which makes
            // CheckDatabase read the hash from the cloud.
            if (!migrated->hash.empty()) migratedHash = migrated->hash;
            auto frame = Engine::NextFrame();
            co_await frame;
        }
    }
    // The hash read above is not passed on: except after a migration, CheckDatabase reads it
    // afresh and decides on the newer value.
    auto check = CheckDatabase(std::move(facebookId), std::move(facebookName), std::move(backendId),
                               std::move(onConnectFinish), false, std::move(migratedHash));
    co_await check;
}

// Decides between local and cloud save, waits for the chosen one to load, then writes the ids and
// the reward. A given hash is used as it is; without one it is read from the cloud. onFinish runs
// only at the successful end, as each failure returns through LinkFailed. forceConflict asks the
// player even where the hashes would settle the matter.
Engine::Task<> FacebookManager::CheckDatabase(std::string facebookId, std::string facebookName, std::string backendId,
                                              Finish onFinish, bool forceConflict, std::optional<std::string> hash) {
    // Kept as a reference that can be tested again, since the controller may be destroyed during
    // one of the waits below.
    Engine::Ref<PopupController> popups(FindService<PopupController>());
    if (popups) popups->LockScene2(true);
    Engine::PlayerPrefs::SetString(kFacebookIdKey, facebookId);

    if (!hash) {
        auto hashRead = ReadCloudHash(backendId);
        auto read = co_await hashRead;
        if (!read) {
            LinkFailed("the cloud save hash could not be read");
            co_return;
        }
        hash = std::move(read);
    }
    UserDataResolveResponse response = UserDataResolveResponse::Resolve(*hash);

    Engine::Ref<UserDataController> data(FindService<UserDataController>());
    if (!data) {
        LinkFailed("no player data service to load the player with");
        co_return;
    }
    const std::string activeId = response.ActiveUserId;
    // Taken before a load starts, because doneLoadData may still be true from an earlier one. With
    // a serial of 3 here, the wait below ends only when the serial is no longer 3 and that load is
    // done.
    const std::uint64_t serialBefore = data->LoadSerial();
    bool loadStarted = true;
    if (forceConflict || response.Result == ResolveDataResult::CONFLICT) {
        // The player chooses; the chosen load starts with the choice.
        auto chosen = std::make_shared<std::optional<ResolveDataResult>>();
        if (!popups) {
            LinkFailed("no popup controller to ask which save to keep");
            co_return;
        }
        // Each button records the choice first and then starts its load. Only the local one needs
        // activeId, to find the save on the device; both need the backend id.
        popups->ShowConflict(
            [chosen, data, activeId, backendId] {
                *chosen = ResolveDataResult::LOCAL_DATA_SYNC;
                if (data) data->LoadLocalDataSync(activeId, backendId);
            },
            [chosen, data, backendId] {
                *chosen = ResolveDataResult::REMOTE_DATA_SYNC;
                if (data) data->LoadRemoteDataSync(backendId);
            });
        auto choice = Engine::WaitUntil([chosen] { return chosen->has_value(); });
        co_await choice;
        // Replaces the conflict with the player's answer, so onFinish learns which save was kept.
        response.Result = **chosen;
    } else {
        switch (response.Result) {
            case ResolveDataResult::NEW_USER: data->RegisterNewUserSync(backendId); break;
            case ResolveDataResult::REMOTE_DATA_SYNC: data->LoadRemoteDataSync(backendId); break;
            case ResolveDataResult::LOCAL_DATA_ONLY:
            case ResolveDataResult::LOCAL_DATA_SYNC: data->LoadLocalDataSync(activeId, backendId); break;
            // A result without a load must skip the wait below, which would otherwise hang on a
            // serial that does not change.
            default: loadStarted = false; break;
        }
    }
    if (loadStarted) {
        // The test for a vanished service lets the wait end when the data controller is destroyed;
        // the check after it then reports the failure.
        auto loaded = Engine::WaitUntil(
            [data, serialBefore] { return !data || (data->LoadSerial() != serialBefore && data->doneLoadData); });
        co_await loaded;
        if (!data || data->loadOutcome == LoadDataOutcome::Failed) {
            LinkFailed("the player could not be loaded");
            co_return;
        }
    }
    // Also covers the branch that started no load: without a current player there is nobody to
    // attach the ids to.
    if (!MainPlayerData::currentPlayer) {
        LinkFailed("no player is loaded");
        co_return;
    }

    {
        // The ids, and the reward with them, reach the disk and the cloud in one save.
        UserDataController::SaveScope scope(data.Get());
        UserDatabaseController::SetUserFacebookId(facebookId, facebookName, backendId);
        if (Engine::PlayerPrefs::GetInt(kFirstLoginKey) == 0) Engine::PlayerPrefs::SetInt(kFirstLoginKey, 1);
        // Pays once: a stored 0 credits the reward and writes 2, so the next link finds 2 and
        // skips it. The flag is written after the credit, so it does not stand for a payment that
        // was never made.
        if (Engine::PlayerPrefs::GetInt(kRewardKey) == 0) {
            GiveLinkReward();
            Panterra::GameData::FirebaseEvents::EarnCoin(kRewardCoins, kRewardWhere);
            Panterra::GameData::FirebaseEvents::EarnDiamond(kRewardDiamonds, kRewardWhere);
            Engine::PlayerPrefs::SetInt(kRewardKey, 2);
        }
        UserDatabaseController::UpdateToDB();
    }
    // Comes after the save scope has closed, and writes the flags and the Facebook id set above to
    // disk.
    Engine::PlayerPrefs::Save();

    auto pause = Engine::WaitForSeconds(kNoticeDelaySeconds);
    co_await pause;

    if (popups) {
        // The lock goes first so that the player can press the notice's button. Closing the notice
        // releases the popup stack and reloads the menu only if the caller of LinkDataByFacebook
        // asked for it.
        popups->LockScene2(false);
        Engine::Ref<FacebookManager> self(this);
        popups->ShowNotification(
            "noti_fb_title_success", {}, "noti_fb_message_success", {},
            [popups, self] {
                if (popups) popups->ReleaseStack();
                if (self && self->isReloadSceneMenuImmediately) self->ReloadSceneMenu();
            },
            false);
    }
    // Runs right after the notice is shown and does not wait for it to be closed.
    if (onFinish) onFinish(response.Result);
}

// The common end of a failed link: logs the reason, unlocks the screen and shows a notice. It does
// not stop the caller, so each call has to be followed by a return. Without a popup controller the
// log is the only trace.
void FacebookManager::LinkFailed(const std::string& why) {
    Engine::LogWarning("Facebook account link failed: " + why);
    SetCloudWriteHold(true);
    auto* popups = FindService<PopupController>();
    if (!popups) return;
    popups->LockScene2(false);
    Engine::Ref<PopupController> self(popups);
    popups->ShowNotification(
        "noti_fb_title_fail", {}, "noti_fb_message_fail", {},
        [self] {
            if (self) self->ReleaseStack();
        },
        false);
}

void FacebookManager::GiveLinkReward() {
    // The game-wide fly-in carries it from the effect controller once that offers a reward flight; until
    // then the wallet is credited at once, so that a stored reward flag always means paid.
    Engine::Log("Facebook link reward: " + std::to_string(kRewardDiamonds) + " diamonds and " +
                std::to_string(kRewardCoins) + " coins credited");
    // Diamonds are the primary currency and coins the secondary one; swapping the two calls would
    // pay out the wrong amounts.
    UserDatabaseController::UpdateUserAssetPrimaryCurrency(kRewardDiamonds);
    UserDatabaseController::UpdateUserAssetSecondaryCurrency(kRewardCoins);
}

void FacebookManager::SetCloudWriteHold(bool) {}

// Returns to the menu scene so that it shows the linked player. The lives are initialized again
// before the load is requested and the popups are reset after it; a missing service skips only its
// own step.
void FacebookManager::ReloadSceneMenu() {
    auto* popups = FindService<PopupController>();
    if (popups && popups->LivesManager) popups->LivesManager->Initialized();
    if (auto* loader = FindService<Loader>()) loader->Load("menu", nullptr);
    else Engine::LogError("Facebook link: no scene loader to reload the map with");
    if (popups) popups->ResetPopup();
}

// ---- uncalled handlers ----

void FacebookManager::ProfilePhotoCallback(const GraphResult& result) {
    // A failed answer or one without a texture leaves the present avatar in place.
    if (result.Error.empty() && result.Texture) Avatar = result.Texture;
}

void FacebookManager::Logout(std::function<void()> onComplete) {
    auto& sdk = Sdk();
    // Without a session nothing happens, and onComplete is not called either.
    if (!sdk.IsLoggedIn()) return;
    onLogoutComplete = std::move(onComplete);
    sdk.LogOut();
    _disposableLogout.Dispose();
    Engine::Ref<FacebookManager> self(this);
    // The logout is followed by asking the SDK at a fixed interval until it no longer reports a
    // session. An earlier watch is disposed first so that two do not run side by side.
    _disposableLogout = Engine::Rx::Interval(kLogoutWatchSeconds, true).Subscribe([self](std::int64_t) {
        if (!self || Sdk().IsLoggedIn()) return;
        // The object and the callback are taken into locals before Dispose, which may destroy this
        // lambda together with its captured reference.
        FacebookManager& me = *self.Get();
        auto done = std::move(me.onLogoutComplete);
        me.onLogoutComplete = nullptr;
        me._disposableLogout.Dispose();
        // Called before the token and id are cleared, so the handler can still read whose session
        // ended.
        if (done) done();
        me.Token.clear();
        me.UserId.clear();
    });
}

void FacebookManager::LogoutFacebook() {
    auto& sdk = Sdk();
    if (!sdk.IsInitialized() || !sdk.IsLoggedIn()) return;
    sdk.LogOut();
    // Removes all preferences, not just the Facebook ones, so the intro scene starts without any
    // stored flags or ids.
    Engine::PlayerPrefs::DeleteAll();
    Engine::SceneManager::LoadScene("intro");
}

// ---- pictures ----

void FacebookManager::LoadImgFromURL(const std::string& fbId, const std::string& imgURL,
                                     const std::shared_ptr<Engine::Texture2D>& texture) {
    // Fills the texture only after the address has passed every test in turn: scheme, folder, file
    // type, size and image format. Each refusal is logged and returns before the texture is
    // touched.
    if (!texture) return;
    constexpr std::string_view kScheme = "file://";
    if (imgURL.rfind(kScheme, 0) != 0) {
        Engine::LogError("Facebook picture of " + fbId + ": '" + imgURL + "' is no picture of the social service");
        return;
    }
    std::error_code ec, fileEc;
    // Both paths are resolved before they are compared, so that ".." parts and links cannot make
    // an outside file look as if it lay in the folder. The weak form also accepts paths that do
    // not exist; the regular-file test catches those.
    const fs::path folder = fs::weakly_canonical(Platform::Social::Settings().Resolved().PicturesDir(), ec);
    const fs::path file = fs::weakly_canonical(fs::path(imgURL.substr(kScheme.size())), fileEc);
    // Compares the paths part by part. With the folder /a/pics, the file /a/pics/1.png uses up the
    // folder's parts and leaves 1.png, so it passes. /a/pics2/1.png differs at the second name,
    // although as text it begins the same, and the folder itself leaves nothing over and is
    // refused.
    auto [end, rest] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    if (ec || fileEc || folder.empty() || end != folder.end() || rest == file.end()) {
        Engine::LogError("Facebook picture of " + fbId + ": '" + imgURL + "' lies outside the picture folder");
        return;
    }
    if (!fs::is_regular_file(file, ec)) {
        Engine::LogWarning("Facebook picture of " + fbId + ": no picture at " + file.string());
        return;
    }
    // A file of exactly 8 MiB, 8388608 bytes, still passes. When the size cannot be read,
    // file_size returns the largest possible value and sets ec, so the file is refused as well.
    if (fs::file_size(file, ec) > kMaxPictureBytes || ec) {
        Engine::LogError("Facebook picture of " + fbId + ": " + file.string() + " is too big to be a picture");
        return;
    }
    auto bytes = Engine::Assets::ReadFile(file);
    // This reason stands when the file gives no bytes; LoadImage receives its address so that it
    // can put a more exact one there.
    std::string why = "cannot be read";
    if (!bytes || !texture->LoadImage(*bytes, &why))
        Engine::LogError("Facebook picture of " + fbId + ": " + file.string() + ": " + why);
}

ENGINE_COMPONENT(FacebookManager)
