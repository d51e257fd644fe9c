/*
 * Settles which save to use by collecting both hashes into a response and then choosing a result.
 * Resolve first fills in the active player and local hash from the preferences, then branches on
 * whether a backend user is signed in. Without one the local hash alone decides; with one
 * CompareHashes weighs the two hashes, splitting them into fields when they differ.
 */
#include "data/userdata/UserDataResolveResponse.h"

#include <cstdint>
#include <vector>

#include "data/userdata/UserDataController.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using Engine::TextUtil::ParseInt64OrZero;
using Engine::TextUtil::Split;

}  // namespace

UserDataResolveResponse UserDataResolveResponse::Resolve(const std::string& remoteHash) {
    return Resolve(remoteHash, UserDataController::SignedInBackendUser());
}

UserDataResolveResponse UserDataResolveResponse::Resolve(const std::string& remoteHash,
                                                         const std::optional<std::string>& signedInUserId) {
    UserDataResolveResponse r;
    r.ActiveUserId = Engine::PlayerPrefs::GetString(UserDataController::kActiveUserIdKey);
    // Without an active id no hash key is built, and LocalDataHash stays none.
    if (!r.ActiveUserId.empty())
        r.LocalDataHash = Engine::PlayerPrefs::GetString(UserDataController::HashUserDataKey(r.ActiveUserId));
    // A missing hash and a stored empty one count alike from here on.
    const std::string local = r.LocalDataHash.value_or("");

    // The remote hash is ignored here, and RemoteDataHash stays none.
    if (!signedInUserId) {
        r.Result = local.empty() ? ResolveDataResult::NEW_USER : ResolveDataResult::LOCAL_DATA_ONLY;
        return r;
    }
    r.FirebaseUserId = *signedInUserId;
    r.RemoteDataHash = remoteHash;
    r.Result = CompareHashes(local, remoteHash);
    return r;
}

ResolveDataResult UserDataResolveResponse::CompareHashes(std::string_view local, std::string_view remote) {
    if (remote.empty()) return ResolveDataResult::LOCAL_DATA_SYNC;  // with or without a local save
    if (local.empty()) return ResolveDataResult::REMOTE_DATA_SYNC;
    if (local == remote) return ResolveDataResult::LOCAL_DATA_SYNC;

    const std::vector<std::string> l = Split(local, '~');
    const std::vector<std::string> r = Split(remote, '~');
    // Hashes with different field counts cannot be matched field by field.
    if (l.size() != r.size()) return ResolveDataResult::CONFLICT;

    // Fields: device id, player id, save time in ticks[, whether the cloud copy may win].
    if (l.size() == 4) {
        if (l[0] != r[0] || l[1] != r[1]) return ResolveDataResult::CONFLICT;
        // The remote flag matters only when a time is negative; the local flag is never read.
        ResolveDataResult provisional = ResolveDataResult::CONFLICT;
        bool remoteWins = false;
        if (Engine::TextUtil::TryParseBool(r[3], remoteWins))
            provisional = remoteWins ? ResolveDataResult::REMOTE_DATA_SYNC : ResolveDataResult::CONFLICT;
        else Engine::LogError("Save hash \"" + std::string(remote) + "\": its last field is not true or false");
        const std::int64_t localTime = ParseInt64OrZero(l[2]);
        const std::int64_t remoteTime = ParseInt64OrZero(r[2]);
        if (localTime < 0 || remoteTime < 0) return provisional;
        // "d~p~200~true" against "d~p~150~true" keeps the local save; equal times go to the remote
        // one.
        return localTime > remoteTime ? ResolveDataResult::LOCAL_DATA_SYNC : ResolveDataResult::REMOTE_DATA_SYNC;
    }
    if (l.size() == 3) {
        if (l[0] != r[0] || l[1] != r[1]) return ResolveDataResult::CONFLICT;
        const std::int64_t localTime = ParseInt64OrZero(l[2]);
        const std::int64_t remoteTime = ParseInt64OrZero(r[2]);
        // Three fields carry no flag to fall back on, so a negative time leaves a conflict.
        if (localTime < 0 || remoteTime < 0) return ResolveDataResult::CONFLICT;
        return localTime > remoteTime ? ResolveDataResult::LOCAL_DATA_SYNC : ResolveDataResult::REMOTE_DATA_SYNC;
    }
    // Reached with equal field counts other than 3 or 4, such as "a~b" against "a~c".
    return ResolveDataResult::CONFLICT;
}
