/*
 * Moves the current player document between memory, the local store, the preferences and the
 * cloud. The loaders put a document into MainPlayerData::currentPlayer and then run
 * AfterLocalOnly, which forces a save and starts the auto save. SaveCurrentPlayer hashes the
 * document and leaves the disk alone when the hash equals savedHash and nothing is forced.
 * SaveDataToRemote sends that same savedHash unless told to generate one, so a local save of the
 * document has to come before it. Loads are numbered, so that a slow cloud answer cannot replace
 * the player of a later load.
 */
#include "data/userdata/UserDataController.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "data/firebase/FirebaseAuthController.h"
#include "data/firebase/FirebaseDatabaseController.h"
#include "data/firebase/FirebaseHandler.h"
#include "data/firebase/FirebaseHandlerJson.h"
#include "data/gamedata/DataAssetJson.h"
#include "data/gamedata/JsonHelper.h"
#include "data/userdata/HashObject.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/PlayerStore.h"
#include "data/userdata/UserDatabase.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/db/DbError.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/task/Routines.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "foundation/sound/SoundPlayerData.h"
#include "foundation/utility/FileStore.h"
#include "platform/backend/RealtimeDatabase.h"

using Panterra::DataHelper::FirebaseHandler;
using Panterra::DataHelper::ReadOutcome;
using Panterra::DataHelper::ValueRead;
using Panterra::UserData::MainPlayerData;

namespace {

// The timeout is static and so outlives a controller; the reset puts back -1, which leaves the
// choice to the backend.
Engine::StaticReset reset{[] { UserDataController::remoteReadTimeoutSeconds = -1; }};

// Converted to ticks because SaveCurrentPlayer compares it with the difference of two tick counts.
std::int64_t CloudIntervalTicks() {
    return Engine::Clock::SecondsToTicks(UserDataController::kCloudWriteIntervalSeconds);
}

// Unchanged values leave the preferences file alone.
void SetPreference(const std::string& key, const std::string& value) {
    // The key must exist as well as match: a missing key is written even when the new value is an
    // empty string.
    if (Engine::PlayerPrefs::HasKey(key) && Engine::PlayerPrefs::GetString(key) == value) return;
    Engine::PlayerPrefs::SetString(key, value);
}

// Clears the auto-save flag when its loop ends, however it ends (its object destroyed or deactivated).
struct AutoSaveFlag {
    // A Ref and not a raw pointer, because the coroutine frame that holds this flag can be torn
    // down after the controller is gone; Get then gives null and nothing is touched.
    Engine::Ref<UserDataController> owner;
    ~AutoSaveFlag() {
        if (auto* c = owner.Get()) c->isRunngingSaveAuto = false;
    }
};

}  // namespace

// Both are defined here because the header only forward-declares PlayerStore, and unique_ptr needs
// the complete type wherever it may have to destroy the store.
UserDataController::UserDataController() = default;
UserDataController::~UserDataController() = default;

// One key per player: "vx_7" gives "HASH_USER_DATA_vx_7", so several players on one device keep
// separate hashes.
std::string UserDataController::HashUserDataKey(const std::string& id) { return "HASH_USER_DATA_" + id; }

std::optional<std::string> UserDataController::DataPath(const std::string& backendId) {
    return FirebaseHandler::PathWithId("NEW/DATA/", backendId);
}

std::optional<std::string> UserDataController::HashPath(const std::string& backendId) {
    return FirebaseHandler::PathWithId("NEW/HASH/", backendId);
}

// Asked anew on each call, so a sign-in or sign-out shows at the next one. A missing auth service
// and a missing user give the same empty result.
std::optional<std::string> UserDataController::SignedInBackendUser() {
    auto* auth = FindService<FirebaseAuthController>();
    if (!auth) return std::nullopt;
    auto user = auth->CurrentFBUser();
    if (!user) return std::nullopt;
    return user->uid;
}

// ---- life ---------------------------------------------------------------------------------------------

void UserDataController::Awake() {
    ServiceLocator::Instance().Register<UserDataController>(this);
    isShowedStarterPack = false;
    // The sound code reads the effect switch and the current country through these two hooks.
    VeloraModule::Sound::SoundPlayerData::SetSfx(
        [] { return Panterra::UserData::UserDatabaseController::UserAssetSfx(); });
    // Neither hook captures this controller, so both can still be called after it is destroyed.
    VeloraModule::Sound::SoundPlayerData::SetCurrentCountry([]() -> std::string {
        try {
            return Panterra::UserData::UserDatabaseController::UserAssetCurrentCountry();
        } catch (const std::exception&) {
            return {};  // no current player yet
        }
    });
}

