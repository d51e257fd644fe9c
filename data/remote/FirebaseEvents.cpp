/*
 * Turns game moments into named analytics events with typed parameters. The log methods build a
 * parameter list and hand it to LogEvent, the one place that tests for a development build;
 * LogFirstWin and UpdateUserProperties call the services directly and so skip that test. Where the
 * caller does not supply the player's position, it is read from the user database at the moment of
 * logging. The only state kept between calls is the stored first_iap flag.
 */
#include "data/remote/FirebaseEvents.h"

#include <algorithm>
#include <cctype>

#include "data/remote/GameSetting.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Json.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/attribution/Attribution.h"

namespace Panterra::GameData {
namespace {
using Panterra::UserData::UserDatabaseController;
using Platform::Backend::Analytics;
using Platform::Backend::Parameter;

// These wrappers fix the stored type at the call: an int widens to 64 bits, a float becomes a
// double.
Parameter Num(const char* name, std::int64_t v) { return {name, v}; }
Parameter Real(const char* name, double v) { return {name, v}; }
Parameter Text(const char* name, std::string v) { return {name, std::move(v)}; }

// "map", "current_level", "current_tier" of the player's highest level in the current country.
std::vector<Parameter> Progress() {
    // The tier is looked up by country and level, so both must be read before it.
    std::string country = UserDatabaseController::UserAssetCurrentCountry();
    int level = UserDatabaseController::GetMaxMapLevel();
    int tier = UserDatabaseController::GetLevelTier(country, level);
    return {Text("map", country), Num("current_level", level), Num("current_tier", tier)};
}
}  // namespace

void FirebaseEvents::LogEvent(const std::string& eventName, std::vector<Parameter> parameters) {
    if (GameSetting::DevelopBuild()) return;
    Analytics::LogEvent(eventName, std::move(parameters));
}

void FirebaseEvents::LogEvent(const std::string& eventName) { LogEvent(eventName, {}); }

void FirebaseEvents::LogRating(int stars) {
    // 4 stars and up give the first text, 1 to 3 the second, and 0 or less gives "later".
    const char* value = stars >= 4 ? "rating >= 4*" : stars >= 1 ? "rating <= 4*" : "later";
    LogEvent("rating", {Text("rating_star", value)});
}

void FirebaseEvents::LogFirstWin(const std::string& country, int level, int, int) {
    std::string lower = country;
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower != "newyork") return;
    static const int kLevels[] = {1, 3, 5, 7, 10, 15, 20};
    // Only the listed levels count: a win at level 5 in "NewYork" sends "level_5_win", while level
    // 6 sends nothing.
    if (std::find(std::begin(kLevels), std::end(kLevels), level) == std::end(kLevels)) return;
    std::string name = "level_" + std::to_string(level) + "_win";
    Analytics::LogEvent(name);
    Platform::Attribution::AppsFlyer::SendEvent(name);
}

void FirebaseEvents::LogRWView(int level, int tier) {
    std::string country = UserDatabaseController::UserAssetCurrentCountry();
    // A level of 0 or less stands for the player's highest level. It has to be settled first,
    // since the tier lookup uses it.
    if (level <= 0) level = UserDatabaseController::GetMaxMapLevel();
    if (tier == 1) tier = UserDatabaseController::GetLevelTier(country, level);
    LogEvent("panterra_rw_view", {Text("map", country), Num("current_level", level), Num("current_tier", tier)});
}

void FirebaseEvents::LogOfferView(const std::string& value) { LogEvent("offer_view", {Text("source", value)}); }

void FirebaseEvents::LogViewDailyGift(bool isGoVip) {
    if (isGoVip) LogEvent("view_daily_gift", {Text("tab", "vip")});
    else LogEvent("view_daily_gift");
}

void FirebaseEvents::LogIAP(const std::string& sku, float revenue) {
    // The flag is read before it is set below, so the first purchase reports 0 and later ones
    // report 1. It is set and saved even when LogEvent drops the event.
    int first = Engine::PlayerPrefs::GetInt("first_iap", 0);
    auto params = Progress();
    params.push_back(Text("sku", sku));
    params.push_back(Real("panterra_revenue", revenue));
    params.push_back(Num("first_iap", first));
    LogEvent("panterra_iap", std::move(params));
    Engine::PlayerPrefs::SetInt("first_iap", 1);
    Engine::PlayerPrefs::Save();
}

void FirebaseEvents::SpendDiamond(int number, const std::string& where) {
    LogEvent("panterra_gem_spend", {Num("diamond", number), Text("where", where)});
}
void FirebaseEvents::SpendCoin(int number, const std::string& where) {
    LogEvent("panterra_coin_spend", {Num("coin", number), Text("where", where)});
}
void FirebaseEvents::EarnCoin(int number, const std::string& where) {
    LogEvent("panterra_coin_earn", {Num("coin", number), Text("where", where)});
}
void FirebaseEvents::EarnDiamond(int number, const std::string& where) {
    LogEvent("panterra_gem_earn", {Num("diamond", number), Text("where", where)});
}

void FirebaseEvents::LogLevelDuration(const std::string& country, int level, int tier, float duration) {
    LogEvent("panterra_play_time", {Text("map", country), Num("current_level", level), Num("current_tier", tier),
                                    Real("duration", duration)});
}

void FirebaseEvents::UpdateUserProperties(const std::string& country, int level) {
    Analytics::SetUserProperty("country", country);
    Analytics::SetUserProperty("max_level", std::to_string(level));
}

}  // namespace Panterra::GameData
