/*
 * Declares an IRealtimeDatabase bound to the LocalBackend that it holds by reference, so the
 * backend must outlive it. Each listener's callback sits in a map under its id, beside the
 * response controls that belong to this service alone.
 */
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/backend/RealtimeDatabase.h"
#include "platform/backend/ResponseControls.h"

namespace Platform::Backend {

class LocalBackend;
class Completions;

class LocalRealtimeDatabase : public IRealtimeDatabase {
public:
    explicit LocalRealtimeDatabase(LocalBackend& owner) : owner_(owner) {}

    void GetValueOnce(const std::string& path, std::function<void(const ReadResult&)> done) override;
    void SetRawJson(const std::string& path, const std::string& json,
                    std::function<void(const WriteResult&)> done = {}) override;
    void Remove(const std::string& path, std::function<void(const WriteResult&)> done = {}) override;
    ListenerId AddValueListener(const std::string& path, std::function<void(const ValueEvent&)> onChange) override;
    bool RemoveValueListener(ListenerId id) override;
    int RemoveValueListeners(const std::string& path) override;

    ResponseControls& Controls() { return controls_; }
    std::size_t ListenerCount() const { return listeners_.size(); }
    // Once a frame: looks at the cloud's change counter and tells listeners what changed.
    void SubmitPoll();

private:
    // The text comes by pointer so that null, meaning no text at all, stays distinct from an empty
    // string.
    void Write(const std::string& path, const std::string* json, std::function<void(const WriteResult&)> done);
    // A weak pointer does not keep the Completions alive; it has to be locked before use, and the
    // lock yields null once the last owner is gone.
    void Deliver(std::weak_ptr<Completions> to, ListenerId id, ValueEvent ev);
    struct Listener {
        std::string path;  // as given
        std::function<void(const ValueEvent&)> onChange;
    };
    LocalBackend& owner_;
    ResponseControls controls_;
    // Holds only the callbacks; WorkerState keeps its own map under the same ids, with the path
    // and the value last sent.
    std::map<ListenerId, Listener> listeners_;
    ListenerId nextId_ = 0;
    bool pollInFlight_ = false;
};

}  // namespace Platform::Backend