void UserDataController::Start() {
    // A loader that needed a new player may have read the defaults already through DefaultUser;
    // the flag keeps them from being parsed twice.
    if (!defaultsRead_) ReadDefaultUser();
}

void UserDataController::OnDestroy() { ServiceLocator::Instance().Remove<UserDataController>(this); }

void UserDataController::OnApplicationFocus(bool hasFocus) {
    // Losing focus can be the last code that runs, since a mobile system may end an app in the
    // background without a quit. So the save is forced and includes the cloud. Gaining focus saves
    // nothing.
    if (!hasFocus) SaveCurrentPlayer(true, true);
}

// Local only: the store commits before the call returns, while a cloud write is merely started and
// could be cut off by the exit.
void UserDataController::OnApplicationQuit() { SaveCurrentPlayer(true, false); }

void UserDataController::ReadDefaultUser() {
    // Set before the read, so a failed read is not repeated. defaultDataUser then keeps the values
    // it was constructed with, and new players are registered from those.
    defaultsRead_ = true;
    std::string source = defaultUserData.assetKey.empty() ? std::string("defaultUserData") : defaultUserData.assetKey;
    std::string text = defaultUserData.data;
    // Text given directly wins. The asset is a fallback for when both text and key are empty; a
    // set key with empty text does not fall back.
    if (text.empty() && defaultUserData.assetKey.empty()) {
        try {
            auto asset =
                VeloraModule::DataStorage::LoadDataAsset<VeloraModule::DataStorage::StringData>(kDefaultUserDataAsset);
            text = asset.data;
            source = kDefaultUserDataAsset;
        } catch (const std::exception& e) {
            Engine::LogError(std::string("The new player's defaults could not be read: ") + e.what());
            return;
        }
    }
    std::optional<std::vector<Panterra::GameData::UserDefault>> rows;
    try {
        rows = VeloraModule::Utility::JsonHelper::TryFromJson<Panterra::GameData::UserDefault>(
            VeloraModule::Utility::JsonHelper::FixJson(text), source);
    } catch (const std::exception& e) {
        Engine::LogError("The new player's defaults (" + source + ") could not be read: " + e.what());
    }
    // A parse that threw arrives here too, with rows unset, so it logs twice: the reason first,
    // then this line. defaultDataUser stays as it was.
    if (!rows || rows->empty()) {
        Engine::LogError("The new player's defaults (" + source + ") hold no UserDefault record");
        return;
    }
    defaultDataUser = rows->front();
}

const Panterra::GameData::UserDefault& UserDataController::DefaultUser() {
    if (!defaultsRead_) ReadDefaultUser();
    return defaultDataUser;
}

// Only builds the document. The caller has to make it current and save it, or upload it, for it to
// last.
MainPlayerData UserDataController::NewPlayer(const std::string& id) {
    return MainPlayerData::Register(id, DefaultUser());
}

// ---- local database -----------------------------------------------------------------------------------

void UserDataController::InitDB() {
    // A repeated call keeps the open store, so references handed out by Store() stay valid.
    if (auto_) return;
    auto_ = std::make_unique<PlayerStore>(PlayerStore::DefaultFile(Engine::Application::persistentDataPath()));
}

// Opens the database on first use, so the methods below need no earlier InitDB call.
PlayerStore& UserDataController::Store() {
    if (!auto_) InitDB();
    return *auto_;
}

// Writes the row alone: no log entry, no preferences, and savedHash is unchanged. A later unforced
// SaveCurrentPlayer therefore still compares with the hash of its own last save.
bool UserDataController::AddOrUpdatePlayer(const MainPlayerData& document) {
    Store().AddOrUpdatePlayer(document.ID(), document.ToRawJson());
    return true;
}

bool UserDataController::UpdatePlayer(const MainPlayerData& document) {
    return Store().UpdatePlayer(document.ID(), document.ToRawJson());
}

bool UserDataController::ExistUser(const std::string& id) { return Store().ExistUser(id); }

