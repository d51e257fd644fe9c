/*
 * Keeps player documents and one log record in a SQLite file, and moves to a new file or to memory
 * when that file fails. Open settles the starting state through OpenFile, which hands a damaged
 * file to Recover and an unusable one to OpenMemory. Later reads and writes of rows run inside
 * Guarded, which answers a damage error with Recover and runs the operation once more. Recovery
 * replaces players_ and logs_ and reopens db_, so no pointer to a table may be held across
 * operations.
 */
#include "data/userdata/PlayerStore.h"

#include <sqlite3.h>

#include <fstream>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include "engine/assets/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

#include "data/userdata/PlayerSalvage.h"
#include "engine/base/Files.h"
#include "engine/base/StaticReset.h"
#include "engine/db/Transaction.h"

namespace fs = std::filesystem;
using Engine::Json;

namespace {

constexpr const char* kIdKey = "ID";
constexpr const char* kUserIdKey = "UserId";
constexpr const char* kLastLoginTimeKey = "LastLoginTime";

// SQLite's primary codes for a file that is not a database or is damaged.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADb = 26;

// SQLite's extended codes carry the primary code in the low byte: 779 & 0xff = 11, so a corrupt
// index counts as damage too.
bool IsDamaged(const Engine::Db::DbError& e) {
    const int primary = e.code() & 0xff;
    return primary == kSqliteCorrupt || primary == kSqliteNotADb;
}

// File names from ids: only letters, digits, '-' and '_' survive, the rest becomes '_'.
std::string SafeName(std::string_view text) {
    std::string out;
    // Works on bytes, so a letter outside ASCII becomes one '_' for each of its UTF-8 bytes; "a/b
    // c" gives "a_b_c".
    for (char c : text.substr(0, 60)) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        out += plain ? c : '_';
    }
    return out.empty() ? std::string("empty") : out;
}

}  // namespace

// ---- GameLog ----------------------------------------------------------------------------------------

GameLog::GameLog() : values_(Json::object()) {}

// Anything but an object becomes an empty one, because find and operator[] in the other methods
// rely on values_ being an object.
GameLog::GameLog(Json values) : values_(values.is_object() ? std::move(values) : Json::object()) {}

std::string GameLog::Text(const char* key) const {
    auto it = values_->find(key);
    if (it == values_->end() || !it->is_string()) return {};
    return it->get<std::string>();
}

std::string GameLog::ID() const { return Text(kIdKey); }
void GameLog::SetID(std::string_view id) { (*values_)[kIdKey] = std::string(id); }
std::string GameLog::UserId() const { return Text(kUserIdKey); }
void GameLog::SetUserId(std::string_view id) { (*values_)[kUserIdKey] = std::string(id); }

std::int64_t GameLog::LastLoginTime() const {
    auto it = values_->find(kLastLoginTimeKey);
    if (it == values_->end() || !it->is_number_integer()) return 0;
    return it->get<std::int64_t>();
}
void GameLog::SetLastLoginTime(std::int64_t ticks) { (*values_)[kLastLoginTimeKey] = ticks; }

// Invalid UTF-8 is replaced here; the library's default handler would throw in the middle of a
// save.
std::string GameLog::ToJson() const { return values_->dump(-1, ' ', false, Json::error_handler_t::replace); }

std::optional<GameLog> GameLog::Parse(std::string_view json) {
    auto j = Engine::TryParseJson(json, GameLog::kLastId);
    if (!j || !j->is_object()) return std::nullopt;
    return GameLog(std::move(*j));
}

// ---- PlayerStore --------------------------------------------------------------------------------------

