/*
 * Puts bytes on disk so that a reader finds a whole file, and keeps damaged files under new names
 * instead of deleting them. A write first walks its folders from the deepest registered root down,
 * then fills a temporary beside the target and renames it into place. The write roots and the
 * probe are shared state, each behind its own mutex, and are emptied when the engine resets. Roots
 * have to be registered before the writes they should cover, since each call looks them up afresh.
 * The temporary's name carries the process id, which the later clean-up reads back to tell whether
 * its writer still runs.
 */
#include "engine/base/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"

namespace Engine::Files {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::string_view kKeptMark = ".damaged-";

// Made on first use, so it exists even if another static initialiser gets here first.
std::mutex& ProbeMutex() {
    static std::mutex m;
    return m;
}
WriteProbe& Probe() {
    static WriteProbe p;
    return p;
}
StaticReset reset{[] {
    std::lock_guard lock(ProbeMutex());
    Probe() = nullptr;
}};

// The probe is copied under the lock and called after it is released, so a probe that calls
// SetWriteProbe does not deadlock.
void RunProbe(const fs::path& target, std::string_view stage) {
    WriteProbe p;
    {
        std::lock_guard lock(ProbeMutex());
        p = Probe();
    }
    if (p) p(target, stage);
}

std::mutex& RootMutex() {
    static std::mutex m;
    return m;
}
std::vector<fs::path>& Roots() {
    static std::vector<fs::path> roots;
    return roots;
}
StaticReset rootReset{[] {
    std::lock_guard lock(RootMutex());
    Roots().clear();
}};

// Works on the text of the path and resolves no links. MakeFolders relies on that: a resolved path
// would hide the very links it has to refuse. If the absolute path can't be found, the path is
// normalised as given.
fs::path Normal(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    return (ec ? p : abs).lexically_normal();
}

// The deepest write root holding `folder`; empty when none does.
fs::path RootOf(const fs::path& folder) {
    std::lock_guard lock(RootMutex());
    fs::path best;
    for (const fs::path& root : Roots()) {
        // Compares whole path components, not characters: with the root "/data", the folder
        // "/data/save" is under it and "/data2" is not.
        auto [r, f] = std::mismatch(root.begin(), root.end(), folder.begin(), folder.end());
        const bool under = r == root.end() || (std::next(r) == root.end() && r->empty());  // "a/b/" too
        // With the roots "/a" and "/a/b", the folder "/a/b/c" belongs to "/a/b", so the link
        // checks start below the nearer one.
        if (under && std::distance(root.begin(), root.end()) > std::distance(best.begin(), best.end())) best = root;
    }
    return best;
}

std::atomic<std::uint64_t> g_syncs{0};

// Counts the request before its outcome is known, so a failed flush counts too. Relaxed order is
// enough because no other data depends on the number.
int Sync(int fd) {
    g_syncs.fetch_add(1, std::memory_order_relaxed);
    return ::fsync(fd);
}

// Reads errno, so it has to run before another system call can replace the value.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// write() may take fewer bytes than asked, so the loop goes on from where it stopped. An
// interrupted call is repeated; a result of 0 counts as failure, since repeating it could loop
// forever. Empty input succeeds without a call.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncFolder(const fs::path& folder) {
    // A bare file name such as "save.json" has an empty parent path, which stands for the current
    // folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = Sync(fd) == 0;
    ::close(fd);
    return ok;
}

// The name is taken when anything is there, a dangling link included.
bool Taken(const fs::path& p) {
    struct stat st {};
    // A failure other than "no such entry" counts as taken: when the name can't be examined, it is
    // not used.
    return ::lstat(p.c_str(), &st) == 0 || errno != ENOENT;
}

// Renames without ever replacing what is at `to`.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    // The kernel checks and renames in one step here. EINVAL and ENOSYS mean that the file system
    // or kernel lacks the flag, and just these two lead on to the separate check below.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    if (Taken(to)) {
        // Gives the fallback the same error as the kernel's own refusal, which SetAside reads as
        // "try the next number".
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// "<name>.tmp-<pid>-<n>" (ours) or "<name>.tmp-<pid>" (earlier versions): the pid, else 0.
long TempOwner(const std::string& name) {
    // The last mark counts, and a name must stand before it. "save.json.tmp-412-3" and
    // "save.json.tmp-412" give 412; "save.json.tmp-412-" and "save.json.tmp-412-3a" give 0, so
    // files that merely look similar are left alone.
    auto at = name.rfind(kTempMark);
    if (at == std::string::npos || at == 0) return 0;
    std::string_view rest(name);
    rest.remove_prefix(at + kTempMark.size());
    long pid = 0;
    auto r = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    // Zero and negative ids must not get through: kill() takes them as process groups, not as one
    // process.
    if (r.ec != std::errc() || pid <= 0) return 0;
    std::string_view tail(r.ptr, static_cast<std::size_t>(rest.data() + rest.size() - r.ptr));
    if (!tail.empty()) {
        if (tail[0] != '-' || tail.size() == 1) return 0;
        for (char c : tail.substr(1))
            if (c < '0' || c > '9') return 0;
    }
    return pid;
}

}  // namespace