// The callers give an empty result different meanings: GetUserLocal makes a new player,
// LoadStoredPlayer tries the next candidate, and LoadLocalDataSync turns to the cloud copy.
std::optional<MainPlayerData> UserDataController::ReadLocal(const std::string& id) {
    auto text = Store().SelectPlayer(id);
    if (!text) return std::nullopt;
    std::string why;
    auto doc = MainPlayerData::parseFromJson(*text, &why);
    if (doc) return doc;
    // Kept aside before anything can write a new player over the row.
    auto kept = Store().SetAsideRow(PlayerStore::kPlayerTable, id, *text);
    Engine::LogError("The local save of " + id + " could not be read (" + why + ")" +
                     (kept ? "; it was kept as " + kept->string() : std::string()));
    return std::nullopt;
}

// Answers a lost save with a blank player. Code that must not let a blank player replace a cloud
// copy, such as LoadLocalDataSync, calls ReadLocal instead and handles the empty result itself.
MainPlayerData UserDataController::GetUserLocal(const std::string& id) {
    if (auto doc = ReadLocal(id)) return std::move(*doc);
    Engine::LogError("Local User Data Lost " + id + " Reg New One! Please check why!");
    return NewPlayer(id);
}

void UserDataController::AddLogGame(const MainPlayerData& document) {
    Store().AddLogGame(document.ID(), Engine::Clock::NowTicks());
}

// Comes from the log in the database, not from the preferences, so it can name a player even when
// kActiveUserIdKey is missing.
std::optional<std::string> UserDataController::GetLastLoginUserID() {
    auto log = Store().GetLastLog();
    if (!log) return std::nullopt;
    return log->UserId();
}

std::optional<MainPlayerData> UserDataController::getLocalPlayer() {
    auto id = GetLastLoginUserID();
    // The log can name a player whose row is gone. Without the ExistUser check, GetUserLocal would
    // make up a new player under that id.
    if (!id || id->empty() || !ExistUser(*id)) return std::nullopt;
    return GetUserLocal(*id);
}

// ---- saving -------------------------------------------------------------------------------------------

UserDataController::SaveScope::SaveScope(UserDataController* controller) : controller_(controller) {
    // The depth is kept on the controller, so scopes opened in different functions on the call
    // stack share one count.
    if (controller) ++controller->scopeDepth_;
}

UserDataController::SaveScope::~SaveScope() {
    UserDataController* c = controller_.Get();
    // The decrement has to run before the test of scopeAsked_, or a scope without requests would
    // leave the depth raised and later saves would only be gathered. With two nested scopes the
    // inner one goes from 2 to 1 and returns; the outer one goes from 1 to 0 and saves.
    if (!c || --c->scopeDepth_ > 0 || !c->scopeAsked_) return;
    // Copied and cleared before the save, so that the next scope starts with nothing asked even if
    // this save throws.
    const bool force = c->scopeForce_;
    const bool cloud = c->scopeCloud_;
    c->scopeAsked_ = c->scopeForce_ = c->scopeCloud_ = false;
    // Destructors are noexcept by default, so an exception leaving this one would end the program.
    try {
        c->SaveCurrentPlayer(force, cloud);
    } catch (const std::exception& e) {
        Engine::LogError(std::string("The gathered save failed: ") + e.what());
    }
}