namespace {

// A static inside the function is made at first use, whatever the start-up order of the files. An
// empty function means no probe is set.
PlayerStore::CommitProbe& Probe() {
    static PlayerStore::CommitProbe p;
    return p;
}
Engine::StaticReset probeReset{[] { Probe() = nullptr; }};

void RunProbe(std::string_view stage) {
    if (auto& p = Probe()) p(stage);
}

// A journal SQLite would read starts with one of two magic numbers; anything else is not ours.
bool IsForeignJournal(const fs::path& wal) {
    std::error_code ec;
    if (!fs::is_regular_file(wal, ec)) return false;
    auto size = fs::file_size(wal, ec);
    if (ec || size == 0) return false;
    std::ifstream in(wal, std::ios::binary);
    unsigned char head[4] = {};
    // Too short to hold the magic number, so it cannot be a journal; an empty one has already been
    // let through above.
    if (!in.read(reinterpret_cast<char*>(head), 4)) return true;
    const std::uint32_t magic = (std::uint32_t{head[0]} << 24) | (std::uint32_t{head[1]} << 16) |
                                (std::uint32_t{head[2]} << 8) | std::uint32_t{head[3]};
    return magic != 0x377f0682u && magic != 0x377f0683u;
}

// A path inside a "file:" URI: the characters URIs give a meaning to are escaped.
std::string UriPath(const fs::path& p) {
    std::string out;
    for (char c : p.string()) {
        if (c == '%' || c == '?' || c == '#') out += fmt::format("%{:02x}", static_cast<unsigned char>(c));
        else out += c;
    }
    return out;
}

const char* const kMemoryNote = "; progress will not be kept on this device this run";

}  // namespace

PlayerStore::PlayerStore(const fs::path& file) : file_(file) { Open(); }

PlayerStore::~PlayerStore() { CloseTables(); }

fs::path PlayerStore::DefaultFile(const fs::path& dataFolder) { return dataFolder / kFileName; }

void PlayerStore::SetCommitProbe(CommitProbe probe) { Probe() = std::move(probe); }

void PlayerStore::MakeTables() {
    players_ = std::make_unique<Engine::Db::DocumentTable>(db_, kPlayerTable, kKeyDeclaration);
    logs_ = std::make_unique<Engine::Db::DocumentTable>(db_, kGameLogTable, kKeyDeclaration);
}

// Runs before db_ is closed, since the tables are built on it.
void PlayerStore::CloseTables() {
    players_.reset();
    logs_.reset();
}

void PlayerStore::Open() {
    std::error_code ec;
    // symlink_status does not follow links, so a link in this place is refused as well. A missing
    // file passes, since the open makes it.
    const auto status = fs::symlink_status(file_, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        OpenMemory(
            "The local database " + file_.string() + " cannot be made: something that is no file stands in its place",
            nullptr);
        return;
    }
    fs::path wal = file_;
    wal += "-wal";
    // Must come before the open, because SQLite reads a journal it finds beside the database.
    if (IsForeignJournal(wal))
        Engine::Files::SetAside(wal, "is no journal of the local database; the database is read without it");
    // On false, a fallback has already set Mode::Memory, which the next line must not overwrite.
    if (!OpenFile()) return;
    mode_ = Mode::File;
}

// False when the store went to memory (logged).
bool PlayerStore::OpenFile() {
    try {
        db_.Open(file_);
        // SQLite can fall back to a read-only open without an error, so it is asked here and not
        // found out at the first write.
        if (sqlite3_db_readonly(db_.Handle(), "main") == 1) {
            db_.Close();
            OpenMemory(
                "The local database " + file_.string() + " cannot be written (the file or its folder is read-only)",
                &file_);
            return false;
        }
        // The open reads only the first page; a file damaged behind it shows here, not at the first save.
        auto check = db_.Prepare("PRAGMA quick_check");
        std::string verdict = check.Step() ? check.ColumnText(0) : std::string("no answer");
        // Ends the statement before the tables are made or the catch below closes db_.
        check = {};
        // Thrown with the corrupt code so that the catch sends it to Recover, like damage SQLite
        // reports by itself.
        if (verdict != "ok") throw Engine::Db::DbError("the quick check found: " + verdict, kSqliteCorrupt);
        MakeTables();
        return true;
    } catch (const Engine::Db::DbError& e) {
        CloseTables();
        db_.Close();
        if (IsDamaged(e)) return Recover(e.what());
        std::error_code ec;
        const bool exists = fs::exists(file_, ec);
        OpenMemory("The local database " + file_.string() + " cannot be opened (" + e.what() + ")",
                   exists ? &file_ : nullptr);
        return false;
    }
}

