/*
 * Finds, adds and replaces the player's saved countries and their restaurants by scanning the
 * lists in order. A missing name gives null or no change, not an error.
 */
#include "data/userdata/UserGameProgress.h"

#include <utility>

// Appends without looking for duplicates. GetCountryByName stops at the first match, so a second
// country of the same name would stay hidden behind it.
void UserGameProgress::AddNewCountry(Country country) { countries.push_back(std::move(country)); }

Country* UserGameProgress::GetCountryByName(std::string_view name) {
    for (auto& c : countries)
        if (c.countryName == name) return &c;
    return nullptr;
}

Restaurant* UserGameProgress::GetRestaurantByName(std::string_view countryName, std::string_view restaurantName) {
    Country* country = GetCountryByName(countryName);
    if (!country) return nullptr;
    for (auto& r : country->restaurants)
        if (r.name == restaurantName) return &r;
    return nullptr;
}

void UserGameProgress::OverWriteRestaurantByName(const Restaurant& restaurant, std::string_view countryName,
                                                 std::string_view restaurantName) {
    Country* country = GetCountryByName(countryName);
    // A missing country leaves here, before the record is copied.
    if (!country) return;
    // A copy first: the given record may be one of the entries being replaced.
    const Restaurant replacement = restaurant;
    for (auto& r : country->restaurants)
        if (r.name == restaurantName) r = replacement;
}