bool UserDataController::SaveCurrentPlayer(bool force, bool sessionOverwrite) {
    // Tested before the gathering, so while cheatClear is set an open scope records no request
    // either.
    if (cheatClear) return false;
    if (scopeDepth_ > 0) {
        // The flags add up: requests of (true, false) and (false, true) end as one save with
        // (true, true), stronger than either asked for alone.
        scopeAsked_ = true;
        scopeForce_ = scopeForce_ || force;
        scopeCloud_ = scopeCloud_ || sessionOverwrite;
        return MainPlayerData::currentPlayer != nullptr;
    }
    auto player = MainPlayerData::currentPlayer;  // a load may replace it; this save keeps its document
    if (!player) return false;
    MainPlayerData& doc = *player;

    // The version update and the device id come before PrepareSave, so that the JSON it caches and
    // the hash it returns belong to the document with those changes in it.
    doc.UpdateByVersion();
    const std::string device = Engine::Application::deviceUniqueIdentifier();
    if (doc.DeviceID() != device) doc.SetDeviceID(device);
    const std::string hash = doc.PrepareSave();

    // An unchanged, unforced document skips the store and the preferences but still goes on to the
    // cloud part below.
    if (hash != savedHash || force) {
        const std::string id = doc.ID();
        // PrepareSave left the document's JSON in jsonRawCached; row and log commit together. A failed
        // commit (a full disk, a read-only folder, an I/O error) leaves savedHash as it was, so the next
        // save point and the quit write the document again.
        try {
            Store().SavePlayerWithLog(id, doc.jsonRawCached, Engine::Clock::NowTicks());
        } catch (const Engine::Db::KeyError&) {
            throw;  // no state of the disk: an id the store can never take
        } catch (const Engine::Db::DbError& e) {
            if (!saveFailing_)
                Engine::LogError(std::string("The progress could not be saved (") + e.what() +
                                 "); it is held in memory until space is freed, and saved at the next chance");
            saveFailing_ = true;
            savedHash.clear();  // a hash of the same tick would read as saved: the next save writes it
            return false;
        }
        if (saveFailing_) Engine::Log("The progress held in memory is saved again");
        saveFailing_ = false;
        // Written after the commit, so a save the store refused leaves the preferences naming the
        // previous player and hash.
        SetPreference(kActiveUserIdKey, id);
        SetPreference(HashUserDataKey(id), hash);
        // Written now, so that a crash cannot leave a stored player that no preference points to. The row
        // commits in WAL mode with synchronous=NORMAL: it survives a crash of the process, not a power loss.
        // The preferences that point to it get the same promise (renamed into place, not synced): syncing
        // them alone would make each save wait for the disk without making the pair any safer.
        Engine::PlayerPrefs::SaveUnsynced();
        // Set last: if writing the preferences throws, changed content still differs from
        // savedHash and the next unforced save tries again.
        savedHash = hash;
    }

    // A player without a backend id has no cloud part, so true means here that the local side is
    // done.
    const std::string backendId = doc.FirebaseID();
    if (backendId.empty()) return true;
    if (sessionOverwrite) {
        const std::int64_t nowTicks = Engine::Clock::UtcNowTicks();
        // The first request passes because lastSave is empty. After a write at 0 s, an unforced
        // request at 12 s is dropped and one at 30 s goes through. A dropped request is not
        // remembered; a later call has to ask again.
        if (force || !lastSave || nowTicks - *lastSave >= CloudIntervalTicks()) {
            // Whichever way this line is reached, savedHash equals hash, so passing false for
            // genHash sends the hash of the content just prepared.
            SaveDataToRemote(backendId, doc, false);
            lastSave = nowTicks;
        }
    }
    return true;
}

std::string UserDataController::SaveDataToRemote(const std::string& backendId, MainPlayerData& document, bool genHash,
                                                 RemoteWritten written) {
    auto dataPath = DataPath(backendId);
    auto hashPath = HashPath(backendId);
    // Both paths are checked before the document is touched, so a refused id leaves its FirebaseID
    // as it was and starts neither write.
    if (!dataPath || !hashPath) {  // logged: the id is no plain path segment
        if (written) written(false, "\"" + backendId + "\" is not a backend user id");
        return {};
    }
    document.SetFirebaseID(backendId);
    // PrepareSave runs after the id is set, so it sees the new link. A document that is not the
    // saved current player needs genHash true, because savedHash describes the last document
    // SaveCurrentPlayer stored.
    const std::string hash = genHash ? document.PrepareSave() : savedHash;
    Panterra::DataHelper::WriteDone dataDone, hashDone;
    if (written) {
        struct Both {
            int answers = 0;
            std::string error;
            RemoteWritten written;
        };
        // Shared by the two callbacks, so the count and the first error live until both writes
        // have answered, long after this call has returned.
        auto both = std::make_shared<Both>(Both{0, {}, std::move(written)});
        // Counts failures as well as successes. If the data write fails with "x" and the hash
        // write then succeeds, the count goes to 1 and then 2, and `written` gets (false, "x").
        // When both fail, the error that came first is the one reported.
        dataDone = hashDone = [both](const Platform::Backend::WriteResult& r) {
            if (!r.succeeded && both->error.empty()) both->error = r.error.empty() ? "the write failed" : r.error;
            if (++both->answers == 2) both->written(both->error.empty(), both->error);
        };
    }
    // Both branches start the same pair of writes, with or without the database service. The hash
    // record also carries the document's own id, which checkMatchSession reads back as localId.
    if (auto* cloud = FindService<FirebaseDatabaseController>()) {
        cloud->SaveData(*dataPath, document, std::move(dataDone));
        cloud->SetDataHash(*hashPath, hash, document.ID(), std::move(hashDone));
    } else {
        FirebaseHandler::SaveDatabaseRawByPath(*dataPath, document.ToRawJson(), std::move(dataDone));
        FirebaseHandler::SaveDatabaseObjectByPath(*hashPath, HashObject{document.ID(), hash}, std::move(hashDone));
    }
    return hash;
}

