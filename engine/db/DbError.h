#pragma once
#include <stdexcept>
#include <string>

namespace Engine::Db {

// A failure of the database layer. `code` is SQLite's extended result code, or 0 for a misuse caught
// before SQLite was asked (a refused key, a nested transaction, a closed connection).
class DbError : public std::runtime_error {
public:
    DbError(const std::string& message, int code = 0) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }
    // The connection stayed locked by another writer for longer than the busy time-out.
    bool IsBusy() const;
    // A unique or primary-key constraint refused the row.
    bool IsConstraint() const;

private:
    int code_;
};

// A key the table refuses (longer than the declared maximum). Nothing was written.
class KeyError : public DbError {
public:
    using DbError::DbError;
};

}  // namespace Engine::Db
