/*
 * Serialises a JSON value and appends it with its newline to a file, one caller at a time, and
 * reports failures through the log.
 */
#include "platform/JsonLines.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

namespace Platform {

void AppendJsonLine(const std::filesystem::path& file, const Engine::Json& line) {
    // Guards the set of reported files as well as the write.
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    std::string why;
    const int fd = Engine::Files::OpenForWriting(file, Engine::Files::OpenMode::Append, Engine::Files::kShared, &why);
    bool ok = fd >= 0;
    if (ok) {
        const std::string text = Engine::JsonText(line) + '\n';
        // One write of an O_APPEND file: the line lands whole after whatever is there.
        ssize_t n = 0;
        // A signal can interrupt the call before a byte is written, so that case is tried again.
        do n = ::write(fd, text.data(), text.size());
        while (n < 0 && errno == EINTR);
        // A partial write counts as a failure too; the rest isn't sent.
        ok = n == static_cast<ssize_t>(text.size());
        if (!ok) why = "cannot append to " + file.string();
        ::close(fd);
    }
    // The insert succeeds for a file's first failure and so limits the log to one message per
    // path.
    if (!ok && reported.insert(file.string()).second) Engine::LogError(why + "; its lines are not kept");
}

}  // namespace Platform