void AddWriteRoot(const fs::path& folder) {
    if (folder.empty()) return;
    fs::path root = Normal(folder);
    // "/data/" becomes "/data", so both spellings are one root and the duplicate check below finds
    // it. "/" stays "/".
    if (!root.has_filename()) root = root.parent_path();
    std::lock_guard lock(RootMutex());
    if (std::find(Roots().begin(), Roots().end(), root) == Roots().end()) Roots().push_back(std::move(root));
}

bool MakeFolders(const fs::path& folder, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (folder.empty()) return true;
    const fs::path abs = Normal(folder);
    const fs::path root = RootOf(abs);
    if (root.empty()) {
        std::error_code ec;
        fs::create_directories(abs, ec);
        // An error matters only if the folder is still not there, as when something else made it
        // in the meantime.
        if (ec && !fs::is_directory(abs)) return fail("cannot create the folder " + abs.string() + ": " + ec.message());
        return true;
    }
    // The root is taken as it is (a link included) and made when missing.
    std::error_code rootError;
    if (!fs::is_directory(root, rootError)) {
        fs::create_directories(root, rootError);
        if (!fs::is_directory(root))
            return fail("cannot create the folder " + root.string() + ": " + rootError.message());
    }
    fs::path at = root;
    // Walks down one component at a time, so each level is checked before anything is made inside
    // it. For the root itself the relative path is ".", which is skipped.
    for (const fs::path& part : abs.lexically_relative(root)) {
        if (part.empty() || part == ".") continue;
        at /= part;
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT) return fail(Errno("cannot look at " + at.string()));
            // EEXIST is accepted because another process may have made the entry since the look
            // above. The second lstat then shows what is really there, and the checks below judge
            // it like any other entry.
            if (::mkdir(at.c_str(), 0755) != 0 && errno != EEXIST) return fail(Errno("cannot create " + at.string()));
            if (::lstat(at.c_str(), &st) != 0) return fail(Errno("cannot look at " + at.string()));
        }
        if (S_ISLNK(st.st_mode)) return fail("'" + at.string() + "' is a link where a folder belongs; refused");
        if (!S_ISDIR(st.st_mode)) return fail("'" + at.string() + "' is no folder");
    }
    return true;
}

int OpenForWriting(const fs::path& path, OpenMode how, unsigned mode, std::string* error) {
    if (!MakeFolders(path.parent_path(), error)) return -1;
    // O_NOFOLLOW guards just the last component; links higher up are MakeFolders' part, which is
    // why it runs first.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (how == OpenMode::Append ? O_APPEND : O_TRUNC);
    int fd = ::open(path.c_str(), flags, static_cast<mode_t>(mode));
    if (fd >= 0) {
        struct stat st {};
        // Asks the open descriptor, not the path, so the answer is about the file that was really
        // opened. Devices, pipes and the like are refused.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
        ::close(fd);
        if (error) *error = "'" + path.string() + "' is no plain file; refused";
        return -1;
    }
    if (error) {
        *error = errno == ELOOP ? "'" + path.string() + "' is a link where a file belongs; refused"
                                : Errno("cannot open " + path.string());
    }
    return -1;
}

bool WriteAtomic(const fs::path& path, std::string_view bytes, unsigned mode, Durability durability,
                 std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    const fs::path folder = path.parent_path();
    // The process id keeps names apart between processes, the counter between threads and calls in
    // this one. TempOwner parses this form, so the two must change together.
    static std::atomic<unsigned> counter{0};
    fs::path tmp = path;
    tmp += std::string(kTempMark) + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    // Below a write root the folders are checked first: a planted link must not take the file elsewhere.
    std::string folderWhy;
    if (!folder.empty() && !RootOf(Normal(folder)).empty() && !MakeFolders(folder, &folderWhy)) return fail(folderWhy);
    // O_EXCL makes the open fail if the name exists, even as a link, so the bytes go into a new
    // file. Since that file replaces the target, the target ends up with `mode` and not its former
    // permissions.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    int fd = ::open(tmp.c_str(), flags, static_cast<mode_t>(mode));
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR) && !folder.empty()) {
        // The folder is missing, or a file stands in its way (which the creation reports).
        if (!MakeFolders(folder, &folderWhy)) return fail(folderWhy);
        fd = ::open(tmp.c_str(), flags, static_cast<mode_t>(mode));
    }
    if (fd < 0) return fail(Errno("cannot create " + tmp.string()));
    bool ok = WriteAll(fd, bytes);
    std::string why = ok ? "" : Errno("cannot write " + tmp.string());
    // The content is flushed before the rename; otherwise a power loss could leave the new name on
    // disk with incomplete content.
    if (ok && durability == Durability::Durable && Sync(fd) != 0) {
        ok = false;
        why = Errno("cannot flush " + tmp.string());
    }
    // close() can report a late write error, so it counts as a failure of the write. An earlier
    // reason is kept, being nearer the cause.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = Errno("cannot close " + tmp.string());
    }
    if (ok) RunProbe(path, "written");
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = Errno("cannot rename " + tmp.string() + " to " + path.string());
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return fail(why);
    }
    // The rename is on the disk only once the folder is.
    if (durability == Durability::Durable && !SyncFolder(folder))
        return fail(Errno("cannot flush the folder of " + path.string()));
    RunProbe(path, "renamed");
    return true;
}

