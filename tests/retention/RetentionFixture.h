#pragma once
// A test world with a newly registered player made current (no stores: the lives live in the document),
// and the lives manager made from its template.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/gamedata/UserDefault.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "retention/LivesManager.h"

namespace RetentionTesting {

using Panterra::UserData::MainPlayerData;
using Quillmoor::Common::LivesManager;
using UDB = Panterra::UserData::UserDatabaseController;

inline std::int64_t MinutesAgo(double minutes) {
    return Engine::Clock::NowTicks() - static_cast<std::int64_t>(minutes * Engine::TicksPerMinute);
}

// Local time of the test day (Monday 2 March 2026).
inline std::int64_t At(int hour, int minute, int day = 2) {
    return Engine::Clock::TicksFrom(2026, 3, day, hour, minute);
}

class RetentionWorld : public ::testing::Test {
protected:
    RetentionWorld() {
        Panterra::GameData::UserDefault defaults;
        defaults.lives = 5;
        MainPlayerData::currentPlayer = std::make_shared<MainPlayerData>(MainPlayerData::Register("player", defaults));
    }

    // The saved lives record, as the next load reads it.
    void Saved(int lives, std::int64_t recoveryStart, std::int64_t infiniteStart = 0, int infiniteMinutes = 0) {
        UDB::SetUserAssetCurrentLives(lives);
        UDB::SetUserAssetRecoveryLivesStartTime(recoveryStart);
        UDB::SetUserAssetInfiniteLivesStartTime(infiniteStart);
        UDB::SetUserAssetInfiniteLivesMinutes(infiniteMinutes);
    }

    LivesManager* FromTemplate() {
        auto* go = Engine::Instantiate(Engine::Prefab{"retention/LivesManager"});
        return go->GetComponent<LivesManager>();
    }
    LivesManager* Started() {
        auto* lives = FromTemplate();
        lives->Initialized();
        return lives;
    }

    Engine::TestWorld world{Engine::FixedFrame{0.5f}};
};

// Records the manager's events in order: "recovery" and "lives".
struct EventProbe {
    explicit EventProbe(LivesManager& lives) {
        lives.OnRecoveryTimeChanged.Subscribe([this] { seen.push_back("recovery"); });
        lives.OnLivesChanged.Subscribe([this] { seen.push_back("lives"); });
    }
    std::vector<std::string> seen;
};

}  // namespace RetentionTesting
