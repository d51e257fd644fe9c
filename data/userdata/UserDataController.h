#pragma once
// Owns every place the player document lives: the local database, the save hash in the stored preferences
// and the cloud copy. SaveCurrentPlayer is the one way to save; the loaders make a document current at
// start-up and after an account link. Registered as the UserDataController service while it lives.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/gamedata/StringData.h"
#include "data/gamedata/UserDefault.h"
#include "engine/base/Clock.h"
#include "engine/base/Enum.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

namespace Panterra::UserData {
class MainPlayerData;
struct UserDatabase;
}  // namespace Panterra::UserData
class PlayerStore;

// How the last loader ended. doneLoadData turns true in every case; callers that need a player look here.
ENGINE_ENUM(LoadDataOutcome, int, (None, 0), (Loaded, 1), (NoCloudSave, 2), (Failed, 3))

class UserDataController : public Engine::Component {
public:
    static constexpr const char* kActiveUserIdKey = "ACTIVE_USER_ID_KEY";
    static constexpr const char* kNewIdPrefix = "vx_";
    static constexpr const char* kDefaultUserDataAsset = "data/defaultUserData";
    static constexpr float kAutoSaveSeconds = 15.0f;
    static constexpr const char* kAutoSaveTag = "save_auto";
    static constexpr double kCloudWriteIntervalSeconds = 30.0;
    // "HASH_USER_DATA_{ID}".
    static std::string HashUserDataKey(const std::string& id);
    // "NEW/DATA/{ID}", "NEW/HASH/{ID}"; none (logged) for an id that is not a plain path segment.
    static std::optional<std::string> DataPath(const std::string& backendId);
    static std::optional<std::string> HashPath(const std::string& backendId);
    // How long LoadRemoteDataSync waits for the cloud; a negative value takes the backend's default.
    static inline float remoteReadTimeoutSeconds = -1;
    // The uid of the backend user signed in through the FirebaseAuthController service; none without one.
    static std::optional<std::string> SignedInBackendUser();

    // Run values of the special offers, set through the data facade; not saved.
    bool isShowedStarterPack = false;
    Engine::DateTime now;
    // The open local database; none until InitDB.
    std::unique_ptr<PlayerStore> auto_;
    Panterra::GameData::UserDefault defaultDataUser;
    // A JSON array of UserDefault; its first record is the new player's defaults. Left empty in the scene,
    // the asset kDefaultUserDataAsset is read.
    VeloraModule::DataStorage::StringData defaultUserData;
    bool isRunngingSaveAuto = false;
    std::string savedHash;
    std::optional<std::int64_t> lastSave;  // UTC ticks of the last cloud write
    bool doneLoadData = false;
    LoadDataOutcome loadOutcome = LoadDataOutcome::None;
    std::string loadError;
    bool cheatClear = false;
    std::function<void(bool)> callBackConflict;

    UserDataController();
    ~UserDataController() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

    void InitDB();
    // Saves the current player: locally when its content changed or `force`; the cloud copy too when
    // `sessionOverwrite` and the player is linked (at once when forced, else at most every
    // kCloudWriteIntervalSeconds). False without a player or after the debug reset, and when the local
    // commit failed (a full disk, a read-only folder, an I/O error): that is logged once until a save
    // succeeds again, never thrown, and the document stays current for the next call to write. Inside a
    // SaveScope the request is only gathered (the return tells whether a save could run).
    bool SaveCurrentPlayer(bool force, bool sessionOverwrite);
    // The last local commit failed: the progress since then lives in memory only.
    bool SaveFailing() const { return saveFailing_; }

    // Gathers the save requests made on `controller` while it lives, so that changes made together reach
    // the disk in one save (a crash leaves all or none of them). The outermost scope's end saves once,
    // with the strongest flags asked: forced over unforced, cloud over local-only; nothing asked, nothing
    // saved. Scopes nest. A scope on no controller, or on one destroyed meanwhile, does nothing. A failing
    // end save is logged, not thrown.
    class SaveScope {
    public:
        explicit SaveScope(UserDataController* controller);
        ~SaveScope();
        SaveScope(const SaveScope&) = delete;
        SaveScope& operator=(const SaveScope&) = delete;

    private:
        Engine::Ref<UserDataController> controller_;
    };