std::uint64_t SyncCount() { return g_syncs.load(std::memory_order_relaxed); }

std::optional<fs::path> SetAside(const fs::path& path, std::string_view reason,
                                 std::initializer_list<const char*> companions) {
    std::string why = "no free name";
    for (int n = 1; n < 100000; ++n) {
        fs::path kept = path;
        kept += std::string(kKeptMark) + std::to_string(n);
        // The number must be free for the file and for every companion name, so that the set stays
        // together. If "x.damaged-1-wal" exists, "x" goes to "x.damaged-2" even when "x.damaged-1"
        // is free.
        bool free = !Taken(kept);
        for (const char* c : companions) {
            fs::path k = kept;
            k += c;
            free = free && !Taken(k);
        }
        if (!free) continue;
        if (!RenameNoReplace(path, kept)) {
            if (errno == EEXIST) continue;  // taken meanwhile
            why = std::strerror(errno);
            // Other errors don't depend on the number, so the search ends with this reason.
            break;
        }
        for (const char* c : companions) {
            // The main file has moved by now, so a companion that can't follow is logged and the
            // call still succeeds.
            fs::path from = path, to = kept;
            from += c;
            to += c;
            if (Taken(from) && !RenameNoReplace(from, to))
                LogError("'" + from.string() + "' could not be kept beside '" + kept.string() +
                         "': " + std::strerror(errno));
        }
        LogError("'" + path.string() + "' " + std::string(reason) + "; it was kept as '" + kept.string() + "'");
        return kept;
    }
    // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
    LogError("'" + path.string() + "' " + std::string(reason) + "; it could not be set aside (" + why + ")");
#pragma GCC diagnostic pop
    return std::nullopt;
}

int RemoveStaleTemporaries(const fs::path& folder, int depth) {
    int removed = 0;
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) return 0;
    const long self = static_cast<long>(::getpid());
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path p = it->path();
        std::error_code sec;
        // Links to folders are not entered, so the search stays inside the tree it was given. At
        // depth 0 the folder's own entries are still handled, its sub-folders skipped.
        if (it->is_directory(sec) && !it->is_symlink(sec)) {
            if (depth > 0) removed += RemoveStaleTemporaries(p, depth - 1);
            continue;
        }
        const long pid = TempOwner(p.filename().string());
        // Files without a valid owner and those of this process, which may be mid-write, stay.
        // Signal 0 in the next test delivers nothing and just asks whether the process exists;
        // only ESRCH proves it gone, as a refusal for lack of permission means it is alive.
        if (pid == 0 || pid == self) continue;
        // A live process (ours or another install's) may still be writing it.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        if (fs::remove(p, sec)) ++removed;
    }
    return removed;
}

// The source gives up its descriptor, so just one object closes it.
FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        // Closing the old descriptor releases the lock held until now, before the new one is taken
        // over.
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FileLock::~FileLock() {
    // Closing releases the lock. The lock file itself stays on disk for the next holder to open.
    if (fd_ >= 0) ::close(fd_);
}

FileLock FileLock::Take(const fs::path& file, bool* heldElsewhere, std::string* error) {
    if (heldElsewhere) *heldElsewhere = false;
    FileLock lock;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(kPrivate));
    if (fd < 0) {
        if (error) *error = Errno("cannot open the lock file " + file.string());
        return lock;
    }
    // LOCK_NB returns at once instead of waiting. The lock belongs to this one open of the file,
    // so a second Take on it within the same process is refused as well while the first is held.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const bool busy = errno == EWOULDBLOCK;
        if (heldElsewhere) *heldElsewhere = busy;
        if (error) *error = busy ? "held by another process" : Errno("cannot lock " + file.string());
        ::close(fd);
        return lock;
    }
    lock.fd_ = fd;
    return lock;
}

void SetWriteProbe(WriteProbe probe) {
    std::lock_guard lock(ProbeMutex());
    Probe() = std::move(probe);
}

}  // namespace Engine::Files
