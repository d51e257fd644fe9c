/*
 * Exercises the SQLite wrapper on real files: opening, bound values, transactions, several
 * connections at once, and a table that stores one text document per key. Statements are prepared,
 * bound and then run or stepped. DocumentTable offers this as insert, update, upsert, select and
 * delete by key, and Transaction groups writes and undoes them unless Commit is called before it
 * goes out of scope. Failures arrive as exceptions, so many tests check both the throw and that
 * the data is unchanged afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/db/Database.h"
#include "engine/db/DocumentTable.h"
#include "engine/db/Transaction.h"
#include "engine/testing/TestWorld.h"

using namespace Engine::Db;

namespace {

class DbTest : public ::testing::Test {
protected:
    Engine::TestWorld world;
    // Declared after world because its initializer uses it. The "sub" folder does not exist yet,
    // so opening the database has to create it.
    std::filesystem::path file = world.dataDir() / "sub" / "store.db";
};

TEST_F(DbTest, OpensInWalModeAndCreatesTheFolder) {
    Database db(file);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(db.JournalMode(), "wal");
    db.Close();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_THROW(db.Prepare("SELECT 1"), DbError);
}

TEST_F(DbTest, AFileThatIsNoDatabaseFailsToOpenWithSqlitesMessage) {
    // fopen creates no folders, so this test has to make the one that Database would otherwise
    // create.
    std::filesystem::create_directories(file.parent_path());
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fputs("this is not a database file, just some text that is long enough to have a header....", f);
        std::fclose(f);
    }
    try {
        // SQLite reads a file's header only on first access, so the constructor must already touch
        // the content for the error to show up here and not at a later statement.
        Database db(file);
        FAIL() << "opened a text file as a database";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("not a database"), std::string::npos) << e.what();
    }
}

TEST_F(DbTest, EveryKindOfValueRoundTripsThroughBoundParameters) {
    Database db(file);
    // Columns without a type have no affinity, so SQLite stores each value in the type it was
    // bound with instead of converting it.
    db.Execute("CREATE TABLE t (a, b, c, d, e)");
    static const char kTricky[] = "x'); DROP TABLE t; --\"\n\0end";
    // The text holds a zero byte in the middle, so its length comes from the array size less the
    // terminator; the plain const char* constructor would stop before "end".
    const std::string tricky(kTricky, sizeof kTricky - 1);
    const Blob blob{0, 1, 2, 255, 0};
    auto ins = db.Prepare("INSERT INTO t VALUES (?, ?, ?, ?, ?)");
    // The integer is -(2^53 + 1), which a double cannot hold exactly: a detour through one would
    // give back ...992.
    ins.BindAll(tricky, std::int64_t{-9007199254740993}, 0.1, blob, nullptr).Run();
    // SQLite accepts new values only on a statement that has been reset after running.
    ins.Reset();
    ins.BindAll(std::string(), std::int64_t{0}, -0.0, Blob{}, std::optional<std::string>{}).Run();

    auto sel = db.Prepare("SELECT a, b, c, d, e FROM t ORDER BY rowid");
    ASSERT_TRUE(sel.Step());
    EXPECT_EQ(sel.ColumnText(0), tricky);
    EXPECT_EQ(sel.ColumnInt64(1), -9007199254740993);
    EXPECT_EQ(sel.ColumnDouble(2), 0.1);
    EXPECT_EQ(sel.ColumnBlob(3), blob);
    EXPECT_EQ(sel.TypeOf(4), ColumnType::Null);
    EXPECT_EQ(sel.ColumnOptionalText(4), std::nullopt);
    ASSERT_TRUE(sel.Step());
    EXPECT_EQ(sel.TypeOf(0), ColumnType::Text);  // empty text stays text, not NULL
    EXPECT_EQ(sel.TypeOf(3), ColumnType::Blob);  // and an empty blob stays a blob
    EXPECT_TRUE(sel.ColumnBlob(3).empty());
    EXPECT_FALSE(sel.Step());
}

TEST_F(DbTest, NamedParametersAndMisuseAreErrors) {
    Database db(file);
    db.Execute("CREATE TABLE t (k TEXT)");
    auto st = db.Prepare("INSERT INTO t VALUES (:key)");
    // The name is looked up with its colon. SQLite numbers parameters from 1, so with a single one
    // index 2 is already out of range.
    st.Bind(st.ParameterIndex(":key"), "v").Run();
    EXPECT_THROW(st.ParameterIndex(":nope"), DbError);
    EXPECT_THROW(st.Bind(2, "out of range"), DbError);
    // A second statement after ';' would silently never run.
    EXPECT_THROW(db.Prepare("SELECT 1; DELETE FROM t"), DbError);
    EXPECT_THROW(db.Prepare("SELEKT nothing"), DbError);
    try {
        // SQLite resolves table names while preparing, so the error comes without running the
        // statement.
        db.Prepare("SELECT * FROM missing_table");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("no such table"), std::string::npos) << e.what();
    }
}

TEST_F(DbTest, TransactionRollsBackOnExceptionAndCommitsWhenAsked) {
    Database db(file);
    DocumentTable t(db, "PlayerMap", "ID(100)");
    try {
        // Lives inside the try block, so unwinding destroys it, and rolls back, before the handler
        // runs.
        Transaction tx(db);
        t.Upsert("a", "{\"v\":1}");
        t.Upsert("b", "{\"v\":2}");
        throw std::runtime_error("save failed half-way");
    } catch (const std::runtime_error&) {}
    EXPECT_FALSE(db.InTransaction());
    // Both rows are gone, but the table stays: it was created before the transaction began.
    EXPECT_EQ(t.Count(), 0u);

    {
        Transaction tx(db);
        t.Upsert("a", "{\"v\":1}");
        tx.Commit();
        EXPECT_FALSE(tx.Active());
        // A finished transaction refuses a second commit instead of ignoring it.
        EXPECT_THROW(tx.Commit(), DbError);
    }
    {
        Transaction tx(db);
        t.Upsert("a", "{\"v\":3}");
        tx.Rollback();
    }
    // Version 1 from the committed block; the 3 was rolled back.
    EXPECT_EQ(t.Select("a"), "{\"v\":1}");
}

TEST_F(DbTest, NestedTransactionIsAnErrorAndLeavesTheOuterOneUsable) {
    Database db(file);
    DocumentTable t(db, "T", "ID");
    Transaction outer(db);
    t.Insert("k", "1");
    // The throw comes from the constructor, so no inner object exists whose destructor could roll
    // the outer work back.
    EXPECT_THROW(Transaction inner(db), DbError);
    EXPECT_TRUE(outer.Active());
    outer.Commit();
    EXPECT_EQ(t.Select("k"), "1");
}

TEST_F(DbTest, TwoConnectionsOnOneFileSeeEachOthersCommits) {
    Database a(file), b(file);
    DocumentTable ta(a, "PlayerMap", "ID(100)");
    // Declares the same table again, so the constructor has to accept one that is already there.
    DocumentTable tb(b, "PlayerMap", "ID(100)");
    {
        Transaction tx(a);
        ta.Upsert("p1", "one");
        // Uncommitted work is invisible to the other connection, and WAL lets it read meanwhile.
        EXPECT_EQ(tb.Select("p1"), std::nullopt);
        tx.Commit();
    }
    EXPECT_EQ(tb.Select("p1"), "one");
    tb.Upsert("p1", "two");
    EXPECT_EQ(ta.Select("p1"), "two");
}

TEST_F(DbTest, TwoConnectionsOpeningOneNewFileAtOnceBothSwitchItToWal) {
    // Two installs sharing a cloud folder open its new database together; the switch to WAL meets a lock
    // SQLite does not wait for, and must not fail the open.
    for (int round = 0; round < 40; ++round) {
        // A fresh file each round, because WAL mode is stored in the file and a second opening
        // would have nothing to switch.
        const auto path = world.dataDir() / ("race-" + std::to_string(round) + ".db");
        std::latch ready(2);
        // Each thread writes just its own slot and the slots are read after both joins, so no lock
        // is needed.
        std::string errors[2];
        auto open = [&](int i) {
            // Holds each thread until both have arrived, so that the two openings overlap as
            // closely as possible.
            ready.arrive_and_wait();
            try {
                Database db(path);
                if (db.JournalMode() != "wal") errors[i] = "journal mode " + db.JournalMode();
            } catch (const DbError& e) {
                errors[i] = e.what();
            }
        };
        std::thread a(open, 0), b(open, 1);
        a.join();
        b.join();
        ASSERT_EQ(errors[0] + errors[1], "") << "round " << round;
    }
}

TEST_F(DbTest, AWriterWaitsForTheBusyTimeOutAndThenFailsWithBusy) {
    OpenOptions quick;
    // Short, so the blocked write below gives up after about 50 ms; only the second connection
    // uses it.
    quick.busyTimeoutMs = 50;
    Database a(file), b(file, quick);
    DocumentTable ta(a, "T", "ID");
    // Both tables are set up before the lock is taken, since creating one is a write and would be
    // blocked too.
    DocumentTable tb(b, "T", "ID");
    Transaction hold(a);
    // This write, still uncommitted, is what keeps the other connection out: SQLite allows one
    // writer at a time.
    ta.Upsert("x", "held");
    try {
        tb.Upsert("y", "blocked");
        FAIL() << "wrote past another connection's write lock";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.IsBusy()) << e.what();
    }
    hold.Commit();
    // The same connection is still usable after the busy error, and the write goes through once
    // the lock is released.
    tb.Upsert("y", "now");
    EXPECT_EQ(ta.Select("y"), "now");
}

TEST_F(DbTest, DocumentTableOperations) {
    Database db(file);
    DocumentTable t(db, "GameLogMap", "ID(100)");
    EXPECT_EQ(t.Key().name, "ID");
    EXPECT_EQ(t.Key().maxLength, 100u);
    EXPECT_FALSE(t.Exists("last"));
    // Update reports that no row matched and does not create one; creating is left to Insert and
    // Upsert.
    EXPECT_FALSE(t.Update("last", "x"));  // nothing to update
    EXPECT_FALSE(t.Exists("last"));
    t.Insert("last", "{}");
    try {
        // Insert never overwrites: an existing key is a constraint error, told apart from other
        // failures by IsConstraint.
        t.Insert("last", "again");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.IsConstraint()) << e.what();
    }
    EXPECT_TRUE(t.Update("last", "{\"UserId\":\"u\"}"));
    EXPECT_EQ(t.Select("last"), "{\"UserId\":\"u\"}");
    t.Upsert("", "empty key is a key");
    EXPECT_EQ(t.Select(""), "empty key is a key");
    // "last" was stored first but is listed second, so the keys do not come in the order of
    // insertion.
    EXPECT_EQ(t.Keys(), (std::vector<std::string>{"", "last"}));
    EXPECT_TRUE(t.Delete("last"));
    EXPECT_FALSE(t.Delete("last"));
    EXPECT_EQ(t.Count(), 1u);
}

TEST_F(DbTest, KeysWithQuotesAndSemicolonsAreDataNotSql) {
    Database db(file);
    DocumentTable t(db, "PlayerMap", "ID(100)");
    // Quotes, a statement end, an always-true condition, LIKE wildcards and letters outside ASCII:
    // pasted into the SQL, several of these would change its meaning, while bound as values they
    // are plain text.
    const std::vector<std::string> keys = {"a'b", "x\"; DROP TABLE PlayerMap; --", "' OR '1'='1", "%_", "ü-ключ"};
    for (auto& k : keys) t.Upsert(k, "doc of " + k);
    for (auto& k : keys) EXPECT_EQ(t.Select(k), "doc of " + k) << k;
    EXPECT_FALSE(t.Exists("anything"));  // the OR trick matched nothing
    EXPECT_EQ(t.Count(), keys.size());
}

TEST_F(DbTest, AKeyLongerThanDeclaredIsRefusedNotCut) {
    Database db(file);
    DocumentTable t(db, "PlayerMap", "ID(100)");
    std::string exact(100, 'k'), longer(101, 'k');
    t.Upsert(exact, "fits");
    EXPECT_EQ(t.Select(exact), "fits");
    EXPECT_THROW(t.Upsert(longer, "too long"), KeyError);
    EXPECT_THROW(t.Insert(longer, "too long"), KeyError);
    EXPECT_THROW(t.Select(longer), KeyError);
    EXPECT_EQ(t.Count(), 1u);  // the long key did not land as its first 100 characters either
    // Characters, not bytes: 100 two-byte letters fit.
    std::string wide;
    // "é" takes two bytes in UTF-8, so the key is 200 bytes long and a limit counted in bytes
    // would refuse it.
    for (int i = 0; i < 100; ++i) wide += "é";
    t.Upsert(wide, "fits");
    EXPECT_THROW(t.Upsert(wide + "é", "too long"), KeyError);
}

TEST(KeyDeclaration, Parses) {
    // 0 stands for no declared length, so an explicit "ID(0)" would be ambiguous and is among the
    // refused forms below.
    EXPECT_EQ(KeyDeclaration::Parse("ID").maxLength, 0u);
    auto k = KeyDeclaration::Parse("ID(100)");
    EXPECT_EQ(k.name, "ID");
    EXPECT_EQ(k.maxLength, 100u);
    for (const char* bad : {"ID(", "ID()", "ID(x)", "ID(0)", "ID(10"})
        EXPECT_THROW(KeyDeclaration::Parse(bad), DbError) << bad;
}

TEST(QuoteIdentifier, RefusesAnythingButPlainNames) {
    // SQL cannot bind a table name as a parameter, so the name goes into the statement text
    // itself. That is why names with spaces, quotes, semicolons or a leading digit are refused
    // rather than escaped.
    EXPECT_EQ(Database::QuoteIdentifier("PlayerMap"), "\"PlayerMap\"");
    for (const char* bad : {"", "a b", "x\"y", "1abc", "t;drop"})
        EXPECT_THROW(Database::QuoteIdentifier(bad), DbError) << bad;
}

}  // namespace
