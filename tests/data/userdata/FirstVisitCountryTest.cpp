// The first-visit record of a country and the country that holds each restaurant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/userdata/FirstVisitCountry.h"

using Panterra::GameData::ECountry;
using Panterra::UserData::CountryOfRestaurant;
using Panterra::UserData::FirstVisitCountry;

TEST(FirstVisitCountry, HoldsTheCountrysRestaurantsInPlaceOrderTheFirstCurrentOnMapLevelOne) {
    struct Case {
        ECountry country;
        std::string name;
        std::vector<std::pair<int, std::string>> restaurants;
    };
    const Case cases[] = {
        {ECountry::Paris, "Paris", {{5, "PatisserieTruck"}, {6, "Cafe"}, {7, "FineDining"}}},
        {ECountry::Japan, "Japan", {{8, "SushiBar"}, {9, "Bento"}, {10, "Seafood"}}},
        {ECountry::Italy, "Italy", {{11, "Pizzeria"}, {12, "Caffe"}, {13, "Ristorante"}}},
        // A country without restaurants of its own takes Paris's layout, under its own id and name.
        {ECountry::Brazil, "Brazil", {{5, "PatisserieTruck"}, {6, "Cafe"}, {7, "FineDining"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Country record = FirstVisitCountry(c.country);
        EXPECT_EQ(record.id, static_cast<int>(c.country));
        EXPECT_EQ(record.countryName, c.name);
        EXPECT_EQ(record.currentMapLevel, 1);
        EXPECT_EQ(record.nextMapLevel, 1);
        EXPECT_EQ(record.nextMapLevelToUnlockNextPath, 10);  // the record's default
        EXPECT_EQ(record.coins, 0);
        EXPECT_EQ(record.tickets, 0);
        ASSERT_EQ(record.restaurants.size(), c.restaurants.size());
        EXPECT_EQ(record.currentRestaurant, c.restaurants.front().second);
        for (std::size_t i = 0; i < c.restaurants.size(); ++i) {
            EXPECT_EQ(record.restaurants[i].id, c.restaurants[i].first);
            EXPECT_EQ(record.restaurants[i].name, c.restaurants[i].second);
            EXPECT_EQ(record.restaurants[i].state, i == 0 ? "Current" : "Locked");
            EXPECT_TRUE(record.restaurants[i].levels.empty());
        }
    }
}

TEST(FirstVisitCountry, EachRestaurantBelongsToOneCountryAndOtherNamesToNone) {
    const std::pair<const char*, const char*> cases[] = {
        {"DonutTruck", "NewYork"},
        {"SteakGrillTruck", "NewYork"},
        {"PatisserieTruck", "Paris"},
        {"FineDining", "Paris"},
        {"SushiBar", "Japan"},
        {"Seafood", "Japan"},
        {"Pizzeria", "Italy"},
        {"Ristorante", "Italy"},
        {"PizzaBoat", ""},
        {"cafe", ""},  // names are matched exactly
    };
    for (const auto& [restaurant, country] : cases) EXPECT_EQ(CountryOfRestaurant(restaurant), country) << restaurant;
}
