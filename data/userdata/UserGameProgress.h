#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "data/userdata/Country.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

// Map progress, saved under "UserGameProgress". Look-ups compare names byte for byte.
struct UserGameProgress {
    std::string currentCountry;  // ECountry name
    std::vector<Country> countries;

    void AddNewCountry(Country country);
    // The first match, or null. The pointer lives until the list changes.
    Country* GetCountryByName(std::string_view name);
    Restaurant* GetRestaurantByName(std::string_view countryName, std::string_view restaurantName);
    // Replaces every restaurant of that name in that country; nothing when the country is missing.
    void OverWriteRestaurantByName(const Restaurant& restaurant, std::string_view countryName,
                                   std::string_view restaurantName);

    bool operator==(const UserGameProgress&) const = default;
    ENGINE_FIELDS(UserGameProgress, currentCountry, countries)
};
