#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::UserData {

// The player's identity, saved under "UserData".
struct User {
    std::int64_t id = 0;   // from the id generator at registration
    std::string userName;  // Facebook name once linked
    std::string facebookId;
    std::int64_t timeCreate = 0;  // ticks
    std::string userId;           // the player id, as the document's "ID"
    std::string firebaseId;       // backend user id once linked

    bool operator==(const User&) const = default;
    ENGINE_FIELDS(User, id, userName, facebookId, timeCreate, userId, firebaseId)
};

}  // namespace Panterra::UserData
