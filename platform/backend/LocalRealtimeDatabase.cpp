/*
 * Serves reads, writes and value listeners from the tree in the worker's database. A listener has
 * two halves under one id: its path and handler in listeners_ on the main loop, and the last value
 * sent in ws.listeners on the worker. Single requests are checked for a bad path and for the
 * controls, then queued, and come back through a reply. SubmitPoll, run by the backend's frame
 * sync, compares the tree with what each listener last got and passes the differences to Deliver.
 */
#include "platform/backend/LocalRealtimeDatabase.h"

#include <vector>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "platform/backend/Completions.h"
#include "platform/backend/LocalBackend.h"
#include "platform/backend/WorkerState.h"

namespace Platform::Backend {
namespace {
using Engine::Json;

// Refusals decided before any work: a bad path, then the controls.
template <class R>
std::optional<R> Refusal(const ResponseControls& c, const std::optional<BackendPath>& path,
                         const std::string& pathError) {
    R r;
    if (!path) r.error = pathError;
    else if (c.offline) r.error = ResponseControls::kOfflineError;
    else if (c.failing && path->Text().rfind(c.failPathPrefix, 0) == 0) r.error = c.failError;
    else return std::nullopt;
    return r;
}

// The event carries the path as the caller wrote it, not the parsed one. A failed read becomes
// ev.error instead of an exception, so one listener's failure does not end the poll for the
// others.
ValueEvent ReadEvent(WorkerState& ws, const WorkerListener& l, const std::string& givenPath) {
    ValueEvent ev;
    ev.path = givenPath;
    try {
        if (auto raw = ws.tree->ReadRaw(l.path)) {
            ev.exists = true;
            ev.rawJson = std::move(*raw);
        }
    } catch (const std::exception& e) {
        ev.error = e.what();
    }
    return ev;
}
}  // namespace

void LocalRealtimeDatabase::GetValueOnce(const std::string& path, std::function<void(const ReadResult&)> done) {
    std::string pathError;
    auto p = BackendPath::Parse(path, &pathError);
    if (!p) Engine::LogError("realtime database read refused: " + pathError);
    if (controls_.neverAnswer) return;
    auto reply = MakeReply<ReadResult>(owner_.completions(), controls_, std::move(done));
    if (auto refused = Refusal<ReadResult>(controls_, p, pathError)) {
        reply(std::move(*refused));
        return;
    }
    owner_.Submit(
        [p = *p, reply](WorkerState& ws) {
            ReadResult r;
            if (auto raw = ws.tree->ReadRaw(p)) {
                r.exists = true;
                r.rawJson = std::move(*raw);
            }
            // An absent value is still a successful read; exists tells the two cases apart.
            r.succeeded = true;
            reply(std::move(r));
        },
        [reply](const std::string& error) {
            reply(ReadResult{false, false, {}, error});
        });
}

void LocalRealtimeDatabase::SetRawJson(const std::string& path, const std::string& json,
                                       std::function<void(const WriteResult&)> done) {
    Write(path, &json, std::move(done));
}

void LocalRealtimeDatabase::Remove(const std::string& path, std::function<void(const WriteResult&)> done) {
    Write(path, nullptr, std::move(done));
}

// A null json means removal, which the worker carries out by writing JSON null at the path. The
// pointer is only borrowed for this call, so the text is copied before the job is queued.
void LocalRealtimeDatabase::Write(const std::string& path, const std::string* json,
                                  std::function<void(const WriteResult&)> done) {
    std::string pathError;
    auto p = BackendPath::Parse(path, &pathError);
    if (!p) Engine::LogError("realtime database write refused: " + pathError);
    if (controls_.neverAnswer) return;
    auto reply = MakeReply<WriteResult>(owner_.completions(), controls_, std::move(done));
    if (auto refused = Refusal<WriteResult>(controls_, p, pathError)) {
        reply(std::move(*refused));
        return;
    }
    std::optional<std::string> text;
    if (json) text = *json;
    owner_.Submit(
        [p = *p, text = std::move(text), reply](WorkerState& ws) {
            auto refuse = [&](const std::string& why) {
                std::string msg = "realtime database write to \"" + p.Text() + "\" refused: " + why;
                Engine::LogError(msg);
                reply(WriteResult{false, msg});
            };
            Json value = nullptr;
            if (text) {
                std::string why;
                auto parsed = Engine::TryParseJson(*text, "the value", &why);
                if (!parsed) return refuse(why);  // "the value: not valid JSON: ..." or too deep
                value = std::move(*parsed);
            }
            // An invalid_argument is the tree refusing this value, and is answered with the path
            // in the message. Other exceptions pass on to Submit, which logs them and calls the
            // failure handler below.
            try {
                ws.tree->Write(p, std::move(value));
            } catch (const std::invalid_argument& e) {
                return refuse(e.what());
            }
            reply(WriteResult{true, {}});
        },
        [reply](const std::string& error) {
            reply(WriteResult{false, error});
        });
}

void LocalRealtimeDatabase::Deliver(std::weak_ptr<Completions> to, ListenerId id, ValueEvent ev) {
    // Runs on the worker; the event reaches the handler only while its listener is still there.
    if (auto c = to.lock())
        c->PostEvent([this, id, ev = std::move(ev)] {
            // The lookup happens at delivery, so an event still queued when its listener is
            // removed is dropped.
            auto it = listeners_.find(id);
            if (it == listeners_.end()) return;
            auto fn = it->second.onChange;  // a copy: the handler may remove its own listener
            if (fn) fn(ev);
        });
}

ListenerId LocalRealtimeDatabase::AddValueListener(const std::string& path,
                                                   std::function<void(const ValueEvent&)> onChange) {
    // Ids only count up, so a late event for a removed listener cannot reach a newer one.
    ListenerId id = ++nextId_;
    listeners_[id] = Listener{path, std::move(onChange)};
    auto to = owner_.completions().weak_from_this();
    std::string pathError;
    auto p = BackendPath::Parse(path, &pathError);
    // The listener stays registered even with a bad path, because Deliver needs the entry to hand
    // over the error. The worker gets no entry, so polls do not read it.
    if (!p) {
        Engine::LogError("realtime database listener refused: " + pathError);
        ValueEvent ev;
        ev.path = path;
        ev.error = pathError;
        Deliver(to, id, std::move(ev));
        return id;
    }
    bool readNow = !controls_.offline;
    owner_.Submit(
        [this, to, p = *p, path, id, readNow](WorkerState& ws) {
            // The entry is made even when offline, since polls only walk the listeners known here.
            auto& l = ws.listeners[id];
            l.path = p;
            if (!readNow) return;  // the first poll once online sends the first value
            ValueEvent ev = ReadEvent(ws, l, path);
            l.delivered = true;
            l.lastError = ev.error;
            // No value is kept as nullopt, so a value that appears or disappears counts as a
            // change. After an error, last is left alone.
            if (ev.error.empty()) l.last = ev.exists ? std::optional<std::string>(ev.rawJson) : std::nullopt;
            Deliver(to, id, std::move(ev));
        },
        [this, to, path, id](const std::string& error) {
            ValueEvent ev;
            ev.path = path;
            ev.error = error;
            Deliver(to, id, std::move(ev));
        });
    return id;
}

// Handlers stop at once, because Deliver no longer finds the id; the worker's half goes when its
// job runs. An unknown or already removed id gives false.
bool LocalRealtimeDatabase::RemoveValueListener(ListenerId id) {
    if (!listeners_.erase(id)) return false;
    owner_.Submit([id](WorkerState& ws) { ws.listeners.erase(id); }, {});
    return true;
}

int LocalRealtimeDatabase::RemoveValueListeners(const std::string& path) {
    auto canonical = [](const std::string& text) {
        auto p = BackendPath::Parse(text);
        return p ? p->Text() : "\x01" + text;  // a bad path only matches itself
    };
    std::string key = canonical(path);
    // The ids are collected first because RemoveValueListener erases from the map being walked.
    std::vector<ListenerId> ids;
    for (auto& [id, l] : listeners_)
        if (canonical(l.path) == key) ids.push_back(id);
    for (auto id : ids) RemoveValueListener(id);
    return static_cast<int>(ids.size());
}

void LocalRealtimeDatabase::SubmitPoll() {
    // One poll at a time: while the worker is slow, further frames add no more polls to its queue.
    if (listeners_.empty() || controls_.offline || pollInFlight_) return;
    pollInFlight_ = true;
    auto to = owner_.completions().weak_from_this();
    // A copy for the worker, which must not read listeners_ while the main loop changes it.
    std::map<ListenerId, std::string> paths;
    for (auto& [id, l] : listeners_) paths[id] = l.path;
    // Called on success and on failure, otherwise polling would stop for good. The flag is cleared
    // by a posted event, so only the main loop touches it.
    auto finished = [this, to] {
        if (auto c = to.lock()) c->PostEvent([this] { pollInFlight_ = false; });
    };
    owner_.Submit(
        [this, to, paths = std::move(paths), finished](WorkerState& ws) {
            std::int64_t v = ws.tree->Version();
            bool changed = v != ws.seenVersion;
            ws.seenVersion = v;
            for (auto& [id, l] : ws.listeners) {
                // With an unchanged version only listeners still waiting for a first event are
                // read. If seenVersion is 7 and the tree is at 8, each is read and compared.
                if (!changed && l.delivered) continue;
                auto given = paths.find(id);
                if (given == paths.end()) continue;  // removed meanwhile
                ValueEvent ev = ReadEvent(ws, l, given->second);
                if (!ev.error.empty()) {
                    // The same error twice in a row is sent once.
                    if (l.delivered && ev.error == l.lastError) continue;
                } else {
                    auto now = ev.exists ? std::optional<std::string>(ev.rawJson) : std::nullopt;
                    // After an error a good read is sent even if the value is the old one, so the
                    // handler learns that reading works again. Reads of 5, an error and 5, each at
                    // a new version, give three events.
                    if (l.delivered && l.lastError.empty() && now == l.last) continue;
                    l.last = std::move(now);
                }
                l.delivered = true;
                l.lastError = ev.error;
                Deliver(to, id, std::move(ev));
            }
            finished();
        },
        [finished](const std::string&) { finished(); });
}

}  // namespace Platform::Backend
