#pragma once
// Test controls of a stand-in service: how its next answers behave. Set on the main thread; each request
// takes the controls as they are when it is made, and they stay until changed.
#include <string>

namespace Platform::Backend {

struct ResponseControls {
    // Every request fails with this error text (and does nothing). With a path prefix only the database's
    // requests on paths that start with it fail (other services ignore the prefix).
    void Fail(std::string error, std::string pathPrefix = {}) {
        failError = std::move(error);
        failPathPrefix = std::move(pathPrefix);
        failing = true;
    }
    // Answers come this many frames later than they would.
    void DelayFrames(int frames) { delayFrames = frames < 0 ? 0 : frames; }
    // Answers come no earlier than this many seconds of (unscaled) frame time after the request.
    void DelaySeconds(float seconds) { delaySeconds = seconds < 0 ? 0 : seconds; }
    // Requests are lost: nothing is done and no answer ever comes.
    void NeverAnswer(bool on = true) { neverAnswer = on; }
    // The service cannot be reached: requests fail with a network error, listeners hear nothing.
    void SetOffline(bool on = true) { offline = on; }
    void Clear() { *this = ResponseControls{}; }

    bool failing = false;
    std::string failError;
    std::string failPathPrefix;
    int delayFrames = 0;
    float delaySeconds = 0;
    bool neverAnswer = false;
    bool offline = false;

    static constexpr const char* kOfflineError = "network error: the backend cannot be reached (offline)";
};

}  // namespace Platform::Backend
