/*
 * Reads small JSON samples into the records of the shop, retention, tutorial and upgrade code, and
 * writes some of them back, to pin field names, defaults and layout. Each test builds its own text
 * and records, so they share no state and can run in any order. Objects go straight through the
 * engine's JSON reader, while the online-reward and weekly-gift lists take the route through
 * `JsonHelper`. A renamed field shows up here either as changed output or as a value that stayed
 * at its default.
 */
#include <gtest/gtest.h>

#include "app/records/UpgradeRecommend.h"
#include "data/gamedata/JsonHelper.h"
#include "data/gamedata/RecommendUpgradeData.h"
#include "engine/base/Json.h"
#include "map/records/ShiftLevelRange.h"
#include "retention/records/DailyGiftData.h"
#include "retention/records/DailyTask.h"
#include "retention/records/FacebookFriendResult.h"
#include "retention/records/FreeReward.h"
#include "retention/records/FreeRewardAds.h"
#include "retention/records/RewardOnlineData.h"
#include "shop/records/CloseShopData.h"
#include "shop/records/EOffer.h"
#include "shop/records/OfferBase.h"
#include "shop/records/OfferDisplayRules.h"
#include "shop/records/OfferRuleSetting.h"
#include "tutorial/records/TutorialStep.h"

using namespace Panterra::GameData;
using namespace Panterra::Shop;
using VeloraModule::Utility::JsonHelper;

// Saved records: the field names and their order are the save format.
TEST(NeighbourSavedRecords, KeepTheirLayout) {
    // A fresh record is written first to show that default values are put out too: the empty
    // string and `false` appear in the text instead of being left out.
    Root::Scripts::ScriptDatas::UserData::TutorialStep step;
    EXPECT_EQ(Engine::ToJsonText(step), R"({"step":"","isDone":false})");
    step.step = "tutorial_upgrade";
    step.isDone = true;
    auto back = Engine::FromJsonText<Root::Scripts::ScriptDatas::UserData::TutorialStep>(Engine::ToJsonText(step));
    EXPECT_EQ(back, step);

    // The reward is built from a name and an amount but is saved as an object with `key` and
    // `value`, so those two names belong to the layout as much as `rewards` does.
    DailyTask task;
    EXPECT_EQ(Engine::ToJsonText(task), R"({"rewards":[]})");
    task.rewards.emplace_back("Diamond", 5);
    EXPECT_EQ(Engine::ToJsonText(task), R"({"rewards":[{"key":"Diamond","value":5}]})");
}

TEST(ShopRecords, OfferContentReadsWithItsDefaults) {
    // This text mixes two ways of giving no value: `skuIndex` and `noAdsInclude` are absent and
    // keep their defaults, while `booster` is an explicit null and must read as an empty list
    // instead of raising an error.
    auto offer = Engine::FromJsonText<OfferBase>(
        R"({"idProduct": "com.panterra.300diamond.20", "basePrice": "$4.99", "price": "$3.99", "salePercent": 20,
            "coinPercent": 0, "valueDiamond": 300, "booster": null})");
    EXPECT_EQ(offer.skuIndex, -1);  // left out: the product id is bought
    EXPECT_FALSE(offer.noAdsInclude);
    EXPECT_TRUE(offer.booster.empty());
    EXPECT_FLOAT_EQ(offer.salePercent, 20);
    // The counterpart sets just the fields the first sample lacked, so a reader that ignored them
    // and kept -1 and `false` would fail here.
    auto bundle = Engine::FromJsonText<OfferBase>(
        R"({"skuIndex": 41, "noAdsInclude": true, "booster": [{"key": "DoubleCoin", "value": 3}]})");
    EXPECT_EQ(bundle.skuIndex, 41);
    EXPECT_TRUE(bundle.noAdsInclude);
    EXPECT_EQ(bundle.booster, (std::vector<StringIntSerialize>{{"DoubleCoin", 3}}));
    // The text must equal the enumerator's name, so renaming an enumerator also changes which
    // strings can be parsed.
    EXPECT_EQ(Engine::EnumParse<EOffer>("OFFER_DIAMOND_650"), EOffer::OFFER_DIAMOND_650);
}

TEST(ShopRecords, PacingRecordKeepsItsDefaultsForMissingFields) {
    // One field is given and the others are checked against the record's own defaults, 3 and
    // "0,1,2". A reader that zeroed absent fields would pass for `duration` and fail for these.
    auto partial = Engine::FromJsonText<CloseShopData>(R"({"duration": 2.5})");
    EXPECT_FLOAT_EQ(partial.duration, 2.5f);
    EXPECT_EQ(partial.timeToOffer, 3);
    EXPECT_EQ(partial.showType, "0,1,2");
    EXPECT_EQ(Engine::FromJsonText<CloseShopData>("{}"), CloseShopData{});
}

TEST(ShopRecords, DisplayRulesAndTheirSwitch) {
    auto rules = Engine::FromJsonText<SpecialOfferRules>(R"({"data": [
        {"ID": 1, "Map": 1, "MapName": "NewYork", "Level": 6, "ProductID": "", "LimitedTime": 8,
         "OfferType": "OFFER_STARTERPACK", "Status": "On"}]})");
    ASSERT_EQ(rules.data.size(), 1u);
    EXPECT_EQ(rules.data[0].Map, 1);
    EXPECT_EQ(rules.data[0].LimitedTime, 8);
    EXPECT_EQ(rules.data[0].OfferType, "OFFER_STARTERPACK");
    // Two spellings count as on, "on" and "On". The match is neither case-blind nor trimmed: "ON"
    // and " on" are both off, as is an empty status.
    const std::pair<const char*, bool> switches[] = {{"on", true},   {"On", true}, {"ON", false},
                                                     {"off", false}, {"", false},  {" on", false}};
    for (auto [status, on] : switches) {
        SpecialOfferRule r;
        r.Status = status;
        EXPECT_EQ(r.IsOn(), on) << "'" << status << "'";
    }
    // Here the start level belongs to the whole setting and the hours to a single offer, so the
    // two numbers are read at different depths.
    auto setting = Engine::FromJsonText<SpecialOfferRuleSetting>(
        R"({"startLevel": 6, "data": [{"specialOfferName": "OFFER_VIP_1MONTH", "hoursDisplay": 8}]})");
    EXPECT_EQ(setting.startLevel, 6);
    EXPECT_EQ(setting.data.at(0).hoursDisplay, 8);
}