    bool AddOrUpdatePlayer(const Panterra::UserData::MainPlayerData& document);
    bool UpdatePlayer(const Panterra::UserData::MainPlayerData& document);
    bool ExistUser(const std::string& id);
    // The stored player, loaded; a missing or unreadable row gives a new player under the same id, not
    // stored yet (an unreadable row is kept aside first).
    Panterra::UserData::MainPlayerData GetUserLocal(const std::string& id);
    void AddLogGame(const Panterra::UserData::MainPlayerData& document);
    std::optional<std::string> GetLastLoginUserID();
    std::optional<Panterra::UserData::MainPlayerData> getLocalPlayer();

    void AfterLocalOnly();
    // The auto save: every `seconds`, an unforced local save. Starting it again while it runs does nothing.
    Engine::Task<> SaveAutoCoroutine(float seconds);

    // Makes the stored player of this device current (and starts the auto save): the one `preferredId`
    // (the preferences' choice) names when its row reads; else the player of the last save, else the only
    // stored one, else the last registered, saying which in one line (the first save rewrites the
    // preferences). A row that cannot be read is kept aside and the next one tried. False, with nothing made
    // current, when no stored player reads: only then is a new player due.
    bool LoadStoredPlayer(const std::string& preferredId);
    void RegisterNewUser();
    void LoadLocalData(const std::string& activeId);
    void RegisterNewUserSync(const std::string& backendId);
    void LoadLocalDataSync(const std::string& activeId, const std::string& backendId);
    // Returns at once; doneLoadData turns true when the cloud has answered (or failed, or timed out).
    void LoadRemoteDataSync(const std::string& backendId);

    // Loads begun so far: a caller that starts one knows it is over once this moved on and doneLoadData
    // is set (a flag left set by an earlier load says nothing).
    std::uint64_t LoadSerial() const { return loadSerial_; }

    // Both writes ended: true when both went through, else false with the first error.
    using RemoteWritten = std::function<void(bool, const std::string&)>;
    // Starts the writes of "NEW/DATA/{ID}" and then "NEW/HASH/{ID}". `written`, when given, hears both
    // outcomes once (a refused id fails at once); else they are not awaited. Returns the hash written ("" for a
    // refused id).
    std::string SaveDataToRemote(const std::string& backendId, Panterra::UserData::MainPlayerData& document,
                                 bool genHash, RemoteWritten written = {});

    void MigrateData(Panterra::UserData::UserDatabase* oldDB);
    std::string MigrateDataFacebook(Panterra::UserData::UserDatabase* oldDB, const std::string& backendId);
    // The same, answered once the cloud has taken the merged document: `done`(true, its hash) after both
    // writes went through; (false, "") when one failed; (true, "") when the old records merged into nothing
    // (nothing written).
    void MigrateDataFacebook(Panterra::UserData::UserDatabase* oldDB, const std::string& backendId,
                             std::function<void(bool, const std::string&)> done);

    void showConflictPopup(std::function<void(bool)> callback);
    void OnCallbackConflict(bool value);
    Engine::Task<> checkMatchSession(bool saveAfter);

    // The defaults a new player is registered with (read from the asset at the first frame, or now).
    const Panterra::GameData::UserDefault& DefaultUser();

    ENGINE_FIELDS(UserDataController, defaultUserData)

private:
    Panterra::UserData::MainPlayerData NewPlayer(const std::string& id);
    // The stored player; none for a missing row or one that cannot be read (kept aside, logged).
    std::optional<Panterra::UserData::MainPlayerData> ReadLocal(const std::string& id);
    void ReadDefaultUser();
    void BeginLoad();
    void EndLoad(LoadDataOutcome outcome, std::string error = {});
    // lostLocalId: the cloud is read in place of a lost local save of that id.
    Engine::Task<> LoadRemote(std::string backendId, std::optional<std::string> lostLocalId, std::uint64_t serial);
    PlayerStore& Store();
    bool defaultsRead_ = false;
    bool saveFailing_ = false;
    std::uint64_t loadSerial_ = 0;
    // The open SaveScopes and what was asked inside them.
    int scopeDepth_ = 0;
    bool scopeAsked_ = false;
    bool scopeForce_ = false;
    bool scopeCloud_ = false;
};
