#include "data/userdata/PlayerStore.h"

#include <system_error>
#include <utility>

#include "engine/base/Json.h"
#include "engine/assets/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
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

bool IsDamaged(const Engine::Db::DbError& e) {
    const int primary = e.code() & 0xff;
    return primary == kSqliteCorrupt || primary == kSqliteNotADb;
}

// File names from ids: only letters, digits, '-' and '_' survive, the rest becomes '_'.
std::string SafeName(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 60)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_';
        out += plain ? c : '_';
    }
    return out.empty() ? std::string("empty") : out;
}

}  // namespace

// ---- GameLog ----------------------------------------------------------------------------------------

GameLog::GameLog() : values_(Json::object()) {}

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

std::string GameLog::ToJson() const { return values_->dump(-1, ' ', false, Json::error_handler_t::replace); }

std::optional<GameLog> GameLog::Parse(std::string_view json) {
    Json j = Json::parse(json.begin(), json.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return GameLog(std::move(j));
}

// ---- PlayerStore --------------------------------------------------------------------------------------

PlayerStore::PlayerStore(const fs::path& file) : file_(file) { Open(); }

PlayerStore::~PlayerStore() = default;

fs::path PlayerStore::DefaultFile(const fs::path& dataFolder) { return dataFolder / kFileName; }

void PlayerStore::Open() {
    auto openTables = [this] {
        db_.Open(file_);
        players_ = std::make_unique<Engine::Db::DocumentTable>(db_, kPlayerTable, kKeyDeclaration);
        logs_ = std::make_unique<Engine::Db::DocumentTable>(db_, kGameLogTable, kKeyDeclaration);
    };
    try {
        openTables();
        return;
    } catch (const Engine::Db::DbError& e) {
        if (!IsDamaged(e)) throw;
        players_.reset();
        logs_.reset();
        db_.Close();
        // Keep the damaged file (and its journal) for recovery; the game goes on with a new database.
        const std::string suffix = ".damaged-" + std::to_string(Engine::Clock::UtcNowTicks());
        std::error_code ec;
        for (const char* extra : {"", "-wal", "-shm"}) {
            fs::path from = file_;
            from += extra;
            if (!fs::exists(from, ec)) continue;
            fs::path to = file_;
            to += suffix;
            to += extra;
            fs::rename(from, to, ec);
            if (ec)
                throw Engine::Db::DbError("the local database " + file_.string() + " is damaged (" + e.what() +
                                          ") and could not be moved aside: " + ec.message());
        }
        Engine::LogError("The local database " + file_.string() + " could not be read (" + e.what() +
                         "); it was kept as " + file_.string() + suffix + " and a new one was made");
    }
    openTables();
}

bool PlayerStore::ExistUser(std::string_view id) { return players_->Exists(id); }

std::optional<std::string> PlayerStore::SelectPlayer(std::string_view id) { return players_->Select(id); }

void PlayerStore::AddOrUpdatePlayer(std::string_view id, std::string_view document) {
    Engine::Db::Transaction tx{db_};
    if (!players_->Update(id, document)) players_->Insert(id, document);
    tx.Commit();
}

bool PlayerStore::UpdatePlayer(std::string_view id, std::string_view document) {
    Engine::Db::Transaction tx{db_};
    const bool updated = players_->Update(id, document);
    tx.Commit();
    return updated;
}

std::optional<GameLog> PlayerStore::GetLastLog() {
    auto text = logs_->Select(GameLog::kLastId);
    if (!text) return std::nullopt;
    auto log = GameLog::Parse(*text);
    if (!log) Engine::LogError("The local record of the last save could not be read; it is treated as missing");
    return log;
}

void PlayerStore::WriteLog(std::string_view userId, std::int64_t ticks) {
    std::optional<GameLog> log;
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
    Engine::Db::Transaction tx{db_};
    WriteLog(userId, ticks);
    tx.Commit();
}

void PlayerStore::SavePlayerWithLog(std::string_view id, std::string_view document, std::int64_t ticks) {
    Engine::Db::Transaction tx{db_};
    if (!players_->Update(id, document)) players_->Insert(id, document);
    WriteLog(id, ticks);
    tx.Commit();
}

std::optional<fs::path> PlayerStore::SetAsideRow(std::string_view table, std::string_view id, std::string_view text) {
    fs::path dir = file_.parent_path() / "unreadable";
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::path out = dir / (std::string(SafeName(table)) + "-" + SafeName(id) + "-" +
                          std::to_string(Engine::Clock::UtcNowTicks()) + ".json");
    if (ec || !Engine::Assets::WriteFileAtomic(out, text)) {
        Engine::LogError("Could not keep the unreadable " + std::string(table) + " row aside in " + dir.string());
        return std::nullopt;
    }
    return out;
}
