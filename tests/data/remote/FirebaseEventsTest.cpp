/*
 * Calls the analytics facade and compares the events that reach the backend's recent list, name
 * and parameters included, with the exact text expected. Each event is flattened to one string by
 * the helpers below, and reading the list also empties it, so every check sees what was logged
 * since the previous one. The fixture supplies the user data from which the facade takes the map,
 * level and tier it adds to some events. A second test covers a development build, where part of
 * the events is held back but stored preferences still change.
 */
#include <gtest/gtest.h>

#include "data/remote/FirebaseEvents.h"
#include "data/remote/GameSetting.h"
#include "engine/base/Json.h"
#include "platform/attribution/Attribution.h"
#include "platform/backend/Analytics.h"
#include "tests/data/userdata/FacadeWorld.h"

using FacadeTesting::UDB;
using Panterra::GameData::FirebaseEvents;
using Platform::Backend::Analytics;
using Platform::Backend::AnalyticsEvent;
using Platform::Backend::ParameterValue;

namespace {
// Strings get quotes so that the text '5' and the number 5 look different, which makes a parameter
// sent with the wrong type fail. Floating values go through `std::to_string` and carry six
// decimals: 61.5f becomes 61.500000.
std::string Show(const ParameterValue& v) {
    return std::visit(
        [](auto& x) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>) return "'" + x + "'";
            else return std::to_string(x);
        },
        v);
}
// "name(p=v, ...)" of every recorded event since the last clear.
std::vector<std::string> Recorded() {
    // Reading and clearing belong together here: without the clear, the second case would see the
    // first case's event again. Parameters are joined in the order they were sent, so that order
    // is checked as well.
    std::vector<std::string> out;
    for (auto& e : Analytics::RecentEvents()) {
        std::string s = e.name + "(";
        for (std::size_t i = 0; i < e.parameters.size(); ++i)
            s += (i ? ", " : "") + e.parameters[i].name + "=" + Show(e.parameters[i].value);
        out.push_back(s + ")");
    }
    Analytics::ClearRecent();
    return out;
}

struct FirebaseEventsTest : FacadeTesting::FacadeWorld {};
}  // namespace

TEST_F(FirebaseEventsTest, VocabularyOfTheFacade) {
    // Progress is taken from the user data before the cases run, since the purchase and
    // rewarded-view events add these three values on their own without getting them as arguments.
    std::string map = UDB::UserAssetCurrentCountry();
    int level = UDB::GetMaxMapLevel();
    int tier = UDB::GetLevelTier(map, level);
    std::string progress =
        "map='" + map + "', current_level=" + std::to_string(level) + ", current_tier=" + std::to_string(tier);
    // The result is dropped on purpose. The call empties the list, so nothing logged before this
    // point is counted towards the first case.
    Recorded();
    struct Case {
        std::function<void()> call;
        std::string expect;
    };
    // The order of the cases matters, because they share one world: the first purchase reports
    // `first_iap=0` and marks the preference, so the second reports 1. For ratings, 4 and 5 share
    // a text, 3 has another, and 0 and below mean later. A first win is logged for the exact map
    // name "NewYork", with the level in the event name; "newyork" and "Paris" log nothing, which
    // the empty text stands for.
    const Case cases[] = {
        {[] { FirebaseEvents::LogRating(5); }, "rating(rating_star='rating >= 4*')"},
        {[] { FirebaseEvents::LogRating(4); }, "rating(rating_star='rating >= 4*')"},
        {[] { FirebaseEvents::LogRating(3); }, "rating(rating_star='rating <= 4*')"},
        {[] { FirebaseEvents::LogRating(0); }, "rating(rating_star='later')"},
        {[] { FirebaseEvents::LogRating(-1); }, "rating(rating_star='later')"},
        {[] { FirebaseEvents::LogOfferView("end_level_3"); }, "offer_view(source='end_level_3')"},
        {[] { FirebaseEvents::LogViewDailyGift(true); }, "view_daily_gift(tab='vip')"},
        {[] { FirebaseEvents::LogViewDailyGift(false); }, "view_daily_gift()"},
        {[] { FirebaseEvents::SpendDiamond(35, "lose"); }, "panterra_gem_spend(diamond=35, where='lose')"},
        {[] { FirebaseEvents::SpendCoin(100, "upgrade_item"); }, "panterra_coin_spend(coin=100, where='upgrade_item')"},
        {[] { FirebaseEvents::EarnCoin(200, "login_facebook"); },
         "panterra_coin_earn(coin=200, where='login_facebook')"},
        {[] { FirebaseEvents::EarnDiamond(25, "daily_gift"); }, "panterra_gem_earn(diamond=25, where='daily_gift')"},
        {[] { FirebaseEvents::LogRWView(0, 1); }, "panterra_rw_view(" + progress + ")"},
        {[] { FirebaseEvents::LogLevelDuration("Paris", 4, 2, 61.5f); },
         "panterra_play_time(map='Paris', current_level=4, current_tier=2, duration=61.500000)"},
        {[] { FirebaseEvents::LogIAP("com.panterra.300diamond.20", 3.99f); },
         "panterra_iap(" + progress + ", sku='com.panterra.300diamond.20', panterra_revenue=" +
             std::to_string(static_cast<double>(3.99f)) + ", first_iap=0)"},
        {[] { FirebaseEvents::LogIAP("x", 1.0f); },
         "panterra_iap(" + progress + ", sku='x', panterra_revenue=1.000000, first_iap=1)"},
        {[] { FirebaseEvents::LogFirstWin("NewYork", 5, 1, 1); }, "level_5_win()"},
        {[] { FirebaseEvents::LogFirstWin("newyork", 2, 1, 1); }, ""},
        {[] { FirebaseEvents::LogFirstWin("Paris", 1, 1, 1); }, ""},
    };
    for (auto& c : cases) {
        c.call();
        auto got = Recorded();
        if (c.expect.empty()) EXPECT_TRUE(got.empty()) << (got.empty() ? "" : got[0]);
        else EXPECT_EQ(got, std::vector<std::string>{c.expect});
    }
    // This list was not cleared between cases, so its size of 1 covers the whole run: the
    // purchases and earnings above did not reach the attribution service.
    auto af = Platform::Attribution::RecentEvents();
    ASSERT_EQ(af.size(), 1u);  // the first win also goes to the second attribution service
    EXPECT_EQ(af[0]["event"], "level_5_win");
    // The level goes in as a number and is stored as text, hence the quoted 12.
    FirebaseEvents::UpdateUserProperties("Paris", 12);
    EXPECT_EQ(Analytics::UserProperties()["max_level"], "12");
}

TEST_F(FirebaseEventsTest, DevelopmentBuildDropsTheFacadesEventsOnly) {
    auto* settings = Engine::GameObject::Create("Settings")->AddComponent<GameSetting>();
    // The facade has to find this setting at the time of the call, so it is in place before the
    // first event. Both calls below would otherwise each leave an event in the list.
    settings->IsDevelopBuild = true;
    Recorded();
    FirebaseEvents::EarnCoin(5, "combo");
    FirebaseEvents::LogIAP("sku", 1.0f);
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("first_iap", 0), 1);  // the preference moves on regardless
    // A first win passes even in a development build, so the flag must not be taken as a switch
    // that silences the whole backend.
    FirebaseEvents::LogFirstWin("NewYork", 1, 1, 1);
    EXPECT_EQ(Recorded(), std::vector<std::string>{"level_1_win()"});
}
