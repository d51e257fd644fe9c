#include "engine/render/PlayLog.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Engine::PlayLog {
namespace {

// Lines wait in memory for a few frames: one write for many events instead of a system call each.
constexpr long kFlushFrames = 15;
constexpr std::size_t kFlushBytes = 16 * 1024;

struct State {
    std::mutex mutex;
    int fd = -1;
    bool opened = false;
    bool failed = false;
    std::filesystem::path file;
    std::string pending;
    long flushedAt = 0;  // frame of the last flush
    std::function<void(std::string_view)> listener;

    ~State() { FlushLocked(); }

    // Whole lines only, so a run killed between two flushes leaves a file that reads up to the last one.
    void FlushLocked() {
        flushedAt = Time::frameCount;
        if (pending.empty() || fd < 0) return;
        std::string_view left = pending;
        while (!left.empty()) {
            const ssize_t n = ::write(fd, left.data(), left.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            left.remove_prefix(static_cast<std::size_t>(n));
        }
        pending.clear();
    }

    void Reset() {
        std::lock_guard lock(mutex);
        FlushLocked();
        if (fd >= 0) ::close(fd);
        fd = -1;
        opened = failed = false;
        file.clear();
        pending.clear();
        flushedAt = 0;
        listener = nullptr;
    }
};

State& S() {
    static State s;
    return s;
}
StaticReset reset{[] { S().Reset(); }};

// At the end of a frame, once a few frames have passed since the last flush, or when the app is about to
// quit or go to the background (where it may be killed without another frame).
void FlushWhenDue() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (s.pending.empty()) return;
    if (Time::frameCount - s.flushedAt >= kFlushFrames || Application::quitRequested() || Application::isPaused())
        s.FlushLocked();
}
FrameSystem flushSystem{FramePhase::EndOfFrame, 100, &FlushWhenDue};

}  // namespace

void Flush() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.FlushLocked();
}

namespace {
std::filesystem::path PathOfFile() { return std::filesystem::path(Application::persistentDataPath()) / kFileName; }
}  // namespace

std::filesystem::path File() {
    Flush();
    return PathOfFile();
}

void Write(std::string_view event, std::initializer_list<PlayLogField> fields) {
    Json line = Json::object();
    line["frame"] = Time::frameCount;
    line["event"] = std::string(event);
    for (const auto& f : fields) std::visit([&](const auto& v) { line[f.name] = v; }, f.value);
    std::function<void(std::string_view)> listener;
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        if (!s.opened) {
            s.opened = true;
            s.file = PathOfFile();
            std::string why;
            s.fd = Files::OpenForWriting(s.file, Files::OpenMode::Truncate, Files::kShared, &why);
            if (s.fd < 0) {
                s.failed = true;
                LogError("PlayLog: " + why + "; game events are not logged");
            }
        }
        if (!s.failed) {
            s.pending += JsonText(line);
            s.pending += '\n';
            if (s.pending.size() >= kFlushBytes) s.FlushLocked();
        }
        listener = s.listener;
    }
    if (listener) listener(event);
}

void SetListener(std::function<void(std::string_view event)> listener) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
}

}  // namespace Engine::PlayLog
