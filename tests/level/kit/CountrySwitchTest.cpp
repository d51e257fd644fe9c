// The country switch on the level test kit's long-lived set: the real loader takes the map scene.
#include <gtest/gtest.h>

#include "tests/level/kit/LevelKit.h"

TEST(CountrySwitch, ReloadsTheCountryAndLoadsTheMapThroughTheLoader) {
    LevelKit::LevelRig kit;
    kit.menu->isWorldMap = true;
    kit.menu->DoSelectionCountry();
    EXPECT_FALSE(kit.menu->isWorldMap);
    EXPECT_TRUE(kit.menu->IsInitLevelMap());
    ASSERT_TRUE(kit.world.RunUntil([&] { return kit.menuLoads == 1 && kit.menu->IsDataLoaded(); }, 10));
    // The player is in New York: its four trucks replaced the kit's restaurant.
    EXPECT_EQ(kit.menu->restaurantDatas.size(), 4u);
    kit.world.RunFor(2);
    EXPECT_EQ(kit.menuLoads, 1);
}
