#pragma once
// The local document database of the player: "PlayerMap" holds one player document per "ID", "GameLogMap"
// the record of the last save (row "last"). Both keys are texts of at most 100 characters; a longer id is
// refused (Engine::Db::KeyError), never cut. Errors of the database reach the caller as Engine::Db::DbError.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/JsonBox.h"
#include "engine/base/JsonFwd.h"
#include "engine/db/Database.h"
#include "engine/db/DocumentTable.h"

namespace Engine::Db {
class Transaction;
}

// The record of the last local save: a text-keyed map like the player document.
class GameLog {
public:
    static constexpr const char* kLastId = "last";

    GameLog();
    explicit GameLog(Engine::Json values);

    // "" for a missing (or not textual) "ID" or "UserId"; 0 for a missing "LastLoginTime".
    std::string ID() const;
    void SetID(std::string_view id);
    std::string UserId() const;
    void SetUserId(std::string_view id);
    std::int64_t LastLoginTime() const;
    void SetLastLoginTime(std::int64_t ticks);

    const Engine::Json& Values() const { return *values_; }
    std::string ToJson() const;
    // None for a text that is no JSON object.
    static std::optional<GameLog> Parse(std::string_view json);

private:
    std::string Text(const char* key) const;
    Engine::JsonBox values_;  // the document itself, behind a pointer to keep this header light
};

class PlayerStore {
public:
    static constexpr const char* kPlayerTable = "PlayerMap";
    static constexpr const char* kGameLogTable = "GameLogMap";
    static constexpr const char* kKeyDeclaration = "ID(100)";
    // Database number 1 of the install.
    static constexpr const char* kFileName = "database_1.sqlite";

    enum class Mode {
        File,    // reads and writes the database file
        Memory,  // the file cannot be used: everything lives in memory for this run and is lost at exit
    };

    // Opens (or makes) the database file and its tables, and checks the file. A file that is no database,
    // or a damaged one, is set aside with its "-wal" and "-shm" (kept for recovery, logged) and a new one is
    // made; the rows it held are gone, as if never saved. A file that cannot be written (a folder in its
    // place, a read-only file or data folder) is one error in the log: the store then keeps what it could
    // read in memory and nothing of this run is kept. Never throws for the state of the file.
    explicit PlayerStore(const std::filesystem::path& file);
    ~PlayerStore();
    PlayerStore(const PlayerStore&) = delete;
    PlayerStore& operator=(const PlayerStore&) = delete;

    static std::filesystem::path DefaultFile(const std::filesystem::path& dataFolder);

    // A corrupt or not-a-database error of any operation is met like a damaged file at the open: the file
    // is set aside, a new one made and the operation run again on it (a read then finds nothing).
    bool ExistUser(std::string_view id);
    std::optional<std::string> SelectPlayer(std::string_view id);
    // Updates the row when there is one, else inserts it; commits.
    void AddOrUpdatePlayer(std::string_view id, std::string_view document);
    // False when there was no such row.
    bool UpdatePlayer(std::string_view id, std::string_view document);

    // The ids of the stored players, the last registered first.
    std::vector<std::string> PlayerIdsNewestFirst();

    std::optional<GameLog> GetLastLog();
    // Row "last": "UserId" = userId, "LastLoginTime" = ticks, other keys of the row kept; commits.
    void AddLogGame(std::string_view userId, std::int64_t ticks);

    // The player row and the log row in one transaction: after a crash either both are there or neither.
    void SavePlayerWithLog(std::string_view id, std::string_view document, std::int64_t ticks);

    // A row that could not be read, kept beside the database before anything replaces it. The file's path,
    // or none when it could not be written (logged).
    std::optional<std::filesystem::path> SetAsideRow(std::string_view table, std::string_view id,
                                                     std::string_view text);

    Mode mode() const { return mode_; }
    // Where the last damaged file was kept; none when none was met.
    const std::optional<std::filesystem::path>& keptDamaged() const { return keptDamaged_; }

    Engine::Db::Database& database() { return db_; }
    const std::filesystem::path& file() const { return file_; }

    // Test hook: called with "before-commit" and "after-commit" around each commit of a player row.
    using CommitProbe = std::function<void(std::string_view stage)>;
    static void SetCommitProbe(CommitProbe probe);

private:
    void Open();
    bool OpenFile();
    void OpenMemory(const std::string& why, const std::filesystem::path* copyFrom);
    void MakeTables();
    void CloseTables();
    // Sets the damaged file aside and opens a new one; false when it could not be set aside.
    bool Recover(const std::string& what);
    template <class F>
    auto Guarded(F&& f) -> decltype(f());
    void Commit(Engine::Db::Transaction& tx);
    void WriteLog(std::string_view userId, std::int64_t ticks);

    std::filesystem::path file_;
    Mode mode_ = Mode::File;
    std::optional<std::filesystem::path> keptDamaged_;
    Engine::Db::Database db_;
    std::unique_ptr<Engine::Db::DocumentTable> players_;
    std::unique_ptr<Engine::Db::DocumentTable> logs_;
};
