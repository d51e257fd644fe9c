#pragma once
#include <string>
#include <utility>

#include "data/userdata/UserHighScore.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::GameData {

// One friend of the friend lists.
struct FacebookFriendResult {
    std::string id;  // Facebook user id; "0" for the built-in chef
    std::string firstName;
    std::string url;  // profile picture; empty for entries that do not come from the social graph
    Panterra::UserData::UserHighScore score;  // as read from the friend's leaderboard entry
    // Life exchange, not saved: a request of ours waits with this friend / this friend has sent us a life.
    bool IsAsk = false;
    bool IsCanGet = false;

    FacebookFriendResult() = default;
    FacebookFriendResult(std::string id, std::string name, std::string url)
        : id(std::move(id)), firstName(std::move(name)), url(std::move(url)) {}

    bool operator==(const FacebookFriendResult&) const = default;
    ENGINE_FIELDS(FacebookFriendResult, id, firstName, url, score)
};

}  // namespace Panterra::GameData
