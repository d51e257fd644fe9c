/*
 * Checks each path before a request goes to the realtime database, and turns the backend's answers
 * into read and write outcomes. Awake must run first: it opens the database and sets the shared
 * reference flag, without which requests are refused. Reads funnel through
 * GetValueFromFirebaseByPath, raw writes through Write, and both put a deadline around the
 * caller's callback. Listeners live in two static maps keyed by path, one for the action and one
 * for the backend's listener ids, and removal clears both.
 */
#include "data/firebase/FirebaseHandler.h"

#include <fmt/format.h>

#include "data/firebase/AnswerDeadline.h"
#include "engine/base/StaticReset.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/task/MainThread.h"
#include "foundation/core/ServiceLocator.h"
#include "platform/backend/BackendPath.h"
#include "platform/backend/BackendServices.h"

namespace Panterra::DataHelper {

// Puts the static state back to its declared starting values. With reference false again, requests
// are refused until a handler wakes anew.
struct FirebaseHandlerReset {
    static void Run() {
        FirebaseHandler::isFirebaseInitialized = false;
        FirebaseHandler::isDataFetch = false;
        FirebaseHandler::dependencyStatus = DependencyStatus::UnavailableOther;
        FirebaseHandler::OnHandleChildAdded.Clear();
        FirebaseHandler::OnHandleChildChanged.Clear();
        FirebaseHandler::OnHandleChildRemoved.Clear();
        FirebaseHandler::OnHandleChildMoved.Clear();
        FirebaseHandler::reference = false;
        FirebaseHandler::checkDataExistDone = false;
        FirebaseHandler::onHandleRequestLifeChange.clear();
        FirebaseHandler::requestLifeListeners.clear();
    }
};

namespace {
Engine::StaticReset reset{[] { FirebaseHandlerReset::Run(); }};

Platform::Backend::IRealtimeDatabase& Database() { return Platform::Backend::Instance().Database(); }

// Only negative values select the default: -1 becomes AnswerDeadline::defaultSeconds, while 0
// stays 0.
float Seconds(float timeoutSeconds) { return timeoutSeconds < 0 ? AnswerDeadline::defaultSeconds : timeoutSeconds; }

// Posted instead of called directly, so the caller never gets its answer while still inside its
// own request.
void FailLater(const std::function<void(const ValueRead&)>& done, std::string why) {
    Engine::MainThread::Post([done, why = std::move(why)] { done(ValueRead{ReadOutcome::Failed, {}, why}); });
}
}  // namespace

void FirebaseHandler::Awake() {
    ServiceLocator::Instance().Register<FirebaseHandler>(this);
    Database();  // opens the local backend, so the first request does not pay for it
    // Set only after the database has been opened, because Usable takes this flag as leave to go
    // on.
    reference = true;
}

bool FirebaseHandler::IsValidKey(std::string_view id, std::string* why) {
    // An empty reason means the key is good, so the text serves as both verdict and explanation.
    std::string reason = Platform::Backend::BackendPath::CheckKey(id);
    if (why) *why = reason;
    return reason.empty();
}

// Only the id is checked. For example "users/", "42" and "/hash" give "users/42/hash", whereas the
// id "4/2" would add a level to the path and yields nullopt.
std::optional<std::string> FirebaseHandler::PathWithId(std::string_view prefix, std::string_view id,
                                                       std::string_view suffix) {
    std::string why;
    if (!IsValidKey(id, &why)) {
        Engine::LogError("Refused a cloud path built from \"" + std::string(prefix) + "\" and an id: " + why);
        return std::nullopt;
    }
    std::string out(prefix);
    out += id;
    out += suffix;
    return out;
}

// The reason is filled in whenever the result is false, and callers log it. The root may be read
// or listened to, but neither written nor deleted.
bool FirebaseHandler::Usable(const std::string& path, bool forWrite, std::string& why) {
    if (!reference) {
        why = "the cloud database is not open yet";
        return false;
    }
    auto parsed = Platform::Backend::BackendPath::Parse(path, &why);
    if (!parsed) return false;
    // Writing the root would replace every player's data at once; nothing in the game means to.
    if (forWrite && parsed->IsRoot()) {
        why = "the root of the cloud database cannot be written";
        return false;
    }
    return true;
}

void FirebaseHandler::FailWrite(const WriteDone& done, std::string why) {
    // With no callback there is nobody to tell, so nothing is posted.
    if (!done) return;
    Engine::MainThread::Post([done, why = std::move(why)] { done(Platform::Backend::WriteResult{false, why}); });
}

void FirebaseHandler::Write(const std::string& path, const std::string& json, WriteDone done) {
    std::string why;
    if (!Usable(path, true, why)) {
        Engine::LogError("Cloud write to \"" + path + "\" refused: " + why);
        FailWrite(done, why);
        return;
    }
    // The deadline exists only to answer a waiting caller; without a callback a backend failure is
    // just logged.
    if (done) {
        const float seconds = AnswerDeadline::defaultSeconds;
        done = AnswerDeadline::Wrap<Platform::Backend::WriteResult>(seconds, std::move(done), [path, seconds] {
            // The g format drops trailing zeros: 10.0 reads as "10 s" and 2.5 as "2.5 s".
            std::string error = fmt::format("no answer within {:g} s", seconds);
            Engine::LogError("Cloud write to \"" + path + "\" failed: " + error);
            return Platform::Backend::WriteResult{false, error};
        });
    }
    Database().SetRawJson(path, json, [path, done](const Platform::Backend::WriteResult& r) {
        if (!r.succeeded) Engine::LogError("Cloud write to \"" + path + "\" failed: " + r.error);
        if (done) done(r);
    });
}

void FirebaseHandler::SaveDatabaseRawByPath(const std::string& path, const std::string& rawJson, WriteDone done) {
    // Stopped before Write, so the node keeps its present value.
    if (rawJson.empty()) {
        FailWrite(done, "nothing to write");
        return;
    }
    Write(path, rawJson, std::move(done));
}

void FirebaseHandler::GetValueFromFirebaseByPath(const std::string& path,
                                                 std::function<void(const ValueRead&)> onFinish, float timeoutSeconds) {
    const float seconds = Seconds(timeoutSeconds);
    // Wrapped before the path check, so that a refusal, a backend answer and a timeout all reach
    // the caller through the same wrapper.
    auto done = AnswerDeadline::Wrap<ValueRead>(seconds, std::move(onFinish), [path, seconds] {
        std::string why = fmt::format("no answer within {:g} s", seconds);
        Engine::LogError("Cloud read of \"" + path + "\" failed: " + why);
        return ValueRead{ReadOutcome::Failed, {}, why};
    });
    std::string why;
    if (!Usable(path, false, why)) {
        Engine::LogError("Cloud read of \"" + path + "\" refused: " + why);
        FailLater(done, why);
        return;
    }
    Database().GetValueOnce(path, [path, done](const Platform::Backend::ReadResult& r) {
        ValueRead out;
        if (!r.succeeded) {
            out.outcome = ReadOutcome::Failed;
            // Keeps the error text filled for every failed read, even when the backend gives no
            // reason.
            out.error = r.error.empty() ? "the backend refused the read" : r.error;
            Engine::LogError("Cloud read of \"" + path + "\" failed: " + out.error);
        } else if (!r.exists) {
            out.outcome = ReadOutcome::Empty;
        } else {
            out.outcome = ReadOutcome::Ok;
            out.json = r.rawJson;
        }
        done(out);
    });
}

void FirebaseHandler::GetDatabaseFromFirebaseByPath(const std::string& path,
                                                    std::function<void(const std::optional<std::string>&)> onFinish,
                                                    float timeoutSeconds) {
    GetValueFromFirebaseByPath(
        path,
        [onFinish = std::move(onFinish)](const ValueRead& r) {
            if (!onFinish) return;
            // Failure and absence stay apart here: "" means the read failed, nullopt that the node
            // holds nothing. A caller that treats both alike could mistake an outage for missing
            // data.
            switch (r.outcome) {
                case ReadOutcome::Ok: onFinish(r.json); break;
                case ReadOutcome::Empty: onFinish(std::nullopt); break;
                case ReadOutcome::Failed: onFinish(std::string()); break;
            }
        },
        timeoutSeconds);
}

void FirebaseHandler::CheckDatabaseExist(const std::string& path, std::function<void(bool)> onCheckFinish,
                                         float timeoutSeconds) {
    checkDataExistDone = false;
    GetValueFromFirebaseByPath(
        path,
        [onCheckFinish = std::move(onCheckFinish)](const ValueRead& r) {
            // The callback runs before the flag is raised, so code waiting on CheckDataExistDone
            // sees true only once the result has been handed over.
            if (onCheckFinish) onCheckFinish(r.outcome == ReadOutcome::Ok);
            checkDataExistDone = true;
        },
        timeoutSeconds);
}

void FirebaseHandler::DeleteChild(const std::string& path) {
    std::string why;
    // Deleting counts as writing, which keeps the root out of reach.
    if (!Usable(path, true, why)) {
        Engine::LogError("Cloud delete of \"" + path + "\" refused: " + why);
        return;
    }
    Database().Remove(path, [path](const Platform::Backend::WriteResult& r) {
        if (!r.succeeded) Engine::LogError("Cloud delete of \"" + path + "\" failed: " + r.error);
    });
}

void FirebaseHandler::HandleRequestLifeChangeWithPath(const std::string& path, std::function<void()> onChange) {
    std::string why;
    if (!Usable(path, false, why)) {
        Engine::LogError("Cloud listener on \"" + path + "\" refused: " + why);
        return;
    }
    // Stored before the listener is attached, since attaching brings a first event that looks the
    // action up here. The lookup happens at each event, so a replaced action takes effect from the
    // next one.
    onHandleRequestLifeChange[path] = std::move(onChange);
    auto id = Database().AddValueListener(path, [path](const Platform::Backend::ValueEvent& ev) {
        if (!ev.error.empty()) {
            Engine::LogWarning("Cloud listener on \"" + path + "\": " + ev.error);
            return;
        }
        auto it = onHandleRequestLifeChange.find(path);
        // An event for a path whose action was removed or is empty does nothing.
        if (it == onHandleRequestLifeChange.end() || !it->second) return;
        auto action = it->second;  // a copy: the action may replace or remove itself
        action();
    });
    // The ids are kept because the backend detaches a listener by id, not by path.
    requestLifeListeners[path].push_back(id);
}

void FirebaseHandler::RemoveHandleRequestLifeCallback(const std::string& path) {
    auto it = requestLifeListeners.find(path);
    if (it != requestLifeListeners.end()) {
        // While the database is not open, the ids are merely forgotten and the backend is not
        // called.
        if (reference)
            for (auto id : it->second) Database().RemoveValueListener(id);
        requestLifeListeners.erase(it);
    }
    onHandleRequestLifeChange.erase(path);
}

// Counts listener ids, not paths: two ids on one path and one on another give 3.
std::size_t FirebaseHandler::RequestLifeListenerCount() {
    std::size_t n = 0;
    for (auto& [path, ids] : requestLifeListeners) n += ids.size();
    return n;
}

}  // namespace Panterra::DataHelper

ENGINE_COMPONENT(Panterra::DataHelper::FirebaseHandler)
