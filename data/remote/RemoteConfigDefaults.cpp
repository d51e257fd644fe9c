/*
 * Builds the values the remote configuration falls back on until fetched ones are active. Two
 * tables hold the offers and the tutorial switches; small builders turn structured settings into
 * JSON text, and RemoteConfigDefaults joins everything into one list of keys and typed values.
 * FirebaseHandler registers that list before it starts the fetch, and a failed fetch leaves it in
 * force. The builders keep no state, so each call gives a fresh list.
 */
#include "data/remote/RemoteConfigDefaults.h"

#include "data/gamedata/Constant.h"
#include "engine/base/Json.h"
#include "engine/core/Application.h"

namespace Panterra::DataHelper {
namespace {
using Engine::Json;

// One row of the offer table. The key becomes the configuration key and is not written into the
// JSON; the other fields are written under their own names by OfferJson.
struct Offer {
    const char* key;
    int skuIndex;
    const char* idProduct;
    const char* basePrice;
    const char* price;
    int salePercent, coinPercent, valueDiamond;
    // nullptr: a JSON null; "": an empty list; else "Name count, Name count".
    const char* booster;
    // The JSON leaves the field out when this is false, so a reader has to treat a missing field
    // as false.
    bool noAdsInclude;  // written (as true) only for the packs that carry it
};

// No code here derives one column from another, so basePrice, price and salePercent have to be
// edited together: $6.99 less 40 percent is about $4.19. Long booster lists are split into
// adjacent literals that the compiler joins. A split between a name and its count needs the blank
// before the closing quote, or "Lollipop " and "1" would join into one word.
const Offer kOffers[] = {
    {"OFFER_DEMI", 22, "com.panterra.demi.40", "$6.99", "$4.19", 40, 0, 300,
     "BonusCustomer 1, DoubleCoin 1, Helper 1, InstantCook 1, AvoidBurn 1, FreezeCombo 1, Lollipop 1", false},
    {"OFFER_SOUSCHEF", 24, "com.panterra.souschef.30", "$11.99", "$8.39", 30, 0, 650,
     "BonusCustomer 2, BonusTime 2, SecondChance 1, InstantCook 1, FreezeCombo 1, AvoidBurn 1, DoubleCoin 1, Lollipop "
     "1, Helper 1",
     false},
    {"OFFER_APPRENTICE", 25, "com.panterra.apprentice.50", "$2.99", "$1.49", 50, 0, 100,
     "BonusTime 1, DoubleCoin 1, Lollipop 1", false},
    // clang-format off
    {"OFFER_VIP_1MONTH", 14, "com.panterra.sub1m.50", "$9.99", "$4.99", 50, 20, 0, "", false},
    {"OFFER_VIP_3MONTH", 15, "com.panterra.sub3m.50", "$19.99", "$9.99", 50, 20, 0, "", false},
    {"OFFER_VIP_6MONTH", 16, "com.panterra.sub6m.50", "$29.99", "$14.99", 50, 20, 0, "", false},
    {"OFFER_DIAMOND_300", 17, "com.panterra.300diamond.20", "$4.99", "$3.99", 20, 0, 300, nullptr, false},
    {"OFFER_DIAMOND_650", 18, "com.panterra.650diamond.30", "$9.99", "$6.99", 30, 0, 650, "InfinityLive 30", false},
    {"OFFER_DIAMOND_1400", 19, "com.panterra.1400diamond.60", "$19.99", "$7.99", 60, 0, 1400, "InfinityLive 60", false},
    {"OFFER_DIAMOND_3000", 20, "com.panterra.3000diamond.50", "$39.99", "$19.99", 50, 0, 3000, "InfinityLive 60", false},
    {"OFFER_DIAMOND_8000", 21, "com.panterra.8000diamond.70", "$99.99", "$29.99", 70, 0, 8000, "InfinityLive 120", false},
    // clang-format on
    {"OFFER_STARCHEF", 23, "com.panterra.starchef.80", "$29.99", "$5.99", 80, 0, 1400,
     "BonusCustomer 4, FreezeCombo 4, BonusTime 4, DoubleCoin 4, SecondChance 4, Helper 4, InstantCook 4, AvoidBurn 4, "
     "Lollipop 4",
     false},
    {"OFFER_STARTERPACK", 13, "com.panterra.starterpack.80", "$9.99", "$1.99", 80, 0, 150,
     "BonusTime 3, DoubleCoin 3, InfinityLive 20, AvoidBurn 3, BonusCustomer 3, InstantCook 3", false},
    {"OFFER_EASTER", 26, "com.panterra.easterpack.80", "$19.99", "$4.99", 80, 0, 1400,
     "BonusTime 3, DoubleCoin 3, InfinityLive 30, AvoidBurn 3, BonusCustomer 3, InstantCook 3", false},
    {"OFFER_STARTERPACK_NEW", 41, "starterpack.90off.3.99", "$39.99", "$3.99", 90, 0, 100,
     "DoubleCoin 3, AvoidBurn 3, BonusCustomer 3, InstantCook 3", true},
    {"OFFER_CHEFSCHOICE", 42, "chefschoice.90off.3.99", "$39.99", "$3.99", 90, 0, 100,
     "DoubleCoin 3, AvoidBurn 3, BonusCustomer 3, InstantCook 3", true},
    {"OFFER_SOUSCHEF_NEW", 43, "souschef.50off.5.99", "$11.99", "$5.99", 50, 0, 650,
     "BonusCustomer 2, BonusTime 2, SecondChance 1, InstantCook 1, FreezeCombo 1, AvoidBurn 1, DoubleCoin 1, Lollipop "
     "1, Helper 1",
     false},
    {"OFFER_DEMI_NEW", 44, "demichef.40off.3.99", "$6.99", "$4.19", 40, 0, 300,
     "BonusCustomer 1, DoubleCoin 1, Helper 1, InstantCook 1, AvoidBurn 1, FreezeCombo 1, Lollipop 1", false},
    {"OFFER_STARCHEF_NEW", 45, "starchef.60off.11.99", "$29.99", "$11.99", 60, 0, 1400,
     "BonusCustomer 4, FreezeCombo 4, BonusTime 4, DoubleCoin 4, SecondChance 4, Helper 4, InstantCook 4, AvoidBurn 4, "
     "Lollipop 4",
     false},
    {"OFFER_APPRENTICE_NEW", 46, "apprentice.50off.1.49", "$2.99", "$1.49", 50, 0, 100,
     "BonusTime 1, DoubleCoin 1, Lollipop 1", false},
};

// Each entry is a configuration key by itself, registered below as a boolean.
const char* const kTutorials[] = {
    "TUTORIAL_CUPCAKE",
    "TUTORIAL_BUY_BOOSTER",
    "TUTORIAL_REPLAY",
    "TUTORIAL_UPGRADE",
    "TUTORIAL_NEW_M2_R1",
    "TUTORIAL_COMBO",
    "TUTORIAL_NEW_M1_R4",
    "TUTORIAL_NEW_M1_R3",
    "TUTORIAL_NEW_M1_R2",
    "TUTORIAL_NEW_M1_R1",
    "TUTORIAL_THROW_TRASH",
    "TUTORIAL_LIFE",
    "TUTORIAL_NEW_FOOD_ALMOND_SLIDE",
    "TUTORIAL_DAILY_GIFT",
    "TUTORIAL_COMPLETE_MAP",
    "TUTORIAL_SECOND_CHANCE",
    "TUTORIAL_FREEZE_IN_GAME",
    "TUTORIAL_CUPCAKE_IN_GAME",
    "TUTORIAL_BONUS_LEVEL_PLAYED",
    "TUTORIAL_CHARACTER_GIVE_FREEZE",
    "TUTORIAL_CHARACTER_GIVE_LOLLIPOP",
    "TUTORIAL_CHARACTER_GIVE_HELPER",
    "TUTORIAL_CHARACTER_GIVE_INSTANT_COOK",
    "TUTORIAL_CHARACTER_GIVE_DOUBLE_COIN",
    "TUTORIAL_CHARACTER_GIVE_AVOID_BURN",
    "TUTORIAL_PAUSE",
    "TUTORIAL_BONUS_LEVEL",
    "TUTORIAL_LOLLIPOP",
    "TUTORIAL_SUB_GOAL_ANGRY",
    "TUTORIAL_SUB_GOAL_TRASH",
    "TUTORIAL_SUB_GOAL_BURN",
    "TUTORIAL_LOSE_ANGRY",
    "TUTORIAL_LOSE_TRASH",
    "TUTORIAL_LOSE_BURN",
    "TUTORIAL_LOSE_FIRST",
    "TUTORIAL_LOSE_COIN",
    "TUTORIAL_LOSE_DISH",
    "TUTORIAL_LOSE_LIKE",
    "TUTORIAL_SUB_MISSION_LIKE",
    "TUTORIAL_SUB_MISSION_TIME",
    "TUTORIAL_NEW_FOOD_CHICKEN",
    "TUTORIAL_NEW_FOOD_SOUP",
    "TUTORIAL_NEW_FOOD_SYRUP",
    "TUTORIAL_NEW_FOOD_MUSTARD",
    "TUTORIAL_NEW_FOOD_SUSHI",
    "TUTORIAL_NEW_FOOD_PIZZA",
};

// Parses a booster list into a JSON array of objects, with the two field names chosen by the
// caller because offers and online rewards name them differently. A null list becomes a JSON null,
// while an empty one skips the loop and gives an empty array.
Json Boosters(const char* list, const char* nameField, const char* valueField) {
    if (!list) return Json(nullptr);
    Json out = Json::array();
    std::string s = list;
    std::size_t start = 0;
    // For "BonusTime 1, DoubleCoin 1" the first comma is at index 11, so the first item is
    // "BonusTime 1" and the next search starts at 12. The second item has no comma after it and
    // runs to the end.
    while (start < s.size()) {
        auto end = s.find(',', start);
        std::string item = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
        auto b = item.find_first_not_of(' ');
        // Drops the blank that follows a comma. An item made only of blanks has no such position,
        // and substr then throws std::out_of_range.
        item = item.substr(b);
        // The last blank parts name from count, so a name may itself contain blanks. std::stoi
        // throws when the text after that blank does not start with a number.
        auto sp = item.rfind(' ');
        Json e = Json::object();
        e[nameField] = item.substr(0, sp);
        e[valueField] = std::stoi(item.substr(sp + 1));
        out.push_back(std::move(e));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

std::string OfferJson(const Offer& o) {
    Json j = Json::object();
    j["skuIndex"] = o.skuIndex;
    j["idProduct"] = o.idProduct;
    j["basePrice"] = o.basePrice;
    j["price"] = o.price;
    j["salePercent"] = o.salePercent;
    j["coinPercent"] = o.coinPercent;
    j["valueDiamond"] = o.valueDiamond;
    // Offers write "key" and "value" for each booster, unlike the online rewards, which use longer
    // field names.
    j["booster"] = Boosters(o.booster, "key", "value");
    if (o.noAdsInclude) j["noAdsInclude"] = true;
    return j.dump();
}

std::string FreeRewardAdsJson(int minValue, int maxValue, int time, int total) {
    Json j = Json::object();
    j["minValue"] = minValue;
    j["maxValue"] = maxValue;
    j["time"] = time;
    j["total"] = total;
    return j.dump();
}

std::string SpecialOfferRuleJson() {
    // Each name must match a key in kOffers letter for letter, since this rule refers to offers by
    // name only. The compiler does not check the link, so a renamed offer has to be changed here
    // as well.
    const char* names[] = {"OFFER_VIP_1MONTH",   "OFFER_DIAMOND_650",  "OFFER_DIAMOND_1400", "OFFER_DEMI",
                           "OFFER_VIP_6MONTH",   "OFFER_DIAMOND_8000", "OFFER_DIAMOND_300",  "OFFER_STARCHEF",
                           "OFFER_DIAMOND_3000", "OFFER_VIP_3MONTH",   "OFFER_SOUSCHEF",     "OFFER_APPRENTICE"};
    Json data = Json::array();
    // All twelve offers get the same hoursDisplay of 8; a different value for one of them would
    // need its own column.
    for (auto* n : names) data.push_back(Json{{"specialOfferName", n}, {"hoursDisplay", 8}});
    Json j = Json::object();
    j["startLevel"] = 6;
    j["data"] = std::move(data);
    return j.dump();
}

std::string OnlineRewardJson() {
    struct Step {
        int time, coin, gem;
        const char* booster;
    };
    // The times rise from 3 to 83, and each row fills just one of coin, gem and booster. Rows
    // without a booster hold "" rather than nullptr, so their JSON carries an empty list and not a
    // null.
    const Step steps[] = {{3, 0, 0, "InfinityLive 15"},  {8, 50, 0, ""},
                          {18, 0, 0, "InfinityLive 30"}, {33, 100, 0, ""},
                          {48, 0, 0, "InfinityLive 30"}, {83, 0, 30, ""}};
    Json list = Json::array();
    for (auto& s : steps) {
        Json reward = Json::object();
        reward["coin"] = s.coin;
        reward["gem"] = s.gem;
        reward["booster"] = Boosters(s.booster, "boosterName", "boosterValue");
        list.push_back(Json{{"time", s.time}, {"reward", std::move(reward)}});
    }
    return list.dump();
}
}  // namespace

std::vector<std::pair<std::string, Platform::Backend::ConfigDefault>> RemoteConfigDefaults() {
    using GameData::Constant;
    std::vector<std::pair<std::string, Platform::Backend::ConfigDefault>> d;
    // 20 offers, 46 tutorials and the 20 single settings below make 86. A wrong figure would only
    // cost a reallocation, but it should follow the tables.
    d.reserve(86);
    for (auto& o : kOffers) d.emplace_back(o.key, OfferJson(o));
    // Every tutorial starts switched on except TUTORIAL_NEW_FOOD_CHICKEN. The string_view makes
    // this a comparison of text; two plain char pointers would be compared by address.
    for (auto* t : kTutorials) d.emplace_back(t, std::string_view(t) != "TUTORIAL_NEW_FOOD_CHICKEN");
    // The default is the running application's own version, so until a fetched value is active a
    // reader sees the two as equal.
    d.emplace_back("VERSION", Engine::Application::version());
    d.emplace_back("INTERSTITIAL_SHOW", true);
    d.emplace_back("INTERSTITIAL_RULE", std::string(Constant::DefaultInterstitialRule));
    d.emplace_back("RATING_RULE_SWITCH", false);
    // Whole numbers are cast to std::int64_t and plain texts wrapped in std::string, so the type
    // of each default is stated and not left to an implicit conversion.
    d.emplace_back("REWARD_VIDEO_FREE_LIFE", std::int64_t(-1));
    d.emplace_back("ENABLE_APPFLYERS", false);
    d.emplace_back("FREE_COIN_UPGRADE", FreeRewardAdsJson(200, 1000, 3, 2000));
    d.emplace_back("FREE_DIAMOND_SHOP", FreeRewardAdsJson(2, 5, 3, 10));
    // Built in place because this setting has no "total" field, which FreeRewardAdsJson would add.
    d.emplace_back("FREE_DIAMOND", Json{{"time", 5}, {"minValue", 2}, {"maxValue", 5}}.dump());
    d.emplace_back("X2_COIN", std::int64_t(10));
    d.emplace_back("SPECIAL_OFFER_RULE", SpecialOfferRuleJson());
    d.emplace_back("SAVE_ME_OPTION", std::int64_t(3));
    d.emplace_back("ONLINE_REWARD", OnlineRewardJson());
    d.emplace_back("FREE_BOOSTER_WATCH_ADS", std::int64_t(1));
    d.emplace_back("ENABLE_FREE_COIN_UPGRADE", true);
    d.emplace_back("ENABLE_FREE_DIAMOND_SHOP", true);
    d.emplace_back("ENABLE_OFFER", true);
    d.emplace_back("ENABLE_REWARD_ONLINE", true);
    d.emplace_back("ONFAIL_ADDGOLD_CONFIG", std::string("1-ON,2-ON,3-ON,4-ON"));
    d.emplace_back("ONFAIL_ADDGOLD_CONFIG_TESTMODE", std::string("1-ON,2-ON,3-ON,4-ON"));
    return d;
}

}  // namespace Panterra::DataHelper
