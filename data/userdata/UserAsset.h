#pragma once
// The player's assets, saved under "UserAsset", with the records nested in it.
#include <cstdint>
#include <vector>

#include "data/gamedata/StringIntSerialize.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"
#include "shop/records/EOffer.h"

struct SpecialOfferTime {
    std::int64_t starterPackTime = 0;  // ticks

    bool operator==(const SpecialOfferTime&) const = default;
    ENGINE_FIELDS(SpecialOfferTime, starterPackTime)
};

struct LifeData {
    int life = 5;
    std::int64_t lifeStartCountDownTime = 0;  // ticks: start of the recovery countdown
    std::int64_t infiniteLivesStartTime = 0;  // ticks
    int infiniteLivesMinutes = 0;

    bool operator==(const LifeData&) const = default;
    ENGINE_FIELDS(LifeData, life, lifeStartCountDownTime, infiniteLivesStartTime, infiniteLivesMinutes)
};

// The player's daily-gift state (the weekly gift table is Daily::DailyGiftData).
struct DailyGiftData {
    std::vector<bool> claimedDay = std::vector<bool>(7, false);
    std::int64_t lastReceiveTime = 0;  // ticks, 0 = never
    int receiveWeekIndex = 0;

    bool operator==(const DailyGiftData&) const = default;
    ENGINE_FIELDS(DailyGiftData, claimedDay, lastReceiveTime, receiveWeekIndex)
};

struct Ads {
    std::int64_t doubleAdsTime = 0;
    std::int64_t freeLifeAdsTime = 0;
    int doubleAdsCount = 0;
    int freeLifeAdsCount = 0;
    int freeGemAdsCount = 0;
    std::int64_t freeGemAdsTime = 0;
    std::int64_t lastInterstitialTime = 0;
    int totalFreeDiamond = 0;
    int freeDiamondCount = 0;
    std::int64_t lastFreeDiamondTime = 0;
    int totalFreeCoin = 0;
    int freeCoinCount = 0;
    std::int64_t lastFreeCoinTime = 0;

    bool operator==(const Ads&) const = default;
    ENGINE_FIELDS(Ads, doubleAdsTime, freeLifeAdsTime, doubleAdsCount, freeLifeAdsCount, freeGemAdsCount,
                  freeGemAdsTime, lastInterstitialTime, totalFreeDiamond, freeDiamondCount, lastFreeDiamondTime,
                  totalFreeCoin, freeCoinCount, lastFreeCoinTime)
};

struct CupCakeFactoryData {
    int level = 0;
    int cupcakes = 0;
    int timeRemain = 0;                 // seconds
    int diamondForDeliveryCupcake = 0;  // gem price of an immediate delivery
    std::int64_t lastTimeUsedCupcakeFactory = 0;
    bool isUnlock = false;

    bool operator==(const CupCakeFactoryData&) const = default;
    ENGINE_FIELDS(CupCakeFactoryData, level, cupcakes, timeRemain, diamondForDeliveryCupcake,
                  lastTimeUsedCupcakeFactory, isUnlock)
};

// Saved as an empty object; kept so that its place in the record stays (the online-reward schedule is
// RewardOnline::RewardOnlineData).
struct RewardOnlineData {
    bool operator==(const RewardOnlineData&) const = default;
    void EngineHasFields() {}
    template <class V>
    void VisitFields(V&) {}
};

struct UserAvatar {
    std::vector<int> unlockAvatar{0, 1, 2};

    bool operator==(const UserAvatar&) const = default;
    ENGINE_FIELDS(UserAvatar, unlockAvatar)
};

// The one record that saves its enum as a number: _currentOffer holds the EOffer value.
struct SpecialOfferData {
    Panterra::Shop::EOffer _currentOffer = Panterra::Shop::EOffer::OFFER_STARTERPACK;
    std::int64_t startTime = 0;
    bool bought = false;

    bool operator==(const SpecialOfferData&) const = default;
};

namespace Engine {
template <>
struct JsonCodec<::SpecialOfferData> {
    static void Read(const Json& j, ::SpecialOfferData& v, ReadContext& c);
    static Json Write(const ::SpecialOfferData& v, WriteContext& c);
};
}  // namespace Engine

struct UserAsset {
    SpecialOfferTime specialOfferTime;
    LifeData lifeData;
    DailyGiftData dailyGift;
    Ads ads;
    CupCakeFactoryData cupcakeData;
    std::int64_t gem = 0;  // the primary currency, shared by every country
    RewardOnlineData rewardOnline;
    std::vector<Panterra::GameData::StringIntSerialize> boosters;  // key: EBooster name, value: count
    UserAvatar userAvatar;
    float coinIncreasePercent = 0;  // VIP coin bonus
    bool isShowRating = false;
    bool isShowRatingLevel10 = false;
    bool isNoAds = false;
    int session = 0;
    SpecialOfferData starterPack;
    SpecialOfferData offerPack;

    bool operator==(const UserAsset&) const = default;
    ENGINE_FIELDS(UserAsset, specialOfferTime, lifeData, dailyGift, ads, cupcakeData, gem, rewardOnline, boosters,
                  userAvatar, coinIncreasePercent, isShowRating, isShowRatingLevel10, isNoAds, session, starterPack,
                  offerPack)
};
