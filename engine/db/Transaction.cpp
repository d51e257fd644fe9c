#include "engine/db/Transaction.h"

#include "engine/base/Log.h"

namespace Engine::Db {

Transaction::Transaction(Database& db, TransactionMode mode) : db_(db) {
    if (db_.InTransaction()) throw DbError("a transaction is already open on " + db_.File().string());
    db_.Execute(mode == TransactionMode::Immediate ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
    active_ = true;
}

Transaction::~Transaction() {
    if (!active_) return;
    try {
        Rollback();
    } catch (const std::exception& e) {
        LogError(std::string("rollback failed: ") + e.what());
    }
}

void Transaction::Commit() {
    if (!active_) throw DbError("commit of a transaction that is no longer open");
    try {
        db_.Execute("COMMIT");
    } catch (...) {
        // A failed COMMIT may leave the transaction open (a busy lock); end it so the connection is usable.
        if (db_.IsOpen() && db_.InTransaction()) {
            try {
                db_.Execute("ROLLBACK");
            } catch (...) {}
        }
        active_ = false;
        throw;
    }
    active_ = false;
}

void Transaction::Rollback() {
    if (!active_) return;
    active_ = false;
    // SQLite may already have rolled back on its own (after some errors); nothing is left to undo then.
    if (db_.IsOpen() && db_.InTransaction()) db_.Execute("ROLLBACK");
}

}  // namespace Engine::Db
