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

namespace Engine::PlayLog {
namespace {

struct State {
    std::mutex mutex;
    int fd = -1;
    bool opened = false;
    bool failed = false;
    std::filesystem::path file;
    std::function<void(std::string_view)> listener;

    void Reset() {
        std::lock_guard lock(mutex);
        if (fd >= 0) ::close(fd);
        fd = -1;
        opened = failed = false;
        file.clear();
        listener = nullptr;
    }
};

State& S() {
    static State s;
    return s;
}
StaticReset reset{[] { S().Reset(); }};

}  // namespace

std::filesystem::path File() { return std::filesystem::path(Application::persistentDataPath()) / kFileName; }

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
            s.file = File();
            std::string why;
            s.fd = Files::OpenForWriting(s.file, Files::OpenMode::Truncate, Files::kShared, &why);
            if (s.fd < 0) {
                s.failed = true;
                LogError("PlayLog: " + why + "; game events are not logged");
            }
        }
        if (!s.failed) {
            const std::string text = JsonText(line) + '\n';
            ssize_t n = 0;
            do n = ::write(s.fd, text.data(), text.size());
            while (n < 0 && errno == EINTR);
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