TEST(RetentionRecords, RemoteDefaultsReadAsTheirRecords) {
    auto freeDiamond = Engine::FromJsonText<FreeReward>(R"({"minValue":2,"maxValue":5,"time":5})");
    // The record's values come in another order than the text's: 2 is first in the JSON but second
    // in `FreeReward`. Reading goes by name, so this works, but reordering the members would break
    // the literal.
    EXPECT_EQ(freeDiamond, (FreeReward{5, 2, 5}));
    auto freeCoin = Engine::FromJsonText<FreeRewardAds>(R"({"minValue":200,"maxValue":1000,"time":3,"total":2000})");
    EXPECT_EQ(freeCoin, (FreeRewardAds{200, 1000, 3, 2000}));

    // The online-reward schedule that ships as the remote default.
    const char* schedule =
        R"([{"time":3,"reward":{"coin":0,"gem":0,"booster":[{"boosterName":"InfinityLive","boosterValue":15}]}},)"
        R"({"time":8,"reward":{"coin":50,"gem":0,"booster":[]}},)"
        R"({"time":18,"reward":{"coin":0,"gem":0,"booster":[{"boosterName":"InfinityLive","boosterValue":30}]}},)"
        R"({"time":33,"reward":{"coin":100,"gem":0,"booster":[]}},)"
        R"({"time":48,"reward":{"coin":0,"gem":0,"booster":[{"boosterName":"InfinityLive","boosterValue":30}]}},)"
        R"({"time":83,"reward":{"coin":0,"gem":30,"booster":[]}}])";
    // The schedule is a bare array, so it passes through `FixJson` before `FromJson`, which takes
    // the element type and returns the list. Handing over the list type instead would not fit this
    // call.
    auto steps = JsonHelper::FromJson<RewardOnline::RewardOnlineData>(JsonHelper::FixJson(schedule));
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].time, 3);
    EXPECT_EQ(steps[0].reward.booster.at(0).boosterName, "InfinityLive");
    EXPECT_EQ(steps[0].reward.booster.at(0).boosterValue, 15);
    // Index 3 is the entry with time 33, the second one that pays coins; index 5 is the last and
    // the sole one that pays gems.
    EXPECT_EQ(steps[3].reward.coin, 100);
    EXPECT_EQ(steps[5].reward.gem, 30);

    // The nesting has one level more than the schedule: each outer element is a week with a `day`
    // list, and each day has its own coins, gems and boosters.
    auto weeks = JsonHelper::FromJson<Daily::WeeklyGift>(JsonHelper::FixJson(
        R"([{"day": [{"coin": 100, "gem": 0, "booster": []}, {"coin": 0, "gem": 5,
            "booster": [{"boosterName": "Helper", "boosterValue": 1}, {"boosterName": "InfinityLive", "boosterValue": 30}]}]}])"));
    ASSERT_EQ(weeks.size(), 1u);
    EXPECT_EQ(weeks[0].day.at(0).coin, 100);
    EXPECT_EQ(weeks[0].day.at(1).booster.size(), 2u);
}

TEST(RetentionRecords, FriendEntriesStartWithoutExchangeFlags) {
    // The three arguments fill the id, first name and url. Neither exchange flag is passed, so
    // both must come from the record's defaults.
    FacebookFriendResult chef("0", "Chef", "");
    EXPECT_EQ(chef.id, "0");
    EXPECT_EQ(chef.firstName, "Chef");
    EXPECT_FALSE(chef.IsAsk);
    EXPECT_FALSE(chef.IsCanGet);
    EXPECT_TRUE(chef.score.listHighScore.empty());
    // The written text has no entry for `IsAsk` or `IsCanGet`. Both flags therefore exist in
    // memory alone and are lost when an entry is saved and read again.
    EXPECT_EQ(Engine::ToJsonText(FacebookFriendResult{}),
              R"({"id":"","firstName":"","url":"","score":{"listHighScore":[]}})");
}

TEST(UpgradeRecords, RecommendationTableReadsByFieldName) {
    // The keys must match the member names letter by letter, including `recommenPriority` as
    // spelled here, because an absent key silently leaves the default. `Version` is text, so it is
    // quoted even though it looks like a number.
    auto table = Engine::FromJsonText<RecommendUpgradeData>(R"({"UpgradeRecommend": [
        {"ID": 2, "type": "machine", "upgrade_level": 1, "recommenPriority": 4, "UpgradePrice": 250}], "Version": "3"})");
    ASSERT_EQ(table.UpgradeRecommend.size(), 1u);
    EXPECT_EQ(table.UpgradeRecommend[0], (UpgradeRecommend{2, "machine", 1, 4, 250}));
    EXPECT_EQ(table.Version, "3");
    EXPECT_EQ(Engine::FromJsonText<ShiftLevelRange>(R"({"minLevel": 4, "maxLevel": 9})"), (ShiftLevelRange{4, 9}));
}
