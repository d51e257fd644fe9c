#pragma once
// The game's analytics facade: every subsystem logs its events here. In a development build the events
// are dropped; the first-win events and the user properties go to the services all the same.
#include <string>
#include <vector>

#include "platform/backend/Analytics.h"

namespace Panterra::GameData {

class FirebaseEvents {
public:
    static void LogEvent(const std::string& eventName, std::vector<Platform::Backend::Parameter> parameters);
    static void LogEvent(const std::string& eventName);

    static void LogRating(int stars);
    static void LogFirstWin(const std::string& country, int level, int tier, int countMatch);
    static void LogRWView(int level, int tier);
    static void LogOfferView(const std::string& value);
    static void LogViewDailyGift(bool isGoVip);
    static void LogIAP(const std::string& sku, float revenue);
    static void SpendDiamond(int number, const std::string& where);
    static void SpendCoin(int number, const std::string& where);
    static void EarnCoin(int number, const std::string& where);
    static void EarnDiamond(int number, const std::string& where);
    static void LogLevelDuration(const std::string& country, int level, int tier, float duration);
    static void UpdateUserProperties(const std::string& country, int level);

    FirebaseEvents() = delete;
};

}  // namespace Panterra::GameData