// Expects currentPlayer to be set. A false result that saveFailing_ does not explain, such as no
// player or cheatClear, ends here without starting the auto save.
void UserDataController::AfterLocalOnly() {
    // A save that failed on the disk (logged) still plays on: the auto save writes it once it can.
    if (!SaveCurrentPlayer(true, true) && !saveFailing_) {
        Engine::LogError("Something Went Wrong Please Check Log!");
        return;
    }
    Engine::Routines::Run(SaveAutoCoroutine(kAutoSaveSeconds), kAutoSaveTag, this);
}

Engine::Task<> UserDataController::SaveAutoCoroutine(float seconds) {
    // Each load that yields a player starts this routine again; a second loop would double the
    // saves, so it ends at once while one is running.
    if (isRunngingSaveAuto) co_return;
    isRunngingSaveAuto = true;
    // Created after the early return above, so a refused second start does not clear the flag of
    // the loop that is still running.
    AutoSaveFlag flag{Engine::Ref<UserDataController>(this)};
    for (;;) {
        // Waits first, because AfterLocalOnly has just asked for a save. With 15 seconds, the
        // first automatic one comes about 15 seconds after the load.
        co_await Engine::WaitForSeconds(seconds);
        try {
            SaveCurrentPlayer(false, false);
        } catch (const std::exception& e) {
            // One failed write must not end the saves that follow.
            Engine::LogException(e);
        }
    }
}

// ---- loaders ------------------------------------------------------------------------------------------

void UserDataController::BeginLoad() {
    // Retires a cloud read still under way: one started as load 1 finds the serial at 2 when its
    // answer comes, and stops.
    ++loadSerial_;
    doneLoadData = false;
    loadOutcome = LoadDataOutcome::None;
    loadError.clear();
}

void UserDataController::EndLoad(LoadDataOutcome outcome, std::string error) {
    loadOutcome = outcome;
    loadError = std::move(error);
    if (outcome == LoadDataOutcome::Failed) Engine::LogError("Loading the player failed: " + loadError);
    // Set last, so code that sees doneLoadData true also finds the matching outcome and error in
    // place.
    doneLoadData = true;
}

bool UserDataController::LoadStoredPlayer(const std::string& preferredId) {
    BeginLoad();
    // The order counts: the save in AfterLocalOnly acts on currentPlayer, so that is set first,
    // and EndLoad comes last so that doneLoadData is not raised before the save was tried.
    auto make = [this](MainPlayerData doc) {
        MainPlayerData::currentPlayer = std::make_shared<MainPlayerData>(std::move(doc));
        AfterLocalOnly();
        EndLoad(LoadDataOutcome::Loaded);
        return true;
    };
    std::vector<std::string> tried;
    try {
        if (!preferredId.empty()) {
            tried.push_back(preferredId);
            if (auto doc = ReadLocal(preferredId)) return make(std::move(*doc));
        }
        std::vector<std::pair<std::string, std::string>> candidates;  // id, how it was found
        if (auto last = GetLastLoginUserID(); last && !last->empty())
            candidates.emplace_back(*last, "the player of the last save");
        const std::vector<std::string> stored = Store().PlayerIdsNewestFirst();
        for (const std::string& id : stored)
            candidates.emplace_back(id, stored.size() == 1 ? "the only stored player" : "the last registered player");
        for (const auto& [id, how] : candidates) {
            // Keeps an unreadable row from being read, logged and set aside again. Say the
            // preferred id vx_1 does not read, the log names vx_1 and the store lists vx_2 and
            // vx_1: the candidates are vx_1, vx_2, vx_1, and just vx_2 is read here.
            if (std::find(tried.begin(), tried.end(), id) != tried.end()) continue;
            tried.push_back(id);
            if (!ExistUser(id)) continue;
            auto doc = ReadLocal(id);
            if (!doc) continue;
            const std::string why = preferredId.empty() ? std::string("the preferences name no player")
                                                        : "the preferences' player '" + preferredId + "' does not read";
            Engine::LogWarning("start-up: " + why + "; " + how + ", '" + id +
                               "', is loaded and the preferences rewritten");
            return make(std::move(*doc));
        }
    } catch (const std::exception& e) {
        Engine::LogError(std::string("start-up: the stored players could not be looked through: ") + e.what());
    }
    // None and not Failed: whether no row could be read or the search itself threw, the false
    // result leaves the next step to the caller.
    EndLoad(LoadDataOutcome::None);
    return false;
}

