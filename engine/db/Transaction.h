#pragma once
// RAII transaction: rolled back when it leaves scope without Commit (an exception included). A connection
// holds at most one; opening a second while one is open is an error, not a silent nesting.
#include "engine/db/Database.h"

namespace Engine::Db {

enum class TransactionMode {
    Deferred,   // takes the write lock at the first write
    Immediate,  // takes the write lock at once, so a writer never fails half-way on a lock upgrade
};

class Transaction {
public:
    explicit Transaction(Database& db, TransactionMode mode = TransactionMode::Immediate);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();
    void Rollback();
    bool Active() const { return active_; }

private:
    Database& db_;
    bool active_ = false;
};

}  // namespace Engine::Db
