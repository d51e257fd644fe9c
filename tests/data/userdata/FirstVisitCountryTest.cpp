/*
 * Checks the record a player gets on first visiting a country. For Paris, Japan and Italy a whole
 * expected Country is built by hand and compared with the result, so a change to any compared
 * field, default or not, shows up. The other four countries tested must give no record at all.
 */
#include <gtest/gtest.h>

#include "data/userdata/FirstVisitCountry.h"

namespace {

using Panterra::GameData::ECountry;
using Panterra::UserData::FirstVisitCountry;

TEST(FirstVisitCountry, GivesEachPlayableCountryItsThreeRestaurantsWithTheFirstCurrent) {
    struct Case {
        ECountry country;
        std::vector<std::pair<int, const char*>> restaurants;
    };
    const Case cases[] = {
        {ECountry::Paris, {{5, "PatisserieTruck"}, {6, "Cafe"}, {7, "FineDining"}}},
        {ECountry::Japan, {{8, "SushiBar"}, {9, "Bento"}, {10, "Seafood"}}},
        {ECountry::Italy, {{11, "Pizzeria"}, {12, "Caffe"}, {13, "Ristorante"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Engine::EnumName(c.country));
        const auto record = FirstVisitCountry(c.country);
        ASSERT_TRUE(record.has_value());
        Country expected;
        expected.id = static_cast<int>(c.country);
        expected.countryName = Engine::EnumName(c.country);
        expected.currentRestaurant = c.restaurants.front().second;
        expected.currentMapLevel = 1;
        expected.nextMapLevel = 1;
        for (const auto& [id, name] : c.restaurants) {
            Restaurant r(name);
            r.id = id;
            // The list is empty only on the first pass, so the first restaurant becomes current
            // and the others locked: for Paris, 5 is "Current" while 6 and 7 are "Locked".
            r.state = expected.restaurants.empty() ? "Current" : "Locked";
            expected.restaurants.push_back(r);
        }
        EXPECT_EQ(*record, expected) << "every other field keeps its default (tickets 0, next path at 10)";
        EXPECT_EQ(record->nextMapLevelToUnlockNextPath, 10);
    }
}

TEST(FirstVisitCountry, GivesNoneForNewYorkOrTheCountriesWithoutRestaurants) {
    for (ECountry c : {ECountry::NewYork, ECountry::Brazil, ECountry::Russia, ECountry::Australia}) {
        EXPECT_FALSE(FirstVisitCountry(c).has_value()) << Engine::EnumName(c);
    }
}

}  // namespace