// Unlike RegisterNewUserSync it calls neither BeginLoad nor EndLoad, so loadSerial_, doneLoadData
// and loadOutcome do not change and cannot be used to wait for it.
void UserDataController::RegisterNewUser() {
    MainPlayerData::currentPlayer =
        std::make_shared<MainPlayerData>(NewPlayer(kNewIdPrefix + MainPlayerData::GetNewIDString()));
    AfterLocalOnly();
}

void UserDataController::LoadLocalData(const std::string& activeId) {
    BeginLoad();
    try {
        // GetUserLocal replaces a lost row with a new player, so even then the load ends as
        // Loaded; Failed takes an exception.
        MainPlayerData::currentPlayer = std::make_shared<MainPlayerData>(GetUserLocal(activeId));
        AfterLocalOnly();
        EndLoad(LoadDataOutcome::Loaded);
    } catch (const std::exception& e) {
        EndLoad(LoadDataOutcome::Failed, e.what());
    }
}

void UserDataController::RegisterNewUserSync(const std::string& backendId) {
    BeginLoad();
    try {
        MainPlayerData::currentPlayer =
            std::make_shared<MainPlayerData>(NewPlayer(kNewIdPrefix + MainPlayerData::GetNewIDString()));
        AfterLocalOnly();
        // AfterLocalOnly uploads just a document that already carries a FirebaseID; passing
        // backendId here makes the link. The writes are only started, so Loaded does not mean that
        // the cloud has the player.
        SaveDataToRemote(backendId, *MainPlayerData::currentPlayer, false);
        EndLoad(LoadDataOutcome::Loaded);
    } catch (const std::exception& e) {
        EndLoad(LoadDataOutcome::Failed, e.what());
    }
}

void UserDataController::LoadLocalDataSync(const std::string& activeId, const std::string& backendId) {
    BeginLoad();
    try {
        std::optional<MainPlayerData> local;
        // Only an empty id without a row counts as a first start. A named id without a row is a
        // lost save and is handled below.
        if (activeId.empty() && !ExistUser(activeId)) {
            // No player was ever saved here: a new one, with an id of its own rather than the empty one.
            local = NewPlayer(kNewIdPrefix + MainPlayerData::GetNewIDString());
        } else {
            local = ReadLocal(activeId);
        }
        if (!local) {
            // The preferences name a player the database does not hold. A new blank player must not go
            // over the cloud copy: the cloud copy is loaded instead.
            Engine::LogError("Local User Data Lost " + activeId + " Reg New One! Please check why!");
            Engine::Log("Loading the cloud copy of " + backendId + " in place of the lost local save");
            // EndLoad is left to LoadRemote, which runs under the serial of this load;
            // doneLoadData stays false until it finishes.
            Engine::Run(LoadRemote(backendId, activeId, loadSerial_), this);
            return;
        }
        MainPlayerData::currentPlayer = std::make_shared<MainPlayerData>(std::move(*local));
        AfterLocalOnly();
        SaveDataToRemote(backendId, *MainPlayerData::currentPlayer, false);
        EndLoad(LoadDataOutcome::Loaded);
    } catch (const std::exception& e) {
        EndLoad(LoadDataOutcome::Failed, e.what());
    }
}

