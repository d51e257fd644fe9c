/*
 * Checks that the static fields of Constant are back at their defaults in a second TestWorld, so
 * that values set in one test do not reach the next. Each test changes fields inside the scope of
 * a first world and reads them again in another.
 */
#include <gtest/gtest.h>

#include "data/gamedata/Constant.h"
#include "engine/testing/TestWorld.h"

using Panterra::GameData::Constant;

TEST(Constant, StartsFromItsDefaultsInEveryWorld) {
    {
        Engine::TestWorld world;
        EXPECT_EQ(Constant::persistentDataPath, "");
        EXPECT_EQ(Constant::deviceUniqueIdentifier, "");
        EXPECT_EQ(Constant::version, "");
        EXPECT_EQ(Constant::interstitialRule, "3-9,60#10-20,30#21-31,30#32-190,30");
        EXPECT_TRUE(Constant::isShowInterstitial);
        EXPECT_TRUE(Constant::restaurants.empty());
        EXPECT_FALSE(Constant::closeShopData.has_value());

        // Each field checked above gets a different value here, so one that is not reset fails its
        // check after the block.
        Constant::persistentDataPath = "/data";
        Constant::deviceUniqueIdentifier = "device";
        Constant::version = "1.4.2";
        Constant::interstitialRule = "1-5,10";
        Constant::isShowInterstitial = false;
        Constant::restaurants["NewYork"].emplace_back();
        Constant::closeShopData = Panterra::Shop::CloseShopData{};
    }
    // The first world is destroyed at the closing brace, before this one is built, so the two
    // never overlap.
    Engine::TestWorld world;
    EXPECT_EQ(Constant::persistentDataPath, "");
    EXPECT_EQ(Constant::deviceUniqueIdentifier, "");
    EXPECT_EQ(Constant::version, "");
    EXPECT_EQ(Constant::interstitialRule, "3-9,60#10-20,30#21-31,30#32-190,30");
    EXPECT_TRUE(Constant::isShowInterstitial);
    EXPECT_TRUE(Constant::restaurants.empty());
    EXPECT_FALSE(Constant::closeShopData.has_value());
}

TEST(Constant, ResolveStatusStartsAtNone) {
    {
        Engine::TestWorld world;
        Panterra::GameData::Constant::resolveStatusCurrent.Result = ResolveDataResult::CONFLICT;
    }
    Engine::TestWorld world;
    EXPECT_EQ(Panterra::GameData::Constant::resolveStatusCurrent.Result, ResolveDataResult::NONE);
}
