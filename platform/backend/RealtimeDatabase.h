#pragma once
// The realtime database as the game calls it: a JSON tree addressed by slash-separated paths.
// Completions and listener events run on the main loop; a bad path is a reported failure.
#include <cstdint>
#include <functional>
#include <string>

namespace Platform::Backend {

struct ReadResult {
    bool succeeded = false;
    bool exists = false;  // false for a node that holds nothing
    std::string rawJson;  // the node's JSON text; empty when it does not exist or the read failed
    std::string error;    // why the read failed
};

struct WriteResult {
    bool succeeded = false;
    std::string error;
};

struct ValueEvent {
    std::string path;  // as the listener was added
    bool exists = false;
    std::string rawJson;
    std::string error;  // non-empty: the node could not be read; exists and rawJson say nothing
};

using ListenerId = std::uint64_t;

class IRealtimeDatabase {
public:
    virtual ~IRealtimeDatabase() = default;

    virtual void GetValueOnce(const std::string& path, std::function<void(const ReadResult&)> done) = 0;
    // The text must be JSON; null or an empty object removes the node.
    virtual void SetRawJson(const std::string& path, const std::string& json,
                            std::function<void(const WriteResult&)> done = {}) = 0;
    virtual void Remove(const std::string& path, std::function<void(const WriteResult&)> done = {}) = 0;

    // Fires once with the node's current value, then whenever it changes (also through another install
    // sharing the cloud), until removed.
    virtual ListenerId AddValueListener(const std::string& path, std::function<void(const ValueEvent&)> onChange) = 0;
    virtual bool RemoveValueListener(ListenerId id) = 0;
    // Removes every listener added for this path; the count removed.
    virtual int RemoveValueListeners(const std::string& path) = 0;
};

}  // namespace Platform::Backend