void PlayerStore::OpenMemory(const std::string& why, const fs::path* copyFrom) {
    CloseTables();
    db_.Close();
    mode_ = Mode::Memory;
    Engine::Db::OpenOptions memory;
    memory.wal = false;
    db_.Open(":memory:", memory);
    bool copied = false;
    if (copyFrom) {
        // What the file holds is still the player's: read it once, never write it.
        for (const char* uri : {"file:{}?mode=ro", "file:{}?immutable=1"}) {
            sqlite3* src = nullptr;
            std::string name = fmt::format(fmt::runtime(uri), UriPath(*copyFrom));
            if (sqlite3_open_v2(name.c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
                // The backup copies whole pages, so the tables come over with their rows. A step
                // of -1 takes them all at once, and only SQLITE_DONE means the copy is complete;
                // otherwise the next URI is tried, whose immutable=1 makes SQLite skip locks and
                // the journal.
                sqlite3_backup* b = sqlite3_backup_init(db_.Handle(), "main", src, "main");
                if (b) {
                    const int rc = sqlite3_backup_step(b, -1);
                    sqlite3_backup_finish(b);
                    copied = rc == SQLITE_DONE;
                }
            }
            sqlite3_close_v2(src);
            if (copied) break;
        }
    }
    try {
        MakeTables();
    } catch (const Engine::Db::DbError&) {
        // What was copied is no store of ours after all: start empty.
        CloseTables();
        db_.Open(":memory:", memory);
        MakeTables();
        copied = false;
    }
    Engine::LogError(why + (copied ? "; what it holds was read" : "") + kMemoryNote);
}

// True means a new file is open at file_, even when the salvaged rows could not be stored in it;
// false means the store runs in memory. Either way both tables are made anew, so Guarded can go on
// without looking at the result.
bool PlayerStore::Recover(const std::string& what) {
    CloseTables();
    db_.Close();
    // Whatever player rows still read go into the new file: the damage is seldom where the player is.
    const auto salvaged = PlayerSalvage::Rows(file_, kPlayerTable, GameLog::kLastId);
    auto kept =
        Engine::Files::SetAside(file_, "is damaged (" + what + "); a new local database is made", {"-wal", "-shm"});
    if (!kept) {
        OpenMemory("The damaged local database " + file_.string() + " could not be set aside", nullptr);
        return false;
    }
    keptDamaged_ = kept;
    try {
        db_.Open(file_);
        MakeTables();
        mode_ = Mode::File;
    } catch (const Engine::Db::DbError& e) {
        OpenMemory("A new local database " + file_.string() + " cannot be made (" + e.what() + ")", nullptr);
        return false;
    }
    if (salvaged.empty()) return true;
    try {
        // One transaction, so the salvaged rows go in together or not at all. A failure is only
        // logged, as the new file can be used without them.
        Engine::Db::Transaction tx{db_};
        for (const auto& [id, document] : salvaged) players_->Upsert(id, document);
        tx.Commit();
        Engine::LogWarning(fmt::format(
            "{} player row(s) still read in the damaged database and were kept in the new one", salvaged.size()));
    } catch (const std::exception& e) {
        Engine::LogError(std::string("The player rows read back from the damaged database could not be kept: ") +
                         e.what());
    }
    return true;
}

// The first run has unwound, and its transaction with it, before Recover closes the database. As f
// can run twice, it must open its own transaction and reach the tables through the members inside
// its body. Errors other than damage, damage in memory mode and any error of the second run go to
// the caller, so there is one retry at most.
template <class F>
auto PlayerStore::Guarded(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const Engine::Db::DbError& e) {
        if (!IsDamaged(e) || mode_ != Mode::File) throw;
        Recover(e.what());
    }
    return f();
}

// A probe that throws at "before-commit" keeps the commit from running; at "after-commit" the rows
// are already stored.
void PlayerStore::Commit(Engine::Db::Transaction& tx) {
    RunProbe("before-commit");
    tx.Commit();
    RunProbe("after-commit");
}

