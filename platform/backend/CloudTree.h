#pragma once
// The realtime database's JSON tree kept in SQLite. A node written by path is stored whole as one row
// under that path; no stored path lies inside another, so a write into a stored node rewrites that row
// and a read above stored nodes gathers them. As in the real service, null and empty objects are not
// stored: writing one removes the node. Every write bumps a change counter that other connections poll.
// Used from one thread (the backend's worker).
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Json.h"
#include "engine/db/Database.h"
#include "platform/backend/BackendPath.h"

namespace Platform::Backend {

class CloudTree {
public:
    explicit CloudTree(Engine::Db::Database& db);

    // nullopt when nothing is stored at or below the path.
    std::optional<Engine::Json> Read(const BackendPath& path);
    std::optional<std::string> ReadRaw(const BackendPath& path);
    // Throws std::invalid_argument for a key inside the value that a path could not address.
    void Write(const BackendPath& path, Engine::Json value);
    void Remove(const BackendPath& path) { Write(path, nullptr); }
    std::int64_t Version();

    // Drops nulls and empty objects, as storing does; true when nothing is left.
    static bool Normalize(Engine::Json& value);
    static void CheckKeys(const Engine::Json& value);

private:
    std::optional<Engine::Json> ReadIn(const BackendPath& path);
    Engine::Db::Database& db_;
};

}  // namespace Platform::Backend
