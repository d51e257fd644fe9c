#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::UserData {

// A life request kept in the cloud by the friends' life exchange.
struct UserAskLifeData {
    std::string fbId;
    std::int64_t timeRequestTicks = 0;
    bool receive = false;

    UserAskLifeData() = default;
    UserAskLifeData(std::string fbId, std::int64_t timeRequestTicks, bool receive)
        : fbId(std::move(fbId)), timeRequestTicks(timeRequestTicks), receive(receive) {}
    bool operator==(const UserAskLifeData&) const = default;
    ENGINE_FIELDS(UserAskLifeData, fbId, timeRequestTicks, receive)
};

}  // namespace Panterra::UserData
