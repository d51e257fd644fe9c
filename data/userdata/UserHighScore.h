#pragma once
#include <utility>
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::UserData {

struct Score {
    int level = 0;  // level number, or the restaurant id for a bonus score
    int coin = 0;

    Score() = default;
    Score(int level, int coin) : level(level), coin(coin) {}
    bool operator==(const Score&) const = default;
    ENGINE_FIELDS(Score, level, coin)
};

// Scores of one country.
struct UserScore {
    int countryId = 0;
    std::vector<Score> listScore;       // one per level
    std::vector<Score> listBonusScore;  // one per restaurant's bonus level

    UserScore() = default;
    UserScore(int countryId, std::vector<Score> listScore, std::vector<Score> listBonusScore)
        : countryId(countryId), listScore(std::move(listScore)), listBonusScore(std::move(listBonusScore)) {}
    bool operator==(const UserScore&) const = default;
    ENGINE_FIELDS(UserScore, countryId, listScore, listBonusScore)
};

// Saved under "UserScore"; the same record is the player's leaderboard entry in the cloud.
struct UserHighScore {
    std::vector<UserScore> listHighScore;

    bool operator==(const UserHighScore&) const = default;
    ENGINE_FIELDS(UserHighScore, listHighScore)
};

}  // namespace Panterra::UserData
