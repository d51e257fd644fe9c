/*
 * Answers the social SDK's calls from local files: identities and pictures under the cloud folder,
 * the kept login under the data folder. A request is recorded in requests_, copies what it needs
 * on the main thread, does its file work on the worker and replies through the completions, which
 * FrameTick ticks once a frame. The callbacks of Init, login and log-out are what change token_
 * here, so a request works with the login as it stood when it was made. SocialControls can refuse,
 * cancel or withhold answers along the way.
 */
#include "platform/social/LocalFacebook.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/task/MainThread.h"
#include "platform/ServiceInstance.h"
#include "platform/backend/BackendServices.h"
#include "platform/backend/Completions.h"
#include "platform/backend/LocalFacebookToken.h"
#include "platform/backend/Worker.h"

namespace Platform::Social {
namespace fs = std::filesystem;
using Engine::Json;
using Platform::Backend::Completions;
using Platform::Backend::MakeReply;
using Platform::Backend::ResponseControls;

namespace {
// DoGraph compares queries with these texts as a whole, so a request with its fields in another
// order is an unknown path. Change them together with the callers that build the queries.
constexpr const char* kProfileWithEmail = "/me?fields=first_name,email,picture.width(128).height(128)";
constexpr const char* kProfile = "/me?fields=first_name,picture.width(128).height(128)";
// The limit in this text is only part of the match; the page length comes from kFriendsPageSize.
constexpr const char* kFriends = "me/friends?fields=id,first_name,picture.width(128).height(128)&limit=100";
constexpr const char* kAfter = "&after=";

// Does not own the instances: the constructor adds each one and the destructor takes it out. Being
// a function-local static, the list exists from its first use, whichever static asks first.
std::vector<LocalFacebook*>& Live() {
    static std::vector<LocalFacebook*> live;
    return live;
}
Engine::FrameSystem syncSystem{Engine::FramePhase::EveryUpdate, 999'000, &LocalFacebook::FrameSync};
Engine::FrameSystem tickSystem{Engine::FramePhase::Routines, -999'000, &LocalFacebook::FrameTick};

// Ids name picture files, so only plain names are taken.
bool PlainId(const std::string& id) {
    // With no dot or slash allowed, id + ".png" names a file directly in the pictures folder;
    // "../x" is refused. Comparing ranges keeps the answer independent of the locale.
    if (id.empty() || id.size() > 64) return false;
    return std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
    });
}

Json ToJson(const std::vector<Identity>& identities) {
    Json list = Json::array();
    for (const auto& i : identities) {
        Json row = {{"id", i.id}, {"first_name", i.firstName}};
        // A missing email is left out of the row instead of written as null; ReadIdentities takes
        // either form as none.
        if (i.email) row["email"] = *i.email;
        row["friends"] = i.friends;
        list.push_back(std::move(row));
    }
    return Json{{"identities", std::move(list)}};
}

bool WriteIdentities(const SocialSettings& s, const std::vector<Identity>& identities) {
    std::string why;
    if (Engine::Files::WriteAtomic(s.AccountsFile(), Engine::JsonText(ToJson(identities), 2), Engine::Files::kShared,
                                   Engine::Files::Durability::Durable, &why))
        return true;
    Engine::LogError("social: cannot write " + s.AccountsFile().string() + ": " + why);
    return false;
}

// The result points into the caller's vector and is valid only while that vector lives unchanged.
// If an id occurs twice, the first row wins.
const Identity* Find(const std::vector<Identity>& identities, const std::string& id) {
    for (const auto& i : identities)
        if (i.id == id) return &i;
    return nullptr;
}

// Nested as data.url, for profiles and friends alike. The address is given whether or not a
// picture file exists.
Json Picture(const SocialSettings& s, const std::string& id) {
    return Json{{"data", Json{{"url", LocalFacebook::PictureUrl(s, id)}}}};
}

GraphResult Failed(std::string error) {
    GraphResult r;
    r.Error = std::move(error);
    return r;
}

// No file simply means logged out. A file that is there must hold a user id and a token that
// decodes to the same id; otherwise it is set aside and the player counts as logged out.
std::optional<AccessToken> ReadLogin(const SocialSettings& s) {
    const fs::path file = s.LoginFile();
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    auto text = Engine::Assets::ReadFile(file);
    // Holds the reason for the log line: it stands if the file gives no text, and the parser or
    // the checks below replace it.
    std::string why = "cannot be read";
    if (text) {
        auto j = Engine::TryParseJson(*text, file.string(), &why);
        if (j && j->is_object()) {
            // A missing field and one that is not a string both come back empty, so the single
            // check below covers them.
            auto str = [&](const char* k) {
                auto it = j->find(k);
                return it != j->end() && it->is_string() ? it->get<std::string>() : std::string();
            };
            AccessToken t{str("userId"), str("token")};
            auto decoded = Platform::Backend::LocalFacebookToken::Decode(t.TokenString);
            if (!t.UserId.empty() && decoded && decoded->uid == t.UserId) return t;
            why = "holds no login";
        } else if (j) {
            why = "is no JSON object";
        }
    }
    Engine::Files::SetAside(file, "is no readable social login (" + why + "); logged out");
    return std::nullopt;
}

bool WriteLogin(const SocialSettings& s, const AccessToken& t, std::string& why) {
    const fs::path file = s.LoginFile();
    // Keeps the folder with the token open to its owner only. A folder that cannot be made does
    // not end the call; the write below decides the result.
    if (Engine::Files::MakeFolders(file.parent_path(), &why)) ::chmod(file.parent_path().c_str(), 0700);
    const Json j = {{"userId", t.UserId}, {"token", t.TokenString}};
    return Engine::Files::WriteAtomic(file, Engine::JsonText(j), Engine::Files::kPrivate,
                                      Engine::Files::Durability::Durable, &why);
}

// What a request decides on the main thread and carries to the worker.
struct Ask {
    // Held by value, because the main thread may change its own settings, controls or token while
    // the worker still uses these.
    SocialSettings settings;
    SocialControls controls;
    std::optional<AccessToken> token;
};

// Nothing returned means the request may go on. Offline is looked at first, so with both switches
// set the answer is the network error.
std::optional<std::string> RefusedByControls(const ResponseControls& c) {
    if (c.offline) return std::string("network error: the social service cannot be reached (offline)");
    if (c.failing) return c.failError;
    return std::nullopt;
}

// Runs on the worker. Refusals and scripted outcomes come before any file is read; a missing
// identity counts as a cancelled login, while a login that cannot be stored is an error.
LoginResult DoLogin(const Ask& a) {
    LoginResult r;
    if (auto refused = RefusedByControls(a.controls.response)) {
        r.Error = *refused;
        return r;
    }
    if (a.controls.nextLogin == LoginScript::Cancel) {
        r.Cancelled = true;
        return r;
    }
    if (a.controls.nextLogin == LoginScript::Fail) {
        r.Error = a.controls.loginError;
        return r;
    }
    auto identities = LocalFacebook::ReadIdentities(a.settings);
    if (!identities || identities->empty()) {
        // A null list was already logged by ReadIdentities, so only the empty one needs a warning
        // here.
        if (identities) Engine::LogWarning("social: no identity to log in as; the login is cancelled");
        r.Cancelled = true;
        return r;
    }
    // The test's choice comes first, then the configured user, then the first identity in the
    // file. With loginAs "b" and userId "a", "b" is logged in.
    const std::string wanted = !a.controls.loginAs.empty() ? a.controls.loginAs : a.settings.userId;
    const Identity* who = wanted.empty() ? &identities->front() : Find(*identities, wanted);
    if (!who) {
        Engine::LogWarning("social: no identity '" + wanted + "' in " + a.settings.AccountsFile().string() +
                           "; the login is cancelled");
        r.Cancelled = true;
        return r;
    }
    Platform::Backend::FacebookIdentity id{who->id, who->email.value_or(""), who->firstName,
                                           LocalFacebook::PictureUrl(a.settings, who->id)};
    AccessToken t{who->id, Platform::Backend::LocalFacebookToken::Encode(id)};
    std::string why;
    // The login is stored before success is reported, so one the game has been told of can be
    // found at the next start. On failure r.Token stays empty and token_ keeps its earlier value.
    if (!WriteLogin(a.settings, t, why)) {
        Engine::LogError("social: cannot keep the login in " + a.settings.LoginFile().string() + ": " + why);
        r.Error = "the login cannot be kept on this device";
        return r;
    }
    r.Token = std::move(t);
    return r;
}

GraphResult Profile(const SocialSettings& s, const Identity& who, bool withEmail) {
    Json j = {{"first_name", who.firstName}};
    // The email needs both a query that asks for it and an identity that has one, so the field can
    // be missing even from the longer query.
    if (withEmail && who.email) j["email"] = *who.email;
    j["picture"] = Picture(s, who.id);
    j["id"] = who.id;
    GraphResult r;
    r.ResultDictionary = std::move(j);
    return r;
}

// Friend ids without a known identity are skipped before paging, so from counts known friends
// only. With a page size of 100 and 250 known friends, from 200 gives the last 50 and no next
// page; from 300 gives an empty list.
GraphResult Friends(const SocialSettings& s, const Identity& who, const std::vector<Identity>& all, std::size_t from) {
    std::vector<const Identity*> listed;
    for (const auto& id : who.friends)
        if (const Identity* f = Find(all, id)) listed.push_back(f);
    Json data = Json::array();
    const std::size_t end = std::min(listed.size(), from + LocalFacebook::kFriendsPageSize);
    for (std::size_t i = from; i < end; ++i)
        data.push_back(
            Json{{"id", listed[i]->id}, {"first_name", listed[i]->firstName}, {"picture", Picture(s, listed[i]->id)}});
    Json j = {{"data", std::move(data)}};
    // The next page is named by a complete query in the form DoGraph accepts, so the caller can
    // send it back unchanged. It is left out on the last page.
    if (end < listed.size()) j["paging"] = Json{{"next", std::string(kFriends) + kAfter + std::to_string(end)}};
    GraphResult r;
    r.ResultDictionary = std::move(j);
    return r;
}

// Runs on the worker. The order of the checks decides which error is seen: controls, then login,
// then path, then the profile script, and only then the identities file.
GraphResult DoGraph(const Ask& a, const std::string& query) {
    if (auto refused = RefusedByControls(a.controls.response)) return Failed(*refused);
    if (!a.token) return Failed("no access token: the player is not logged in");
    const bool profile = query == kProfileWithEmail || query == kProfile;
    std::optional<std::size_t> friendsFrom;
    if (query == kFriends) friendsFrom = 0;
    const std::string afterPrefix = std::string(kFriends) + kAfter;
    if (query.rfind(afterPrefix, 0) == 0) {
        const std::string n = query.substr(afterPrefix.size());
        // At most eight digits are taken, so stoul can neither throw nor overflow. "&after=100"
        // starts at 100; "&after=" and "&after=-1" leave friendsFrom unset and end as an unknown
        // path.
        if (!n.empty() && n.size() < 9 && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
            friendsFrom = std::stoul(n);
    }
    if (!profile && !friendsFrom) return Failed("unknown Graph path");
    if (profile && a.controls.profile == ProfileScript::Error) return Failed("the profile is refused by the test");
    if (profile && a.controls.profile == ProfileScript::Cancelled) {
        GraphResult r;
        r.Cancelled = true;
        return r;
    }
    auto identities = LocalFacebook::ReadIdentities(a.settings);
    if (!identities) return Failed("the identities cannot be read");
    // The identities are read anew for each request, so a player taken out of the file after
    // logging in is refused here although the token is still held.
    const Identity* who = Find(*identities, a.token->UserId);
    if (!who) return Failed("the logged-in identity is no longer known");
    if (profile) return Profile(a.settings, *who, query == kProfileWithEmail);
    return Friends(a.settings, *who, *identities, *friendsFrom);
}
}  // namespace

// ---- settings ----

SocialSettings SocialSettings::Resolved() const {
    // Fills in only the folders left empty. The path functions below build on these folders, so
    // they need settings that have been through here; the constructor sees to that for settings_.
    SocialSettings s = *this;
    if (s.cloudDir.empty()) s.cloudDir = Platform::Backend::Settings().Resolved().cloudDir;
    if (s.dataDir.empty()) s.dataDir = Engine::Application::persistentDataPath();
    return s;
}
// Identities and pictures go with the cloud folder, the login with the data folder, so two data
// folders can share the same identities and still keep separate logins.
fs::path SocialSettings::AccountsFile() const { return cloudDir / "social" / "accounts.json"; }
fs::path SocialSettings::PicturesDir() const { return cloudDir / "social" / "pictures"; }
fs::path SocialSettings::LoginFile() const { return dataDir / "social" / "login.json"; }

// ---- the stand-in ----

struct LocalFacebook::Impl {
    // Declared before the worker and therefore destroyed after it, since the worker's jobs reply
    // into the completions.
    std::shared_ptr<Completions> completions = std::make_shared<Completions>();
    Platform::Backend::Worker worker;
};

LocalFacebook::LocalFacebook(const SocialSettings& settings)
    : settings_(settings.Resolved()), impl_(std::make_unique<Impl>()) {
    Live().push_back(this);
}

LocalFacebook::~LocalFacebook() {
    // The worker stops first, while the completions that its jobs reply to still exist.
    impl_->worker.Stop();
    std::erase(Live(), this);
}

bool LocalFacebook::WaitForWorker(std::chrono::milliseconds limit) { return impl_->worker.WaitIdle(limit); }

// Gives each instance's worker up to its own limit to go idle. Running over is no failure: the
// frame goes on and the answers arrive in a later one. With several instances the waits add up.
void LocalFacebook::FrameSync() {
    for (auto* f : Live())
        if (!f->WaitForWorker(std::chrono::milliseconds(f->settings_.frameSyncLimitMs)))
            Engine::LogWarning("social: the worker is still busy; its answers will come later");
}

void LocalFacebook::FrameTick() {
    // Works on a copy because a callback run by Tick may create or destroy an instance and so
    // change the list. The search below skips an instance that an earlier callback destroyed.
    auto live = Live();
    for (auto* f : live)
        if (std::find(Live().begin(), Live().end(), f) != Live().end()) f->impl_->completions->Tick();
}

void LocalFacebook::Init(InitDone onInitComplete, HideHandler onHide) {
    requests_.push_back({"init", ""});
    onHide_ = std::move(onHide);
    // A repeated call still replaces the hide handler, but its init-complete handler is dropped.
    // With initNeverCompletes set, initAsked_ stays false, so a later call can start the SDK once
    // the control is cleared.
    if (initialized_ || initAsked_ || controls_.initNeverCompletes) return;
    initAsked_ = true;
    ResponseControls timing = controls_.response;
    timing.neverAnswer = false;  // starting the SDK needs no network
    auto reply = MakeReply<std::optional<AccessToken>>(
        *impl_->completions, timing, [this, done = std::move(onInitComplete)](const std::optional<AccessToken>& kept) {
            // State is set before the handler runs, so the handler already finds the SDK ready and
            // the kept login in place.
            initialized_ = true;
            token_ = kept;
            if (done) done();
        });
    impl_->worker.Submit([reply, s = settings_] { reply(ReadLogin(s)); });
}

void LocalFacebook::ActivateApp() { requests_.push_back({"activate", ""}); }

void LocalFacebook::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                             std::function<void(const LoginResult&)> callback) {
    std::string joined;
    // The permissions are joined for the request record only, as in "email,user_friends"; they
    // have no effect on the login's outcome.
    for (const auto& p : permissions) joined += (joined.empty() ? "" : ",") + p;
    requests_.push_back({"login", joined});
    Ask ask{settings_, controls_, token_};
    // A script covers one login. It must be reset after ask has copied the controls, or the script
    // would be lost; a login that is never answered uses it up as well.
    controls_.nextLogin = LoginScript::Succeed;
    if (controls_.response.neverAnswer) return;
    auto reply = MakeReply<LoginResult>(*impl_->completions, controls_.response,
                                        [this, callback = std::move(callback)](const LoginResult& r) {
                                            // A cancelled or failed login carries no token and
                                            // leaves an earlier login in place.
                                            if (r.Token) token_ = r.Token;
                                            if (callback) callback(r);
                                        });
    impl_->worker.Submit([reply, ask = std::move(ask)] { reply(DoLogin(ask)); });
}

// The outcome is settled here from the current token, which is handed back unchanged. It still
// goes through the worker, so the callback arrives like the other answers and not inside this
// call.
void LocalFacebook::RefreshCurrentAccessToken(std::function<void(const LoginResult&)> callback) {
    requests_.push_back({"refresh", ""});
    if (controls_.response.neverAnswer) return;
    LoginResult r;
    if (auto refused = RefusedByControls(controls_.response)) r.Error = *refused;
    else if (!token_) r.Error = "no access token to refresh";
    else r.Token = token_;
    auto reply = MakeReply<LoginResult>(*impl_->completions, controls_.response, std::move(callback));
    impl_->worker.Submit([reply, r = std::move(r)] { reply(r); });
}

void LocalFacebook::API(const std::string& query, HttpMethod method, std::function<void(const GraphResult&)> callback) {
    requests_.push_back({"graph", query});
    if (controls_.response.neverAnswer) return;
    auto reply = MakeReply<GraphResult>(*impl_->completions, controls_.response, std::move(callback));
    // Other methods are turned down before DoGraph looks at the path or the login, yet the answer
    // takes the usual way through the worker.
    if (method != HttpMethod::GET) {
        impl_->worker.Submit([reply] { reply(Failed("only GET requests are served")); });
        return;
    }
    impl_->worker.Submit([reply, ask = Ask{settings_, controls_, token_}, query] { reply(DoGraph(ask, query)); });
}

void LocalFacebook::LogOut() {
    requests_.push_back({"logout", ""});
    ResponseControls timing = controls_.response;
    timing.neverAnswer = false;  // forgetting the login is local
    // The token goes only when the answer arrives, so a request made between LogOut and that frame
    // still carries it.
    auto reply = MakeReply<bool>(*impl_->completions, timing, [this](const bool&) { token_.reset(); });
    impl_->worker.Submit([reply, file = settings_.LoginFile()] {
        std::error_code ec;
        // Removing a file that is not there sets no error, so logging out twice logs nothing.
        fs::remove(file, ec);
        if (ec) Engine::LogError("social: cannot delete " + file.string() + ": " + ec.message());
        reply(true);
    });
}

// Calls the handler directly, within the caller's own call; before Init has supplied one, nothing
// happens.
void LocalFacebook::RaiseHide(bool isGameShown) {
    if (onHide_) onHide_(isGameShown);
}

bool LocalFacebook::SetIdentities(const std::vector<Identity>& identities) {
    // Lets requests already handed to the worker finish with the old list, within the limit of the
    // wait, before the file changes.
    WaitForWorker();
    return WriteIdentities(settings_, identities);
}

bool LocalFacebook::SetPicture(const std::string& id, const std::string& pngBytes) {
    if (!PlainId(id)) return false;
    WaitForWorker();
    return Engine::Files::WriteAtomic(settings_.PicturesDir() / (id + ".png"), pngBytes);
}

// Expects resolved settings. The path is made absolute so the address does not depend on the
// working folder; such a path brings its own leading slash, which makes three after the colon.
std::string LocalFacebook::PictureUrl(const SocialSettings& resolved, const std::string& id) {
    return "file://" + fs::absolute(resolved.PicturesDir() / (id + ".png")).lexically_normal().string();
}

std::optional<std::vector<Identity>> LocalFacebook::ReadIdentities(const SocialSettings& s) {
    const fs::path file = s.AccountsFile();
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        // On first use one default identity is written, so there is a file to edit. It is returned
        // even if the write fails, and a login can still go ahead.
        std::vector<Identity> one{Identity{kDefaultId, kDefaultName, std::nullopt, {}}};
        WriteIdentities(s, one);
        return one;
    }
    std::string why = "cannot be read";
    if (auto text = Engine::Assets::ReadFile(file)) {
        try {
            const Json j = Engine::ParseJson(*text, file.string());
            std::vector<Identity> out;
            // A missing key or a wrong type throws, as does an id that is not plain, and the
            // handler below refuses the whole file; a partly read list is never returned.
            for (const auto& row : j.at("identities")) {
                Identity i;
                i.id = row.at("id").get<std::string>();
                if (!PlainId(i.id)) throw std::runtime_error("the id '" + i.id + "' is no plain name");
                i.firstName = row.at("first_name").get<std::string>();
                if (auto e = row.find("email"); e != row.end() && !e->is_null()) i.email = e->get<std::string>();
                // Friends are optional, and their ids are not matched against the list here;
                // Friends skips those it cannot find.
                if (auto f = row.find("friends"); f != row.end())
                    for (const auto& id : *f) i.friends.push_back(id.get<std::string>());
                out.push_back(std::move(i));
            }
            return out;
        } catch (const std::exception& e) {
            why = e.what();
        }
    }
    // Left as it is: whoever mends it keeps every identity in it.
    Engine::LogError("social: the identities file " + file.string() + " is refused (" + why +
                     "); logins are cancelled until it is mended");
    return std::nullopt;
}

// ---- the process-wide instance ----
namespace {
using Global = Platform::ServiceInstance<IFacebookSdk, LocalFacebook, SocialSettings>;
Global& G() {
    // The instance's worker still logs and posts while it stops: those statics outlive it.
    static const bool dependenciesFirst = (Engine::MainThread::Pending(), Engine::LogSink::Records(), Live(), true);
    // Static locals are destroyed in reverse order of construction, so g goes before the statics
    // touched above. Moving this line above them would undo that order.
    static Global g;
    (void)dependenciesFirst;
    return g;
}
Engine::StaticReset reset{[] { ResetInstance(); }};
}  // namespace

IFacebookSdk& Instance() { return G().Instance(); }
LocalFacebook* LocalInstance() { return G().LocalInstance(); }
void Install(std::unique_ptr<IFacebookSdk> instance) { G().Install(std::move(instance)); }
void Configure(const SocialSettings& settings) { G().Configure(settings); }
const SocialSettings& Settings() { return G().CurrentSettings(); }
void ResetInstance() { G().Reset(); }

}  // namespace Platform::Social
