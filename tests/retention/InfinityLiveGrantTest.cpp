/*
 * Checks where infinite-lives minutes granted through the user database end up. A started manager
 * takes them into its own fields and saves them, while without a started one they go straight to
 * the stored record.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "retention/LivesManager.h"
#include "tests/data/userdata/FacadeWorld.h"

namespace FacadeTesting {
namespace {

using Quillmoor::Common::LivesManager;

class InfinityLiveGrant : public FacadeWorld {
protected:
    LivesManager* FromTemplate() {
        return Engine::Instantiate(Engine::Prefab{"retention/LivesManager"})->GetComponent<LivesManager>();
    }
    int StoredMinutes() { return StoredPlayer()->UserAssetData()->lifeData.infiniteLivesMinutes; }
};

TEST_F(InfinityLiveGrant, AGrantWhileTheManagerRunsSurvivesItsNextSave) {
    LivesManager* lives = FromTemplate();
    lives->Initialized();
    UDB::SetUserAssetBooster("InfinityLive", 30);
    EXPECT_TRUE(lives->HasInfiniteLives());
    EXPECT_EQ(lives->infiniteLivesMinutes, 30);
    EXPECT_EQ(lives->infiniteLivesStartTime.Ticks(), Engine::Clock::NowTicks());
    EXPECT_EQ(StoredMinutes(), 30) << "the booster grant still saves";

    // The manager saves from its own fields, so a grant that had reached only the record would be
    // overwritten here. UpdateToDB then carries the value on to the stored player.
    lives->SaveUserData();
    EXPECT_EQ(UDB::UserAssetInfiniteLivesMinutes(), 30);
    UDB::UpdateToDB();
    EXPECT_EQ(StoredMinutes(), 30);
}

TEST_F(InfinityLiveGrant, WithoutAStartedManagerTheMinutesGoToTheRecord) {
    FromTemplate();  // made, not yet started
    UDB::SetUserAssetBooster("InfinityLive", 30);
    // A second grant adds to the first, 30 + 15 = 45, and does not replace it.
    UDB::SetUserAssetBooster("InfinityLive", 15);
    EXPECT_EQ(UDB::UserAssetInfiniteLivesMinutes(), 45);
    EXPECT_EQ(StoredMinutes(), 45);
}

}  // namespace
}  // namespace FacadeTesting
