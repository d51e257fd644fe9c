/*
 * Reads and writes both look for a stored row at or above the path before turning to the rows
 * below it. A read returns the exact row, or walks down inside an ancestor's row, or assembles the
 * descendants into one object. A write either edits the ancestor's row or replaces everything at
 * and below the path with one new row. That choice keeps stored paths from nesting, and the
 * reading code relies on it. The change counter moves in the same transaction as the data.
 */
#include "platform/backend/CloudTree.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/base/Json.h"
#include "engine/db/Transaction.h"

namespace Platform::Backend {
namespace {
using Engine::Json;
using Engine::Db::Transaction;
using Engine::Db::TransactionMode;

// Descendants of "p" are the paths in ["p/", "p0"): '0' is the byte after '/'.
std::string Lower(const std::string& p) { return p + "/"; }
// For "a" the range ["a/", "a0") takes in "a/b" but neither "a-b", which sorts before it, nor
// "ab", which sorts after.
std::string Upper(const std::string& p) { return p + "0"; }

struct Located {
    std::string path;
    std::size_t depth;  // segments of the stored row's path
};

std::optional<Located> StoredAncestor(Engine::Db::Database& db, const BackendPath& path) {
    // The root row, then each proper ancestor; the invariant leaves at most one.
    auto st = db.Prepare("SELECT 1 FROM tree WHERE path = ?1");
    auto probe = [&](const std::string& p) {
        st.Reset();
        st.Bind(1, p);
        return st.Step();
    };
    if (!path.IsRoot() && probe("")) return Located{"", 0};
    auto anc = path.AncestorTexts();
    // The depth doubles as the index of the first segment still to be walked inside the row: a row
    // at "a/b" has depth 2, so the walk begins at segment 2.
    for (std::size_t i = 0; i < anc.size(); ++i)
        if (probe(anc[i])) return Located{anc[i], i + 1};
    return std::nullopt;
}

Json ParseStored(const std::string& text, const std::string& path) {
    try {
        return Engine::ParseJson(text, "stored node \"" + path + "\"");
    } catch (const Engine::FieldError& e) {
        throw std::runtime_error(e.what());
    }
}

}  // namespace

CloudTree::CloudTree(Engine::Db::Database& db) : db_(db) {
    db_.Execute("CREATE TABLE IF NOT EXISTS tree (path TEXT NOT NULL PRIMARY KEY, value TEXT NOT NULL)");
    db_.Execute("CREATE TABLE IF NOT EXISTS meta (key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL)");
    // OR IGNORE keeps the existing count when the database is opened again, so the version does
    // not fall back to 0 under connections that poll it.
    db_.Execute("INSERT OR IGNORE INTO meta (key, value) VALUES ('version', 0)");
}

// Children go first, so emptiness travels upward: in {"a":{"b":null}} b is dropped, then the now
// empty a, and the result is true. Arrays and plain values count as content and are left as they
// are.
bool CloudTree::Normalize(Json& v) {
    if (v.is_null()) return true;
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end();) {
            if (Normalize(it.value())) it = v.erase(it);
            else ++it;
        }
        return v.empty();
    }
    return false;
}

void CloudTree::CheckKeys(const Json& v) {
    if (!v.is_object()) return;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (auto why = BackendPath::CheckKey(it.key()); !why.empty())
            throw std::invalid_argument("the value holds " + why);
        CheckKeys(it.value());
    }
}

std::int64_t CloudTree::Version() {
    auto st = db_.Prepare("SELECT value FROM meta WHERE key = 'version'");
    return st.Step() ? st.ColumnInt64(0) : 0;
}

std::optional<Json> CloudTree::Read(const BackendPath& path) {
    // One snapshot for all the rows a read gathers.
    Transaction tx(db_, TransactionMode::Deferred);
    auto v = ReadIn(path);
    tx.Commit();
    return v;
}

std::optional<std::string> CloudTree::ReadRaw(const BackendPath& path) {
    auto v = Read(path);
    if (!v) return std::nullopt;
    return v->dump();
}

