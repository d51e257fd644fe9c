#pragma once
// A table of text documents under a declared text key, as the player store keeps them:
//   DocumentTable players{db, "PlayerMap", "ID(100)"};
//   Transaction tx{db}; players.Upsert(id, json); tx.Commit();
// Operations outside a transaction commit on their own. A key longer than the declared maximum
// (counted in characters of its UTF-8 text) is refused with KeyError, never cut. A table keeps its
// prepared statements: it must not outlive its connection, nor see it moved or reopened.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/db/Database.h"

namespace Engine::Db {

struct KeyDeclaration {
    std::string name;
    std::size_t maxLength = 0;  // 0: no maximum
    // "ID" or "ID(100)".
    static KeyDeclaration Parse(std::string_view declaration);
};

class DocumentTable {
public:
    // Creates the table when the file has none.
    DocumentTable(Database& db, std::string_view table, std::string_view keyDeclaration);
    DocumentTable(Database& db, std::string_view table, KeyDeclaration key);

    const std::string& Table() const { return table_; }
    const KeyDeclaration& Key() const { return key_; }

    std::optional<std::string> Select(std::string_view key);
    bool Exists(std::string_view key);
    // Fails (DbError, IsConstraint) when the key is already there.
    void Insert(std::string_view key, std::string_view document);
    // False when there was no such row (nothing written).
    bool Update(std::string_view key, std::string_view document);
    void Upsert(std::string_view key, std::string_view document);
    bool Delete(std::string_view key);
    std::vector<std::string> Keys();
    std::size_t Count();

    // Characters of a UTF-8 text (bytes of malformed sequences count one each).
    static std::size_t CharacterCount(std::string_view utf8);

private:
    void CheckKey(std::string_view key) const;
    // The slot's statement, prepared from makeSql() on first use; the text is not built again after that.
    template <class MakeSql>
    Statement& Cached(Statement& slot, MakeSql&& makeSql);
    Database& db_;
    std::string table_;
    KeyDeclaration key_;
    std::string qTable_, qKey_;
    Statement select_, exists_, insert_, update_, upsert_, delete_;
};

}  // namespace Engine::Db
