/*
 * Answers the kitchen's questions about the player by asking UserDatabaseController afresh on each
 * call; nothing is cached here. Each function passes its query as a lambda to Ask, which turns an
 * exception into a log line and the empty answer which that function supplied.
 */
#include "kitchen/KitchenPlayerData.h"

#include <exception>

#include <fmt/format.h>

#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"

namespace Brasswick::Panterra::Core::PlayerData {

namespace GD = ::Panterra::GameData;

namespace {

// The facade throws without a current player; the kitchen then reads nothing and says why.
template <class F, class R>
R Ask(const char* what, F&& f, R fallback) {
    // Catches what derives from std::exception; anything else thrown passes on to the caller.
    try {
        return f();
    } catch (const std::exception& e) {
        Engine::LogError(fmt::format("kitchen: cannot read {} of the player: {}", what, e.what()));
        return fallback;
    }
}

// Returns a copy, so a caller can keep the entry whatever later becomes of the list.
std::optional<GD::StringIntSerialize> First(const std::vector<GD::StringIntSerialize>& list, const std::string& key) {
    for (const auto& e : list)
        if (e.key == key) return e;
    return std::nullopt;
}

}  // namespace

std::optional<GD::StringIntSerialize> FoodEntry(const std::string& food) {
    // The fallback is a typed empty optional because R is deduced from it: a bare std::nullopt
    // would make R std::nullopt_t, to which a found entry cannot convert.
    return Ask(
        "food levels", [&] { return First(UserDatabaseController::UserAssetFoods(), food); },
        std::optional<GD::StringIntSerialize>());
}

std::optional<GD::StringIntSerialize> MachineEntry(const std::string& machine) {
    return Ask(
        "machine levels", [&] { return First(UserDatabaseController::UserAssetMachines(), machine); },
        std::optional<GD::StringIntSerialize>());
}

bool HasFood(const std::string& food) {
    return Ask(
        "food levels", [&] { return UserDatabaseController::UserAssetHasFood(food); }, false);
}

bool HasMachine(const std::string& machine) {
    return Ask(
        "machine levels", [&] { return UserDatabaseController::UserAssetHasMachine(machine); }, false);
}

std::string CurrentRestaurant() {
    return Ask(
        "the current restaurant", [&] { return UserDatabaseController::UserAssetCurrentRestaurant(); }, std::string());
}

std::vector<Restaurant> CountryRestaurants() {
    return Ask(
        "the saved restaurants", [&] { return UserDatabaseController::UserCountryRestaurantData(); },
        std::vector<Restaurant>());
}

// A failed read gives 0, which a caller cannot tell from a stored 0; the log can.
int MaxMapLevel() {
    return Ask(
        "the highest map level", [&] { return UserDatabaseController::UserAssetMaxMapLevel(); }, 0);
}

}  // namespace Brasswick::Panterra::Core::PlayerData