// Opens no transaction itself; Read wraps it in one, because the lookups below must see the same
// state of the table.
std::optional<Json> CloudTree::ReadIn(const BackendPath& path) {
    const std::string key = path.Text();
    {
        auto st = db_.Prepare("SELECT value FROM tree WHERE path = ?1");
        st.Bind(1, key);
        if (st.Step()) return ParseStored(st.ColumnText(0), key);
    }
    if (auto anc = StoredAncestor(db_, path)) {
        auto st = db_.Prepare("SELECT value FROM tree WHERE path = ?1");
        st.Bind(1, anc->path);
        if (!st.Step()) return std::nullopt;
        Json node = ParseStored(st.ColumnText(0), anc->path);
        const Json* cur = &node;
        const auto& segs = path.Segments();
        // Reading "a/b/c" from a row at "a" starts at segment 1 and looks up "b", then "c". A
        // plain value or a missing key on the way means nothing is stored there.
        for (std::size_t i = anc->depth; i < segs.size(); ++i) {
            if (!cur->is_object()) return std::nullopt;
            auto it = cur->find(segs[i]);
            if (it == cur->end()) return std::nullopt;
            cur = &*it;
        }
        return *cur;
    }
    // Gather the stored nodes below, in the order they were first written.
    auto st = path.IsRoot() ? db_.Prepare("SELECT path, value FROM tree ORDER BY rowid")
                            : db_.Prepare("SELECT path, value FROM tree WHERE path >= ?1 AND path < ?2 ORDER BY rowid");
    if (!path.IsRoot()) st.Bind(1, Lower(key)).Bind(2, Upper(key));
    Json out = Json::object();
    bool any = false;
    while (st.Step()) {
        std::string rowPath = st.ColumnText(0);
        // The extra 1 skips the slash: for key "a", row "a/b/c" becomes "b/c". A row stored at the
        // root itself was already returned by the exact lookup.
        std::string rel = path.IsRoot() ? rowPath : rowPath.substr(key.size() + 1);
        Json* cur = &out;
        std::size_t start = 0;
        while (true) {
            auto slash = rel.find('/', start);
            std::string seg = rel.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (slash == std::string::npos) {
                (*cur)[seg] = ParseStored(st.ColumnText(1), rowPath);
                break;
            }
            // Indexing creates the levels between. As no stored path lies inside another, this
            // never steps into a value that another row has placed.
            cur = &(*cur)[seg];
            start = slash + 1;
        }
        any = true;
    }
    if (!any) return std::nullopt;
    return out;
}

void CloudTree::Write(const BackendPath& path, Json value) {
    // Runs before Normalize, so a bad key is refused even when its value is null and would be
    // dropped, and before the transaction, so a refusal changes nothing.
    CheckKeys(value);
    bool remove = Normalize(value);
    const std::string key = path.Text();
    Transaction tx(db_);
    if (auto anc = StoredAncestor(db_, path)) {
        auto sel = db_.Prepare("SELECT value FROM tree WHERE path = ?1");
        sel.Bind(1, anc->path);
        Json node = sel.Step() ? ParseStored(sel.ColumnText(0), anc->path) : Json::object();
        const auto& segs = path.Segments();
        Json* cur = &node;
        bool reachable = true;
        // Stops at the parent of the last segment, which is set or erased afterwards.
        for (std::size_t i = anc->depth; i + 1 < segs.size(); ++i) {
            if (!cur->is_object()) {
                if (remove) {
                    reachable = false;
                    break;
                }
                *cur = Json::object();  // a value in the way is replaced, as the real service does
            }
            // A removal must not create levels on its way down; a missing one means there is
            // nothing to remove.
            if (remove && !cur->contains(segs[i])) {
                reachable = false;
                break;
            }
            cur = &(*cur)[segs[i]];
        }
        if (reachable) {
            // A level just created by indexing is still null here. Writing 2 to "a/b/c" over a row
            // "a" of {"x":1} creates "b" as null, makes it an object, then sets "c", giving
            // {"x":1,"b":{"c":2}}.
            if (!cur->is_object()) {
                if (!remove) *cur = Json::object();
            }
            if (cur->is_object()) {
                if (remove) cur->erase(segs.back());
                else (*cur)[segs.back()] = std::move(value);
            }
        }
        // Erasing the last child can empty the whole row. It is then deleted, so that a later read
        // finds nothing instead of an empty object.
        bool empty = Normalize(node);
        if (empty) {
            auto del = db_.Prepare("DELETE FROM tree WHERE path = ?1");
            del.Bind(1, anc->path).Run();
        } else {
            auto up = db_.Prepare("UPDATE tree SET value = ?2 WHERE path = ?1");
            up.Bind(1, anc->path).Bind(2, Engine::JsonText(node)).Run();
        }
    } else {
        if (path.IsRoot()) {
            db_.Execute("DELETE FROM tree");
        } else {
            // Rows below must go along with the exact one, or the insert that follows would leave
            // stored paths inside the new one.
            auto del = db_.Prepare("DELETE FROM tree WHERE path = ?1 OR (path >= ?2 AND path < ?3)");
            del.Bind(1, key).Bind(2, Lower(key)).Bind(3, Upper(key)).Run();
        }
        if (!remove) {
            auto ins = db_.Prepare("INSERT INTO tree (path, value) VALUES (?1, ?2)");
            ins.Bind(1, key).Bind(2, Engine::JsonText(value)).Run();
        }
    }
    // Counts each completed write, including a removal that found nothing.
    db_.Execute("UPDATE meta SET value = value + 1 WHERE key = 'version'");
    tx.Commit();
}

}  // namespace Platform::Backend