void UserDataController::LoadRemoteDataSync(const std::string& backendId) {
    BeginLoad();
    // Without a lost id, an empty cloud answer ends as NoCloudSave; no new player is made or
    // uploaded.
    Engine::Run(LoadRemote(backendId, std::nullopt, loadSerial_), this);
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references to the caller's strings could dangle after the first wait.
Engine::Task<> UserDataController::LoadRemote(std::string backendId, std::optional<std::string> lostLocalId,
                                              std::uint64_t serial) {
    auto path = DataPath(backendId);
    if (!path) {
        EndLoad(LoadDataOutcome::Failed, "\"" + backendId + "\" is not a backend user id");
        co_return;
    }
    // Owned by both the callback and this frame: if the routine is destroyed while it waits, a
    // late answer still has somewhere valid to go.
    auto answer = std::make_shared<std::optional<ValueRead>>();
    FirebaseHandler::GetValueFromFirebaseByPath(
        *path, [answer](const ValueRead& read) { *answer = read; }, remoteReadTimeoutSeconds);
    // A named awaiter: no temporaries inside the co_await expression, which g++ 12 mishandles.
    auto answered = Engine::WaitUntil([read = answer.get()] { return read->has_value(); });
    co_await answered;
    // Checked before anything changes. The outdated routine must not even call EndLoad, as that
    // would raise doneLoadData for the newer load.
    if (serial != loadSerial_) co_return;  // a later load took over

    const ValueRead& read = **answer;
    try {
        LoadDataOutcome outcome = LoadDataOutcome::Loaded;
        switch (read.outcome) {
            case ReadOutcome::Failed:
                // Not the same as "no cloud save": nothing is saved over either copy.
                EndLoad(LoadDataOutcome::Failed, "the cloud copy could not be read: " + read.error);
                co_return;
            case ReadOutcome::Ok: {
                std::string why;
                auto doc = MainPlayerData::parseFromJson(read.json, &why);
                if (!doc) {
                    EndLoad(LoadDataOutcome::Failed, "the cloud copy could not be read: " + why);
                    co_return;
                }
                // Replaces whatever player was current; the break leads to AfterLocalOnly below,
                // which saves the cloud document on this device.
                MainPlayerData::currentPlayer = std::make_shared<MainPlayerData>(std::move(*doc));
                break;
            }
            case ReadOutcome::Empty:
                if (lostLocalId) {
                    // Nothing in the cloud either: the new player under the lost id may be uploaded.
                    MainPlayerData::currentPlayer = std::make_shared<MainPlayerData>(NewPlayer(*lostLocalId));
                    AfterLocalOnly();
                    SaveDataToRemote(backendId, *MainPlayerData::currentPlayer, false);
                    EndLoad(LoadDataOutcome::Loaded);
                    co_return;
                }
                outcome = LoadDataOutcome::NoCloudSave;
                break;
        }
        // After NoCloudSave an earlier player may still be current and is saved. With none,
        // AfterLocalOnly would only log an error, hence the test.
        if (MainPlayerData::currentPlayer) AfterLocalOnly();
        EndLoad(outcome);
    } catch (const std::exception& e) {
        EndLoad(LoadDataOutcome::Failed, e.what());
    }
}

// ---- old saves ----------------------------------------------------------------------------------------

void UserDataController::MigrateData(Panterra::UserData::UserDatabase* oldDB) {
    // Made current before the merge, because SaveCurrentPlayer acts on currentPlayer. When the
    // merge brings nothing, the new player stays current, no save is made here and the old files
    // are left alone.
    MainPlayerData::currentPlayer =
        std::make_shared<MainPlayerData>(NewPlayer(kNewIdPrefix + MainPlayerData::GetNewIDString()));
    if (!MainPlayerData::currentPlayer->MergeFromOldDB(oldDB)) return;
    bool saved = false;
    // An exception counts as not saved: the flag stays false and the old files are kept.
    try {
        saved = SaveCurrentPlayer(true, true);
    } catch (const std::exception& e) {
        Engine::LogException(e);
    }
    if (oldDB->oldFileNames.empty()) return;
    // The old files are the only copy until the merged player is on file: a refused save, a failed one or a
    // store that lives in memory keeps them for the next start.
    if (!saved || !auto_ || auto_->mode() != PlayerStore::Mode::File) {
        Engine::LogWarning("The old save files are kept: the migrated player is not saved to its file yet");
        return;
    }
    for (const auto& name : oldDB->oldFileNames) VeloraModule::Utility::FileStore::Delete(oldDB->oldFilesFolder, name);
    // Emptied so that another call with the same object finds no files left to delete.
    oldDB->oldFileNames.clear();
}

std::string UserDataController::MigrateDataFacebook(Panterra::UserData::UserDatabase* oldDB,
                                                    const std::string& backendId) {
    // A document of its own, so the old records reach the cloud without replacing the current
    // player or a local row. That is also why SaveDataToRemote is told to generate the hash.
    MainPlayerData doc = NewPlayer(kNewIdPrefix + MainPlayerData::GetNewIDString());
    if (doc.MergeFromOldDB(oldDB)) {
        doc.SetFirebaseID(backendId);
        SaveDataToRemote(backendId, doc, true);
    }
    return doc.PrepareSave();
}

void UserDataController::MigrateDataFacebook(Panterra::UserData::UserDatabase* oldDB, const std::string& backendId,
                                             std::function<void(bool, const std::string&)> done) {
    MainPlayerData doc = NewPlayer(kNewIdPrefix + MainPlayerData::GetNewIDString());
    if (!doc.MergeFromOldDB(oldDB)) {
        if (done) done(true, {});
        return;
    }
    // The hash is known when SaveDataToRemote returns, but the callback needs it later, so both
    // share this holder. A refused id answers before the return, but with ok false, and then the
    // holder is not read.
    auto hash = std::make_shared<std::string>();
    *hash = SaveDataToRemote(backendId, doc, true, [done, hash](bool ok, const std::string& error) {
        if (!ok) Engine::LogError("The old cloud save could not be uploaded: " + error);
        if (done) done(ok, ok ? *hash : std::string());
    });
}

// ---- conflict and session -----------------------------------------------------------------------------

void UserDataController::showConflictPopup(std::function<void(bool)> callback) {
    // Only keeps the callback; OnCallbackConflict runs it. A second call replaces one that is
    // still waiting.
    callBackConflict = std::move(callback);
}

void UserDataController::OnCallbackConflict(bool value) {
    // Taken out and cleared before it runs, so the callback may call showConflictPopup again
    // without losing the new one, and a repeated answer runs nothing. The explicit null is needed
    // because a moved-from std::function has an unspecified state.
    auto callback = std::move(callBackConflict);
    callBackConflict = nullptr;
    if (callback) callback(value);
}

namespace {
// The data-loading lock for the length of a scope: shown when it starts, hidden on every way out (an
// early return, an error, the routine cancelled). Without a popup controller the check runs unlocked.
class SessionLock {
public:
    SessionLock() {
        controller_ = FindService<PopupController>();
        if (controller_) controller_->LockScene2(true);
        else Engine::Log("checkMatchSession: no popup controller; the check runs without the lock");
    }
    ~SessionLock() {
        if (controller_) controller_->LockScene2(false);
    }
    // A copy would lift the lock a second time, while the original scope still needs it.
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

private:
    // A Ref, since the popup controller can be destroyed while the routine waits for the cloud;
    // the destructor then finds null and skips the unlock.
    Engine::Ref<PopupController> controller_;
};
}  // namespace

Engine::Task<> UserDataController::checkMatchSession(bool saveAfter) {
    SessionLock lock;
    auto user = SignedInBackendUser();
    if (!user) co_return;
    auto path = HashPath(*user);
    if (!path) co_return;
    auto answer = std::make_shared<std::optional<ValueRead>>();
    FirebaseHandler::GetValueFromFirebaseByPath(*path, [answer](const ValueRead& read) { *answer = read; });
    // A named awaiter: no temporaries inside the co_await expression, which g++ 12 mishandles.
    auto answered = Engine::WaitUntil([read = answer.get()] { return read->has_value(); });
    co_await answered;
    const ValueRead& read = **answer;
    if (read.outcome == ReadOutcome::Failed) co_return;  // unknown: not taken for "no cloud save"
    // Stays empty when the cloud holds no hash record, which the test at the end treats as free to
    // write.
    std::string localId;
    if (read.outcome == ReadOutcome::Ok) {
        try {
            localId = Engine::FromJsonText<HashObject>(read.json, {.asset = *path}).localId;
        } catch (const std::exception& e) {
            Engine::LogError(std::string("The cloud save hash could not be read: ") + e.what());
            // Stops here, because going on with an empty localId would pass for "no cloud save"
            // and allow the upload.
            co_return;
        }
    }
    // Read after the wait, as a load may have changed the player meanwhile; the shared pointer
    // keeps this document alive through the upload.
    auto player = MainPlayerData::currentPlayer;
    if (!player || !saveAfter) co_return;
    // Uploads only over nothing or over the same player: with vx_1 current, a cloud record of vx_1
    // is written again, while one of vx_2 is left untouched.
    if (localId.empty() || localId == player->ID()) {
        SaveDataToRemote(player->FirebaseID(), *player, false);
        // This write bypasses SaveCurrentPlayer, so the interval for unforced cloud saves is
        // restarted by hand.
        lastSave = Engine::Clock::UtcNowTicks();
    }
}

ENGINE_COMPONENT(UserDataController)
