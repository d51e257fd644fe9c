#pragma once
// The one way the game writes a file and moves a damaged one out of the way.
//
// WriteAtomic writes a temporary file beside the target, then renames it over the target, so a reader sees
// the old file or the new one, never part of one. Durable writes also flush the file and the folder to the
// disk, so the new file survives a power loss; the others survive a crash of the process only. A failed
// write leaves the old file as it was and no temporary behind. A run that is killed mid-write leaves its
// temporary; RemoveStaleTemporaries (called when the data folder is chosen) clears those of dead runs.
//
// SetAside renames a file (or folder) to a new numbered name beside it, never over a copy kept before, and
// logs one line saying why and where it went.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Files {

enum class Durability {
    ProcessCrash,  // atomic against a crash of the process
    Durable,       // also on the disk before the call returns (file and folder flushed)
};

// Permission bits of a new file (the process umask may narrow them further).
inline constexpr unsigned kShared = 0644;
inline constexpr unsigned kPrivate = 0600;

// Writes go nowhere through a planted link. A folder registered here (the data folder, the cloud folder)
// is taken as it is, a link included; below it every folder a writer makes or passes is checked to be a
// real folder, and a file is never opened through a link. Paths under no registered folder are not
// checked. Reset with the engine.
void AddWriteRoot(const std::filesystem::path& folder);

// Makes `folder` and its missing parents; below a write root each must be a real folder, never a link (nor
// a file). False with the reason, naming the path, in `error`.
bool MakeFolders(const std::filesystem::path& folder, std::string* error = nullptr);

enum class OpenMode { Append, Truncate };
// Opens a file for writing, made when missing (with `mode`), appended to or emptied, as MakeFolders makes
// its folder and never through a link at its own name. The descriptor (close it), or -1 with the reason in
// `error`.
int OpenForWriting(const std::filesystem::path& path, OpenMode how, unsigned mode = kShared,
                   std::string* error = nullptr);

// Creates missing parent folders (checked as MakeFolders checks them). False (with the reason in `error`)
// when the file could not be written; the target is then unchanged.
bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes, unsigned mode = kShared,
                 Durability durability = Durability::Durable, std::string* error = nullptr);

// Moves `path` to "<path>.damaged-<n>" with the first n not taken, and moves each existing "<path><suffix>"
// of `companions` along to "<kept><suffix>" (a database's "-wal" and "-shm"). Logs an error naming the
// path, `reason` and the kept copy. None, also logged, when the file could not be moved (it is then left
// where it was, untouched).
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path, std::string_view reason,
                                              std::initializer_list<const char*> companions = {});

// Removes the temporaries that runs which no longer exist left in `folder` and its sub-folders (up to
// `depth` levels down). Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder, int depth = 3);

// An exclusive lock on a file, held while the object lives (and so, kept in main, for the run). Other
// processes that ask for it are refused at once; the lock goes with the process, however it ends.
class FileLock {
public:
    FileLock() = default;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // Makes `file` if missing (never through a link) and locks it. An empty lock when another holder has it
    // (`heldElsewhere` set) or the file cannot be opened (the reason in `error`).
    static FileLock Take(const std::filesystem::path& file, bool* heldElsewhere = nullptr,
                         std::string* error = nullptr);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// How many flushes to the disk (of files and folders) this process has asked for: what a run's disk waits
// cost, for tests that check a run flushes only what it must.
std::uint64_t SyncCount();

// Test hook: called inside WriteAtomic with the target and the stage reached ("written": the temporary is
// whole, "renamed": the target is replaced). Null in the game.
using WriteProbe = std::function<void(const std::filesystem::path& target, std::string_view stage)>;
void SetWriteProbe(WriteProbe probe);

}  // namespace Engine::Files
