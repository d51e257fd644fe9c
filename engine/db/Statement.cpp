/*
 * Wraps one SQLite prepared statement from compiling to finalizing and turns SQLite failures into
 * DbError with the extended result code. The usual path is to construct, Bind, Step while it
 * returns true and read columns after each true, then Reset before the next run. The connection is
 * borrowed: it is read again for error texts, so it must stay open while the statement is in use.
 * The error tests of DbError also sit here, next to the SQLite constants they compare with.
 */
#include "engine/db/Statement.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include "engine/db/DbError.h"

namespace Engine::Db {

// An extended code keeps its primary code in the low byte, so the mask matches the variants too:
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
bool DbError::IsBusy() const {
    int primary = code_ & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}
// A UNIQUE violation arrives as 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT.
bool DbError::IsConstraint() const { return (code_ & 0xff) == SQLITE_CONSTRAINT; }

// A constructor that throws gets no destructor call, so the failure paths below finalize the
// handle themselves.
Statement::Statement(sqlite3* db, std::string_view sql) : db_(db), sql_(sql) {
    if (!db) throw DbError("prepare on a closed database");
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail);
    if (rc != SQLITE_OK) {
        // Text and code are taken before the finalize, since a later call on the connection can
        // replace them.
        std::string msg = sqlite3_errmsg(db);
        int code = sqlite3_extended_errcode(db);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw DbError(fmt::format("cannot prepare \"{}\": {}", sql, msg), code);
    }
    // Empty text or a lone comment compiles without error but yields no statement.
    if (!stmt_) throw DbError(fmt::format("no statement in \"{}\"", sql));
    // One statement per Prepare: a second one after ';' would never run, so refuse it.
    if (tail) {
        std::string_view rest(tail, sql.data() + sql.size() - tail);
        // "SELECT 1; " leaves only a space and passes; "SELECT 1; SELECT 2" leaves " SELECT 2" and
        // is refused.
        if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw DbError(fmt::format("more than one statement in \"{}\"", sql));
        }
    }
}

Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& o) noexcept : db_(o.db_), stmt_(o.stmt_), sql_(std::move(o.sql_)) {
    // The source must give up the handle, or both destructors would finalize it.
    o.stmt_ = nullptr;
    o.db_ = nullptr;
}

Statement& Statement::operator=(Statement&& o) noexcept {
    // Without this test a self-move would finalize the statement and then lose it.
    if (this != &o) {
        if (stmt_) sqlite3_finalize(stmt_);
        db_ = o.db_;
        stmt_ = o.stmt_;
        sql_ = std::move(o.sql_);
        o.stmt_ = nullptr;
        o.db_ = nullptr;
    }
    return *this;
}

void Statement::RequireValid() const {
    if (!stmt_) throw DbError("use of an empty statement");
}

void Statement::Check(int rc, const char* what) const {
    if (rc == SQLITE_OK) return;
    // Bound values are never part of the message: they may be anything the caller holds.
    throw DbError(fmt::format("{} in \"{}\": {}", what, sql_, sqlite3_errmsg(db_)), sqlite3_extended_errcode(db_));
}

Statement& Statement::Bind(int index, std::string_view text) {
    RequireValid();
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the view may end right
    // after. Binding to a statement already stepped is an error until Reset.
    Check(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8), "bind");
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    RequireValid();
    Check(sqlite3_bind_int64(stmt_, index, value), "bind");
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    RequireValid();
    Check(sqlite3_bind_double(stmt_, index, value), "bind");
    return *this;
}

Statement& Statement::Bind(int index, std::span<const std::uint8_t> blob) {
    RequireValid();
    // A zero-length blob is still a blob, not NULL.
    if (blob.empty()) Check(sqlite3_bind_zeroblob(stmt_, index, 0), "bind");
    else Check(sqlite3_bind_blob64(stmt_, index, blob.data(), blob.size(), SQLITE_TRANSIENT), "bind");
    return *this;
}

Statement& Statement::Bind(int index, std::nullptr_t) {
    RequireValid();
    Check(sqlite3_bind_null(stmt_, index), "bind");
    return *this;
}

int Statement::ParameterIndex(std::string_view name) const {
    RequireValid();
    // The copy supplies the terminating zero. The name includes its prefix, as in ":id"; 0 means
    // not found, as parameters start at 1.
    int i = sqlite3_bind_parameter_index(stmt_, std::string(name).c_str());
    if (i == 0) throw DbError(fmt::format("no parameter {} in \"{}\"", name, sql_));
    return i;
}

int Statement::ParameterCount() const {
    RequireValid();
    return sqlite3_bind_parameter_count(stmt_);
}

bool Statement::Step() {
    RequireValid();
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    std::string msg = sqlite3_errmsg(db_);
    int code = sqlite3_extended_errcode(db_);
    // Ends the failed run so the statement can be used again; its bindings stay.
    sqlite3_reset(stmt_);
    throw DbError(fmt::format("\"{}\": {}", sql_, msg), code);
}

// Discards rows, if there are some, and leaves the statement finished but not reset.
void Statement::Run() {
    while (Step()) {}
}

void Statement::Reset() {
    RequireValid();
    // The result is ignored because it only repeats an error that Step has already thrown.
    sqlite3_reset(stmt_);
    // A parameter not bound again then reads as NULL instead of the previous run's value.
    sqlite3_clear_bindings(stmt_);
}

int Statement::ColumnCount() const {
    RequireValid();
    return sqlite3_column_count(stmt_);
}

std::string Statement::ColumnName(int col) const {
    RequireValid();
    const char* n = sqlite3_column_name(stmt_, col);
    return n ? n : "";
}

ColumnType Statement::TypeOf(int col) const {
    RequireValid();
    switch (sqlite3_column_type(stmt_, col)) {
        case SQLITE_INTEGER: return ColumnType::Integer;
        case SQLITE_FLOAT: return ColumnType::Float;
        case SQLITE_TEXT: return ColumnType::Text;
        case SQLITE_BLOB: return ColumnType::Blob;
        default: return ColumnType::Null;
    }
}

std::string Statement::ColumnText(int col) const {
    RequireValid();
    // Text first, then length: the read may convert the value, and the byte count must describe
    // the converted form. Using the length also keeps embedded zeros.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    int n = sqlite3_column_bytes(stmt_, col);
    return p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

std::optional<std::string> Statement::ColumnOptionalText(int col) const {
    if (IsNull(col)) return std::nullopt;
    return ColumnText(col);
}

std::int64_t Statement::ColumnInt64(int col) const {
    RequireValid();
    return sqlite3_column_int64(stmt_, col);
}

double Statement::ColumnDouble(int col) const {
    RequireValid();
    return sqlite3_column_double(stmt_, col);
}

Blob Statement::ColumnBlob(int col) const {
    RequireValid();
    // SQLite gives a null pointer for a zero-length blob as well as for NULL; TypeOf tells them
    // apart.
    const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, col));
    int n = sqlite3_column_bytes(stmt_, col);
    return p ? Blob(p, p + n) : Blob();
}

}  // namespace Engine::Db
