#pragma once
// The one saved document of a player: an ordered map of scalar values plus seven sub-records, each kept
// under its key as JSON text. The local store, the cloud copy and the data facade all share this format.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/userdata/User.h"
#include "data/userdata/UserAsset.h"
#include "data/userdata/UserDatabase.h"
#include "data/userdata/UserGameProgress.h"
#include "data/userdata/UserHighScore.h"
#include "data/userdata/UserTask.h"
#include "data/userdata/UserTemp.h"
#include "data/userdata/UserTraining.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonBox.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::GameData {
struct UserDefault;
}

namespace Panterra::UserData {

// A document value of another kind than the accessor expects (a number under "ID").
class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MainPlayerData {
public:
    // Keys of the sub-records.
    static constexpr const char* kUserDataKey = "UserData";
    static constexpr const char* kUserTaskKey = "UserTask";
    static constexpr const char* kUserAssetKey = "UserAsset";
    static constexpr const char* kUserTempKey = "UserTemp";
    static constexpr const char* kUserGameProgressKey = "UserGameProgress";
    static constexpr const char* kUserScoreKey = "UserScore";
    static constexpr const char* kUserTutorialKey = "UserTutorial";
    static constexpr int kVersion = 2;

    // The player of this run; none until one is loaded or registered, replaced by each load.
    static inline std::shared_ptr<MainPlayerData> currentPlayer;

    // The whole-document JSON of the last PrepareSave that made a new hash, and that hash.
    std::string jsonRawCached;
    std::string cachedHash;

    MainPlayerData();

    // Scalars. A missing text key reads as ""; a value of another kind throws InvalidCastError.
    std::string ID() const;
    void SetID(std::string_view id);
    std::string Name() const;
    void SetName(std::string_view name);
    std::string DeviceID() const;
    void SetDeviceID(std::string_view id);
    std::string FirebaseID() const;
    void SetFirebaseID(std::string_view id);
    void SetFacebookId(std::string_view id);
    void SetRegisterTime(std::int64_t ticks);
    // The value's text as a whole number; 0 when missing or not a number.
    int Version() const;
    void SetVersion(int version);
    // The value's text as "True"/"False" in any case; false otherwise.
    bool Migrated() const;
    void SetMigrated(bool migrated);

    // Sub-records, read lazily: the cached record; else the parsed text of its key (null for an empty
    // text, nothing cached); else a new record, cached and written under its key. A text that is no
    // record of its kind throws Engine::FieldError. Setting caches the record and writes its text at once.
    // The pointers stay valid while the document lives and its record is not set again.
    // Handing out a record marks it changed, so the next PrepareSave writes its text again; change a record
    // through a pointer taken after the last save (take it again rather than keep it across saves).
    User* UserData();
    void SetUserData(const User& user);
    UserTask* GetUserTask();
    void SetUserTaskData(const UserTask& task);
    ::UserAsset* UserAssetData();
    void SetUserAssetData(const ::UserAsset& asset);
    UserTemp* UserTempData();
    void SetUserTempData(const UserTemp& temp);
    ::UserGameProgress* UserProgressData();
    void SetUserProgressData(const ::UserGameProgress& progress);
    UserHighScore* UserScoreData();
    void SetUserScoreData(const UserHighScore& score);
    Root::Scripts::ScriptDatas::UserData::UserTraining* UserTutorialData();
    void SetUserTutorialData(const Root::Scripts::ScriptDatas::UserData::UserTraining& tutorial);

    User* GetUserData() { return UserData(); }
    ::UserAsset* GetUserAsset() { return UserAssetData(); }
    UserTemp* GetUserTempData() { return UserTempData(); }
    ::UserGameProgress* GetUserProgressData() { return UserProgressData(); }
    UserHighScore* GetUserHighScore() { return UserScoreData(); }
    Root::Scripts::ScriptDatas::UserData::UserTraining* GetUserTutorial() { return UserTutorialData(); }

    // Reads every sub-record once so that all are cached.
    void PrepareLoad();
    // Refreshes the sub-record texts and returns the save hash "deviceId~ID~ticks~false", new only when the
    // document's JSON changed since the last call. A sub-record never read keeps the text it was loaded with;
    // one not handed out since the last call keeps its text too (it cannot have changed), and a document
    // with no value changed since the last call is not serialised again.
    std::string PrepareSave();
    // The whole document as one JSON object, keys in insertion order.
    std::string ToRawJson() const;
    // A document from whole-document JSON. A text that is no JSON object, holds a sub-record that cannot
    // be read or a scalar text ("ID", "Name", "DeviceID", "FirebaseID") of another kind, gives nullopt: the reason goes
    // to the log (and to `error`), and nothing half-read escapes.
    static std::optional<MainPlayerData> parseFromJson(std::string_view json, std::string* error = nullptr);

    // A new player's document; not made current and not stored.
    static MainPlayerData Register(std::string_view id, const Panterra::GameData::UserDefault& defaults);
    static std::string GetNewIDString();
    // Lower-case hex MD5 of the text's bytes.
    static std::string Md5Sum(std::string_view text);
    // Takes the records of an old save once; false when there is nothing to take or it was taken before.
    bool MergeFromOldDB(UserDatabase* oldData);
    void UpdateByVersion();

    // The map itself, for the stores.
    const Engine::Json& Values() const { return *values_; }
    bool ContainsKey(std::string_view key) const;
    const Engine::Json* Find(std::string_view key) const;
    // Replaces the value in place, or appends the key. An equal value of the same kind changes nothing.
    void Set(std::string_view key, Engine::Json value);

private:
    std::string TextOf(const char* key) const;
    // Puts the compact dump of the document into `out`, reusing its buffer.
    void WriteRawJson(std::string& out) const;

    enum SubRecord : std::uint8_t {
        kTask = 1 << 0,
        kUser = 1 << 1,
        kAsset = 1 << 2,
        kTemp = 1 << 3,
        kProgress = 1 << 4,
        kScore = 1 << 5,
        kTutorial = 1 << 6,
    };
    template <class T>
    T* ReadSub(std::optional<T>& cache, const char* key, SubRecord bit);
    template <class T>
    void WriteSub(std::optional<T>& cache, const char* key, const T& value, SubRecord bit);
    template <class T>
    void Refresh(const std::optional<T>& cache, const char* key, SubRecord bit);

    Engine::JsonBox values_;         // the document itself, behind a pointer to keep this header light
    std::uint8_t handedOut_ = 0;     // sub-records handed out writable since the last PrepareSave
    bool valuesChanged_ = true;      // a value was set since the last PrepareSave serialised the document
    std::size_t savedJsonSize_ = 0;  // jsonRawCached's size then, so a changed cache is noticed
    // The buffer the next PrepareSave dumps into; it holds the text before jsonRawCached, kept so that a
    // save of a changed document allocates no new document-sized text.
    std::string spareJson_;
    // Each entry's compact text ("key":value) in the document's order; empty until dumped and after a Set
    // changes the entry. Only Set changes the document, so no entry can change without clearing its text.
    mutable std::vector<std::string> entryText_;
    std::optional<User> user_;
    std::optional<UserTask> userTask_;
    std::optional<::UserAsset> userAsset_;
    std::optional<UserTemp> userTemp_;
    std::optional<::UserGameProgress> userGameProgress_;
    std::optional<UserHighScore> userHighScore_;
    std::optional<Root::Scripts::ScriptDatas::UserData::UserTraining> userTraining_;
};

// Record JSON as the document keeps it: compact, fields in declared order (defined in RecordJson.h).
template <class T>
std::string RecordJson(const T& record);

}  // namespace Panterra::UserData
