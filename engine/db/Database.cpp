#include "engine/db/Database.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <system_error>
#include <thread>

#include <fmt/format.h>

namespace Engine::Db {

Database::~Database() { Close(); }

Database::Database(Database&& o) noexcept : db_(o.db_), file_(std::move(o.file_)) { o.db_ = nullptr; }

Database& Database::operator=(Database&& o) noexcept {
    if (this != &o) {
        Close();
        db_ = o.db_;
        file_ = std::move(o.file_);
        o.db_ = nullptr;
    }
    return *this;
}

void Database::Open(const std::filesystem::path& file, const OpenOptions& options) {
    Close();
    if (options.create && !options.readOnly && file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) throw DbError(fmt::format("cannot create the folder of {}: {}", file.string(), ec.message()));
    }
    int flags = SQLITE_OPEN_FULLMUTEX;
    if (options.readOnly) flags |= SQLITE_OPEN_READONLY;
    else flags |= SQLITE_OPEN_READWRITE | (options.create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.string().c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        int code = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close_v2(db);
        throw DbError(fmt::format("cannot open {}: {}", file.string(), msg), code);
    }
    db_ = db;
    file_ = file;
    sqlite3_extended_result_codes(db_, 1);
    try {
        sqlite3_busy_timeout(db_, options.busyTimeoutMs);
        // A file that is not a database shows itself at the first read, so read once here.
        Execute("PRAGMA schema_version");
        if (options.wal && !options.readOnly) {
            // Two connections switching a new file to WAL at once can meet a lock SQLite does not wait
            // for (waiting could deadlock), so the busy time-out does not cover it: retry within it.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.busyTimeoutMs);
            std::string mode;
            for (;;) {
                try {
                    mode = JournalMode();
                    if (mode != "wal") {
                        auto st = Prepare("PRAGMA journal_mode=WAL");
                        mode = st.Step() ? st.ColumnText(0) : "";
                    }
                    break;
                } catch (const DbError& e) {
                    if (!e.IsBusy() || std::chrono::steady_clock::now() >= deadline) throw;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            }
            if (mode != "wal")
                throw DbError(fmt::format("cannot switch {} to WAL (journal mode {})", file.string(), mode));
            // In WAL mode NORMAL loses no committed data on a crash of the process, only on power loss.
            Execute("PRAGMA synchronous=NORMAL");
        }
    } catch (...) {
        Close();
        throw;
    }
}

void Database::Close() {
    if (!db_) return;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Database::RequireOpen() const {
    if (!db_) throw DbError("the database is not open");
}

void Database::Execute(std::string_view fixedSql) {
    RequireOpen();
    char* err = nullptr;
    int rc = sqlite3_exec(db_, std::string(fixedSql).c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        throw DbError(fmt::format("\"{}\": {}", fixedSql, msg), sqlite3_extended_errcode(db_));
    }
}

Statement Database::Prepare(std::string_view sql) {
    RequireOpen();
    return Statement(db_, sql);
}

bool Database::InTransaction() const {
    RequireOpen();
    return sqlite3_get_autocommit(db_) == 0;
}

std::int64_t Database::LastInsertRowId() const {
    RequireOpen();
    return sqlite3_last_insert_rowid(db_);
}

int Database::Changes() const {
    RequireOpen();
    return sqlite3_changes(db_);
}

std::string Database::JournalMode() {
    auto st = Prepare("PRAGMA journal_mode");
    return st.Step() ? st.ColumnText(0) : "";
}

std::string Database::QuoteIdentifier(std::string_view name) {
    bool ok = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
    for (char ch : name) ok = ok && (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_');
    if (!ok) throw DbError(fmt::format("not a plain SQL name: \"{}\"", name));
        // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
    return "\"" + std::string(name) + "\"";
#pragma GCC diagnostic pop
}

}  // namespace Engine::Db
