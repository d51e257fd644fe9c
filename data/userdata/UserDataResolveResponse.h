#pragma once
// Which copy of the player to load at start-up or after an account link: the local save hash against the
// cloud save hash, for the signed-in backend user.
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Enum.h"

ENGINE_ENUM(ResolveDataResult, int, (NONE, 0), (NEW_USER, 1), (LOCAL_DATA_ONLY, 2), (LOCAL_DATA_SYNC, 3),
            (REMOTE_DATA_SYNC, 4), (CONFLICT, 5))

struct UserDataResolveResponse {
    ResolveDataResult Result = ResolveDataResult::NONE;
    std::string ActiveUserId;                   // "" when no player was saved on this device
    std::optional<std::string> LocalDataHash;   // none without an active id
    std::optional<std::string> RemoteDataHash;  // none without a signed-in backend user
    std::optional<std::string> FirebaseUserId;  // none without a signed-in backend user

    // Reads the stored preferences and asks the backend authentication for the signed-in user.
    static UserDataResolveResponse Resolve(const std::string& remoteHash);
    // The same with the signed-in user given (none: nobody signed in).
    static UserDataResolveResponse Resolve(const std::string& remoteHash,
                                           const std::optional<std::string>& signedInUserId);
    // The rule for a signed-in user. Never throws: a hash it cannot read is a conflict for the player.
    static ResolveDataResult CompareHashes(std::string_view localHash, std::string_view remoteHash);

    bool operator==(const UserDataResolveResponse&) const = default;
};
