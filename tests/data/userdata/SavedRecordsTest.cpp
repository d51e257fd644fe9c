/*
 * Checks that player records turn into exact JSON text and read back with the same values, then
 * exercises the look-ups and the overwrite on a progress record. RecordJson is the writing side
 * and Engine::FromJsonText the reading side. The comparisons with literal text pin field names,
 * order and spacing, so renaming or reordering a stored field fails here. The tests share no state
 * and need no running world.
 */
#include <gtest/gtest.h>

#include "data/userdata/HashObject.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/RecordJson.h"
#include "data/userdata/UserAskLifeData.h"
#include "engine/base/Json.h"

using namespace Panterra::UserData;
using Panterra::Shop::EOffer;

namespace {

// The enum travels as its number: 1 is written for the one-month offer and 10 reads back as the
// three-month one. A key that is absent leaves its field at the default, so startTime reads as 0,
// while a boolean in place of the number throws.
TEST(SavedRecords, OfferKeepsItsNumberAndStatesTheirNames) {
    SpecialOfferData offer;
    offer._currentOffer = EOffer::OFFER_VIP_1MONTH;
    offer.startTime = 5;
    EXPECT_EQ(RecordJson(offer), R"({"_currentOffer":1,"startTime":5,"bought":false})");
    auto back = Engine::FromJsonText<SpecialOfferData>(R"({"_currentOffer":10,"bought":true})");
    EXPECT_EQ(back._currentOffer, EOffer::OFFER_VIP_3MONTH);
    EXPECT_TRUE(back.bought);
    EXPECT_EQ(back.startTime, 0);
    EXPECT_EQ(Engine::FromJsonText<SpecialOfferData>(R"({"_currentOffer":-1})")._currentOffer, EOffer::OFFER_NONE);
    EXPECT_THROW(Engine::FromJsonText<SpecialOfferData>(R"({"_currentOffer":true})"), Engine::FieldError);

    Restaurant r("Cafe");
    r.id = 6;
    r.state = "Current";
    EXPECT_EQ(RecordJson(r), R"({"id":6,"name":"Cafe","state":"Current","bonusLevel":{"id":0,"star":0,"loseStreak":0,)"
                             R"("state":"","coin":0,"isShift":false},"levels":[]})");
}

TEST(SavedRecords, SmallRecordsWriteTheirFieldsInOrder) {
    EXPECT_EQ(RecordJson(HashObject{"vx_1", "d~vx_1~5~false"}), R"({"localId":"vx_1","hash":"d~vx_1~5~false"})");
    EXPECT_EQ(RecordJson(UserAskLifeData{"123", 99, true}), R"({"fbId":"123","timeRequestTicks":99,"receive":true})");
    EXPECT_EQ(RecordJson(UserRewardUnlockLevel{4, true}), R"({"id":4,"isClaimed":true})");
    EXPECT_EQ(RecordJson(RewardOnlineData{}), "{}");
    EXPECT_EQ(RecordJson(UserTask{}), R"({"dailyTasks":[],"currentTask":0,"taskStartTime":0})");
}

TEST(SavedRecords, NumbersReadTolerantlyAndFloatsRoundTrip) {
    // Older writers put whole floats where integers are declared and integers where floats are.
    auto c = Engine::FromJsonText<Country>(R"({"id":1.0,"coins":1e3,"scrollPositionX":3})");
    EXPECT_EQ(c.id, 1);
    EXPECT_EQ(c.coins, 1000);
    EXPECT_FLOAT_EQ(c.scrollPositionX, 3.0f);
    // The comparison is exact, so a writer that printed too few digits would return a neighbouring
    // float and fail.
    for (float f : {0.1f, -12.75f, 1.0e-7f, 123456.789f}) {
        UserAsset a;
        a.coinIncreasePercent = f;
        EXPECT_EQ(Engine::FromJsonText<UserAsset>(RecordJson(a)).coinIncreasePercent, f);
    }
    // Ticks beyond the double's exact range stay exact.
    LifeData life;
    // A double is exact for integers only up to 2^53, about 9.0e15. Near 6.4e17 neighbouring
    // doubles lie 128 apart, so a detour through one would lose the final 1.
    life.infiniteLivesStartTime = 639080424000000001;
    EXPECT_EQ(Engine::FromJsonText<LifeData>(RecordJson(life)).infiniteLivesStartTime, 639080424000000001);
}

TEST(SavedRecords, ProgressLookUpsAndOverwrite) {
    UserGameProgress p;
    Country ny;
    ny.countryName = "NewYork";
    // The repeated names matter: look-ups must return the first match, id 1, while the overwrite
    // must replace both entries 0 and 2.
    ny.restaurants = {Restaurant("DonutTruck"), Restaurant("Cafe"), Restaurant("DonutTruck")};
    ny.restaurants[0].id = 1;
    ny.restaurants[2].id = 2;
    Country ny2;
    ny2.countryName = "NewYork";
    ny2.id = 99;
    p.AddNewCountry(ny);
    p.AddNewCountry(ny2);

    EXPECT_EQ(p.GetCountryByName("NewYork"), &p.countries[0]);
    EXPECT_EQ(p.GetCountryByName("newyork"), nullptr);
    EXPECT_EQ(p.GetRestaurantByName("NewYork", "DonutTruck")->id, 1);
    EXPECT_EQ(p.GetRestaurantByName("Paris", "DonutTruck"), nullptr);
    EXPECT_EQ(p.GetRestaurantByName("NewYork", "Sushi"), nullptr);

    Restaurant replacement("DonutTruck");
    replacement.id = 7;
    replacement.state = "Pass";
    p.OverWriteRestaurantByName(replacement, "NewYork", "DonutTruck");
    EXPECT_EQ(p.countries[0].restaurants[0], replacement);
    EXPECT_EQ(p.countries[0].restaurants[2], replacement);
    EXPECT_EQ(p.countries[0].restaurants[1].name, "Cafe");
    // Overwriting with one of the entries themselves is safe.
    p.countries[0].restaurants[1].name = "DonutTruck";
    p.countries[0].restaurants[1].id = 3;
    // The argument is both source and target here. All three entries must end with id 3, which
    // fails if the source changes while it is still being copied from.
    p.OverWriteRestaurantByName(p.countries[0].restaurants[1], "NewYork", "DonutTruck");
    for (auto& r : p.countries[0].restaurants) EXPECT_EQ(r.id, 3);
    p.OverWriteRestaurantByName(replacement, "Paris", "DonutTruck");  // no such country: nothing
}

}  // namespace
