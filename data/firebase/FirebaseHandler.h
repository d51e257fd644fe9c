#pragma once
// All traffic with the backend's realtime database, by path: read a node (raw JSON, into a record, or an
// existence check), write a node (raw JSON or a record), delete one, and listen to one. Answers come on
// the main loop, each exactly once: with the node, with "nothing there", or with a failure (also when the
// backend does not answer in time), so that a failed read is never taken for an empty node.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/firebase/BackendDependencies.h"
#include "data/userdata/MainPlayerData.h"
#include "engine/base/Enum.h"
#include "engine/base/Event.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace Platform::Backend {
struct WriteResult;
}

namespace Panterra::DataHelper {

// Hears how a write ended: once, on the main loop; a refused write or one not answered in time fails.
using WriteDone = std::function<void(const Platform::Backend::WriteResult&)>;

ENGINE_ENUM(ReadOutcome, int, (Ok, 0), (Empty, 1), (Failed, 2))

struct ValueRead {
    ReadOutcome outcome = ReadOutcome::Failed;
    std::string json;   // the node's JSON text when Ok
    std::string error;  // why, when Failed
};

class FirebaseHandler : public Engine::Component {
public:
    // Start-up state of the backend client (the remote configuration sets these).
    static inline bool isFirebaseInitialized = false;
    static inline bool isDataFetch = false;
    static inline DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

    // Declared for listeners of child events; nothing raises them.
    static inline Engine::Event<> OnHandleChildAdded;
    static inline Engine::Event<> OnHandleChildChanged;
    static inline Engine::Event<> OnHandleChildRemoved;
    static inline Engine::Event<> OnHandleChildMoved;

    // False from the start of an existence check until its answer has been passed on.
    static bool CheckDataExistDone() { return checkDataExistDone; }
    // The database root is open (the handler has woken).
    static bool HasReference() { return reference; }

    void Awake() override;

    // The remote configuration's start: the dependency check, then the defaults and one fetch. Returns at
    // once; `isFirebaseInitialized` and `isDataFetch` tell how far it got.
    void Init();
    static void InitRemoteConfig();
    // The fetch's continuation, on the main loop, whatever the fetch's outcome.
    static void RemoteDataFetched();
    // How long the start waits for the dependency check and for the fetch before going on without them.
    static inline float dependencyCheckTimeoutSeconds = 10.0f;
    static inline float fetchTimeoutSeconds = 30.0f;

    // A failure is logged and the node keeps what it had. An empty text writes nothing (and fails). `done`,
    // when given, hears the outcome (within AnswerDeadline::defaultSeconds); else the write is not awaited.
    static void SaveDatabaseRawByPath(const std::string& path, const std::string& rawJson, WriteDone done = {});
    // The record's JSON; dropped (failed) while the root is not open. The record templates are defined in
    // FirebaseHandlerJson.h, for the .cpp files that use them.
    template <class T>
    static void SaveDatabaseObjectByPath(const std::string& path, const T& record, WriteDone done = {});

    // Time-outs: a negative value takes AnswerDeadline::defaultSeconds.
    static void GetValueFromFirebaseByPath(const std::string& path, std::function<void(const ValueRead&)> onFinish,
                                           float timeoutSeconds = -1);
    // Overwrites the target's fields from the node (members without a field are ignored). Empty leaves it as
    // it was; so does a failure or a node that is no such record (then Failed). onDone runs in every case.
    template <class T>
    static void GetDatabaseFromFirebaseByPath(const std::string& path, std::shared_ptr<T> target,
                                              std::function<void(const ValueRead&)> onDone, float timeoutSeconds = -1);
    // The node's text; nullopt for a node without value; "" when the read failed.
    static void GetDatabaseFromFirebaseByPath(const std::string& path,
                                              std::function<void(const std::optional<std::string>&)> onFinish,
                                              float timeoutSeconds = -1);
    // Whether the node holds a value; false when the read failed.
    static void CheckDatabaseExist(const std::string& path, std::function<void(bool)> onCheckFinish,
                                   float timeoutSeconds = -1);
    static void DeleteChild(const std::string& path);

    // Runs onChange whenever the node's value changes (and once when attached); events that carry a
    // database error are skipped. Each path keeps its own action.
    static void HandleRequestLifeChangeWithPath(const std::string& path, std::function<void()> onChange);
    static void RemoveHandleRequestLifeCallback(const std::string& path);
    static std::size_t RequestLifeListenerCount();

    // Ids from outside (a Facebook id, a backend user id) become one path segment only when they are a
    // plain key: not empty, no '/', '.', '#', '$', '[', ']' or control characters.
    static bool IsValidKey(std::string_view id, std::string* why = nullptr);
    // prefix + id + suffix, or nullopt (logged) when the id is not a plain key.
    static std::optional<std::string> PathWithId(std::string_view prefix, std::string_view id,
                                                 std::string_view suffix = {});

private:
    static void Write(const std::string& path, const std::string& json, WriteDone done);
    // Answers `done` (when given) with a failure on the main loop.
    static void FailWrite(const WriteDone& done, std::string why);
    // False (with the reason) when the call must fail: no open root, or a path that addresses no node.
    static bool Usable(const std::string& path, bool forWrite, std::string& why);

    static inline bool reference = false;
    static inline bool checkDataExistDone = false;
    static inline std::map<std::string, std::function<void()>> onHandleRequestLifeChange;
    static inline std::map<std::string, std::vector<std::uint64_t>> requestLifeListeners;
    friend struct FirebaseHandlerReset;
};

}  // namespace Panterra::DataHelper