bool PlayerStore::ExistUser(std::string_view id) {
    return Guarded([&] { return players_->Exists(id); });
}

std::optional<std::string> PlayerStore::SelectPlayer(std::string_view id) {
    return Guarded([&] { return players_->Select(id); });
}

void PlayerStore::AddOrUpdatePlayer(std::string_view id, std::string_view document) {
    Guarded([&] {
        Engine::Db::Transaction tx{db_};
        // Update comes first because deleting and inserting again would give the row a new rowid,
        // and PlayerIdsNewestFirst sorts by it.
        if (!players_->Update(id, document)) players_->Insert(id, document);
        Commit(tx);
    });
}

bool PlayerStore::UpdatePlayer(std::string_view id, std::string_view document) {
    return Guarded([&] {
        Engine::Db::Transaction tx{db_};
        const bool updated = players_->Update(id, document);
        tx.Commit();
        return updated;
    });
}

std::vector<std::string> PlayerStore::PlayerIdsNewestFirst() {
    return Guarded([&] {
        // Rows are updated in place, so the rowid orders them by registration.
        auto st = db_.Prepare(fmt::format("SELECT \"ID\" FROM \"{}\" ORDER BY rowid DESC", kPlayerTable));
        std::vector<std::string> ids;
        while (st.Step()) ids.push_back(st.ColumnText(0));
        return ids;
    });
}

std::optional<GameLog> PlayerStore::GetLastLog() {
    // Only the read is guarded: a text that SQLite returns but Parse refuses is no damage to the
    // file and must not set the database aside.
    auto text = Guarded([&] { return logs_->Select(GameLog::kLastId); });
    if (!text) return std::nullopt;
    auto log = GameLog::Parse(*text);
    if (!log) Engine::LogError("The local record of the last save could not be read; it is treated as missing");
    return log;
}

// Opens no transaction of its own: both callers hold one, so reading and rewriting the row is one
// step, and SavePlayerWithLog can tie it to the player row.
void PlayerStore::WriteLog(std::string_view userId, std::int64_t ticks) {
    std::optional<GameLog> log;
    // The old record is read first so that keys not set here live on; a missing or unreadable one
    // is started afresh.
    if (auto text = logs_->Select(GameLog::kLastId)) log = GameLog::Parse(*text);
    if (!log) {
        log.emplace();
        log->SetID(GameLog::kLastId);
    }
    log->SetLastLoginTime(ticks);
    log->SetUserId(userId);
    logs_->Upsert(GameLog::kLastId, log->ToJson());
}

void PlayerStore::AddLogGame(std::string_view userId, std::int64_t ticks) {
    Guarded([&] {
        Engine::Db::Transaction tx{db_};
        WriteLog(userId, ticks);
        tx.Commit();
    });
}

void PlayerStore::SavePlayerWithLog(std::string_view id, std::string_view document, std::int64_t ticks) {
    Guarded([&] {
        Engine::Db::Transaction tx{db_};
        if (!players_->Update(id, document)) players_->Insert(id, document);
        // The player's id is also the log's "UserId", so the log names the player saved last.
        WriteLog(id, ticks);
        Commit(tx);
    });
}

std::optional<fs::path> PlayerStore::SetAsideRow(std::string_view table, std::string_view id, std::string_view text) {
    fs::path dir = file_.parent_path() / "unreadable";
    // The ticks set apart copies of one row made at different times, and SafeName keeps a slash in
    // an id from leading to another folder.
    fs::path out = dir / (std::string(SafeName(table)) + "-" + SafeName(id) + "-" +
                          std::to_string(Engine::Clock::UtcNowTicks()) + ".json");
    std::string why;
    if (!Engine::Files::WriteAtomic(out, text, Engine::Files::kShared, Engine::Files::Durability::Durable, &why)) {
        Engine::LogError("Could not keep the unreadable " + std::string(table) + " row aside in " + dir.string() +
                         ": " + why);
        return std::nullopt;
    }
    return out;
}
