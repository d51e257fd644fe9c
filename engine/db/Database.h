#pragma once
// One connection to an SQLite file. WAL journal and a busy time-out by default, so that two processes
// (two installs sharing a cloud folder) can read and write the same file. A connection belongs to one
// thread at a time.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/db/DbError.h"
#include "engine/db/Statement.h"

struct sqlite3;

namespace Engine::Db {

struct OpenOptions {
    bool create = true;  // make the file (and its folder) when missing
    bool readOnly = false;
    bool wal = true;
    int busyTimeoutMs = 5000;  // how long a statement waits for another connection's lock
};

class Database {
public:
    Database() = default;
    explicit Database(const std::filesystem::path& file, const OpenOptions& options = {}) { Open(file, options); }
    ~Database();
    Database(Database&& o) noexcept;
    Database& operator=(Database&& o) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Open(const std::filesystem::path& file, const OpenOptions& options = {});
    // Statements still alive keep their resources until they are destroyed; the file is released then.
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const std::filesystem::path& File() const { return file_; }

    // For fixed SQL only (schema, pragmas): values go through Prepare and Bind.
    void Execute(std::string_view fixedSql);
    Statement Prepare(std::string_view sql);

    bool InTransaction() const;
    std::int64_t LastInsertRowId() const;
    int Changes() const;  // rows changed by the last statement
    std::string JournalMode();

    sqlite3* Handle() const { return db_; }

    // Quotes a table or column name. Names are ours, never outside input: anything but letters, digits
    // and '_' (or a leading digit) is refused.
    static std::string QuoteIdentifier(std::string_view name);

private:
    void RequireOpen() const;
    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
};

}  // namespace Engine::Db
