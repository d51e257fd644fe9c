#include "data/userdata/FirstVisitCountry.h"

#include "data/gamedata/ERestaurant.h"
#include "data/gamedata/EState.h"
#include "engine/base/Enum.h"

namespace Panterra::UserData {

namespace GD = Panterra::GameData;

namespace {

// The first restaurant of each country; a country's restaurants follow it in ERestaurant order.
struct Block {
    GD::ECountry country;
    GD::ERestaurant first;
    int count;
};
constexpr Block kBlocks[] = {{GD::ECountry::NewYork, GD::ERestaurant::DonutTruck, 4},
                             {GD::ECountry::Paris, GD::ERestaurant::PatisserieTruck, 3},
                             {GD::ECountry::Japan, GD::ERestaurant::SushiBar, 3},
                             {GD::ECountry::Italy, GD::ERestaurant::Pizzeria, 3}};

}  // namespace

Country FirstVisitCountry(GD::ECountry country) {
    Block block = kBlocks[1];  // the countries without restaurants take Paris's
    for (const auto& b : kBlocks)
        if (b.country == country) block = b;
    Country record;
    record.id = static_cast<int>(country);
    record.countryName = std::string(Engine::EnumName(country));
    record.currentMapLevel = 1;
    record.nextMapLevel = 1;
    for (int i = 0; i < block.count; ++i) {
        const auto kind = static_cast<GD::ERestaurant>(static_cast<int>(block.first) + i);
        Restaurant r{std::string(Engine::EnumName(kind))};
        r.id = static_cast<int>(kind);
        r.state = std::string(Engine::EnumName(i == 0 ? GD::EState::Current : GD::EState::Locked));
        record.restaurants.push_back(std::move(r));
    }
    record.currentRestaurant = record.restaurants.front().name;
    return record;
}

std::string CountryOfRestaurant(std::string_view restaurant) {
    auto kind = Engine::EnumParse<GD::ERestaurant>(restaurant);
    if (!kind) return "";
    for (const auto& b : kBlocks) {
        const int first = static_cast<int>(b.first), value = static_cast<int>(*kind);
        if (first <= value && value < first + b.count) return std::string(Engine::EnumName(b.country));
    }
    return "";
}

}  // namespace Panterra::UserData
