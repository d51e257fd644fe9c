/*
 * Stores text documents in an SQLite table of two columns, a key and "Document". The constructor
 * quotes the names and creates the table if it is missing. Each keyed call then checks the key's
 * length, takes its prepared statement from a slot filled on first use, binds, runs it and resets
 * it on leaving. The connection is held by reference, so it must outlive the table.
 */
#include "engine/db/DocumentTable.h"

#include <charconv>

#include <fmt/format.h>

namespace Engine::Db {
namespace {
// Leaves a cached statement ready for its next use, whatever happened in this one.
struct ResetOnExit {
    Statement& st;
    ~ResetOnExit() {
        if (st.Valid()) st.Reset();
    }
};
}  // namespace

// "Id(40)" gives the name "Id" and maxLength 40; without a parenthesis the whole text is the name
// and maxLength keeps its initial value.
KeyDeclaration KeyDeclaration::Parse(std::string_view decl) {
    KeyDeclaration k;
    auto open = decl.find('(');
    if (open == std::string_view::npos) {
        k.name = std::string(decl);
        return k;
    }
    if (decl.back() != ')') throw DbError(fmt::format("bad key declaration \"{}\"", decl));
    k.name = std::string(decl.substr(0, open));
    // For "Id(40)" the size is 6 and open is 2, so this takes 2 characters from position 3: "40".
    auto digits = decl.substr(open + 1, decl.size() - open - 2);
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k.maxLength);
    // Parsing stops at the first non-digit, so "40x" leaves p short of the end. An explicit 0 is
    // refused because CheckKey reads 0 as no limit.
    if (ec != std::errc() || p != digits.data() + digits.size() || k.maxLength == 0)
        throw DbError(fmt::format("bad key length in \"{}\"", decl));
    return k;
}

DocumentTable::DocumentTable(Database& db, std::string_view table, std::string_view keyDeclaration)
    : DocumentTable(db, table, KeyDeclaration::Parse(keyDeclaration)) {}

DocumentTable::DocumentTable(Database& db, std::string_view table, KeyDeclaration key)
    : db_(db), table_(table), key_(std::move(key)) {
    // SQL parameters cannot stand for names, so both are checked and quoted before they enter any
    // statement text.
    qTable_ = Database::QuoteIdentifier(table_);
    qKey_ = Database::QuoteIdentifier(key_.name);
    db_.Execute(fmt::format("CREATE TABLE IF NOT EXISTS {} ({} TEXT NOT NULL PRIMARY KEY, \"Document\" TEXT NOT NULL)",
                            qTable_, qKey_));
}

// Counts UTF-8 characters, not bytes: C3 A9 is one. A malformed or cut-off sequence advances one
// byte at a time, so C3 followed by "A" counts as two.
std::size_t DocumentTable::CharacterCount(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        bool whole = i + len <= s.size();
        for (std::size_t k = 1; whole && k < len; ++k) whole = (static_cast<unsigned char>(s[i + k]) >> 6) == 0x2;
        i += whole ? len : 1;
        ++n;
    }
    return n;
}

// The limit is inclusive, and reads check it too: an overlong key throws instead of being reported
// as absent.
void DocumentTable::CheckKey(std::string_view key) const {
    if (key_.maxLength == 0) return;
    std::size_t n = CharacterCount(key);
    if (n > key_.maxLength)
        throw KeyError(fmt::format("{}: a key of {} characters is longer than the {} allowed for {}", table_, n,
                                   key_.maxLength, key_.name));
}

template <class MakeSql>
Statement& DocumentTable::Cached(Statement& slot, MakeSql&& makeSql) {
    // The SQL text is built only while the slot is empty; later calls reuse the statement.
    if (!slot.Valid()) slot = db_.Prepare(makeSql());
    return slot;
}

std::optional<std::string> DocumentTable::Select(std::string_view key) {
    CheckKey(key);
    auto& st =
        Cached(select_, [&] { return fmt::format("SELECT \"Document\" FROM {} WHERE {} = ?1", qTable_, qKey_); });
    // The reset runs after the result is built, and also when a bind or step throws.
    ResetOnExit r{st};
    st.Bind(1, key);
    if (!st.Step()) return std::nullopt;
    return st.ColumnText(0);
}

bool DocumentTable::Exists(std::string_view key) {
    CheckKey(key);
    auto& st = Cached(exists_, [&] { return fmt::format("SELECT 1 FROM {} WHERE {} = ?1", qTable_, qKey_); });
    ResetOnExit r{st};
    st.Bind(1, key);
    return st.Step();
}

void DocumentTable::Insert(std::string_view key, std::string_view document) {
    CheckKey(key);
    auto& st = Cached(insert_,
                      [&] { return fmt::format("INSERT INTO {} ({}, \"Document\") VALUES (?1, ?2)", qTable_, qKey_); });
    ResetOnExit r{st};
    st.Bind(1, key).Bind(2, document);
    st.Run();
}

bool DocumentTable::Update(std::string_view key, std::string_view document) {
    CheckKey(key);
    auto& st =
        Cached(update_, [&] { return fmt::format("UPDATE {} SET \"Document\" = ?2 WHERE {} = ?1", qTable_, qKey_); });
    ResetOnExit r{st};
    st.Bind(1, key).Bind(2, document);
    st.Run();
    // A matched row counts as changed even if its document is the same, so false means the key is
    // absent.
    return db_.Changes() > 0;
}

void DocumentTable::Upsert(std::string_view key, std::string_view document) {
    CheckKey(key);
    auto& st = Cached(upsert_, [&] {
        return fmt::format(
            "INSERT INTO {0} ({1}, \"Document\") VALUES (?1, ?2) "
            "ON CONFLICT({1}) DO UPDATE SET \"Document\" = excluded.\"Document\"",
            qTable_, qKey_);
    });
    ResetOnExit r{st};
    st.Bind(1, key).Bind(2, document);
    st.Run();
}

bool DocumentTable::Delete(std::string_view key) {
    CheckKey(key);
    auto& st = Cached(delete_, [&] { return fmt::format("DELETE FROM {} WHERE {} = ?1", qTable_, qKey_); });
    ResetOnExit r{st};
    st.Bind(1, key);
    st.Run();
    return db_.Changes() > 0;
}

std::vector<std::string> DocumentTable::Keys() {
    // Prepared afresh and local, so it needs no reset guard.
    auto st = db_.Prepare(fmt::format("SELECT {0} FROM {1} ORDER BY {0}", qKey_, qTable_));
    std::vector<std::string> keys;
    while (st.Step()) keys.push_back(st.ColumnText(0));
    return keys;
}

std::size_t DocumentTable::Count() {
    auto st = db_.Prepare(fmt::format("SELECT COUNT(*) FROM {}", qTable_));
    return st.Step() ? static_cast<std::size_t>(st.ColumnInt64(0)) : 0;
}

}  // namespace Engine::Db
