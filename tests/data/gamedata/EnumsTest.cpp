/*
 * Guards the enum tables that data files refer to by name or by number. One template checks that
 * names and values are unique and that each name parses back to its member, a list pins chosen
 * numbers, and a second template checks how food and machine numbers are composed. The last test
 * fixes how strictly names are matched.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/gamedata/EBooster.h"
#include "data/gamedata/ECountry.h"
#include "data/gamedata/ECurrency.h"
#include "data/gamedata/EFood.h"
#include "data/gamedata/EMachine.h"
#include "data/gamedata/EMission.h"
#include "data/gamedata/ERestaurant.h"
#include "data/gamedata/EReward.h"
#include "data/gamedata/EState.h"
#include "data/gamedata/EStateLevel.h"
#include "engine/base/TypeName.h"
#include "shop/records/EOffer.h"

using namespace Panterra::GameData;
using Panterra::Shop::EOffer;

namespace {

// Every member reads back from its name, names and values are unique, and the table has `count` rows.
template <class E>
void ExpectTableRoundTrips(std::size_t count) {
    // Eleven enums share this template, so the trace adds the enum's type name to each failure
    // reported below.
    SCOPED_TRACE(Engine::TypeName<E>());
    // The count is given by hand, so adding or removing a member fails here until the caller's
    // number is changed too.
    EXPECT_EQ(Engine::EnumCount<E>(), count);
    std::set<std::string> names;
    std::set<int> values;
    for (E v : Engine::EnumValues<E>()) {
        std::string name = Engine::EnumName(v);
        // The second part of insert's result is false when the entry was already in the set, which
        // reveals a duplicate.
        EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
        EXPECT_TRUE(values.insert(Engine::ToUnderlying(v)).second) << "duplicate value " << Engine::ToUnderlying(v);
        auto back = Engine::EnumParse<E>(name);
        // An ASSERT is needed because the next line dereferences the optional. It leaves only this
        // helper, so the tables checked after it still run.
        ASSERT_TRUE(back.has_value()) << name;
        EXPECT_EQ(*back, v) << name;
    }
}

}  // namespace

TEST(GameDataEnums, EveryTableRoundTripsWithItsMemberCount) {
    ExpectTableRoundTrips<ECountry>(7);
    ExpectTableRoundTrips<ERestaurant>(13);
    ExpectTableRoundTrips<EBooster>(11);
    ExpectTableRoundTrips<EMission>(9);
    ExpectTableRoundTrips<EStateLevel>(6);
    ExpectTableRoundTrips<EState>(4);
    ExpectTableRoundTrips<EReward>(4);
    ExpectTableRoundTrips<ECurrency>(2);
    ExpectTableRoundTrips<EFood>(126);
    ExpectTableRoundTrips<EMachine>(84);
    ExpectTableRoundTrips<EOffer>(16);
}

TEST(GameDataEnums, ValuesThatCodeAndDataDependOn) {
    struct Case {
        std::string name;
        int expected;
        int actual;
    };
    // Renumbering a whole enum would still pass the round trip above, so chosen values are written
    // out here. They do not follow one pattern: EMachine None is 0 while EFood None is 90, and
    // EOffer starts its none value at -1.
    const Case cases[] = {
        {"ECountry NewYork", 1, Engine::ToUnderlying(ECountry::NewYork)},
        {"ECountry Australia", 7, Engine::ToUnderlying(ECountry::Australia)},
        {"ERestaurant Ristorante", 13, Engine::ToUnderlying(ERestaurant::Ristorante)},
        {"EBooster AvoidBurn", 1, Engine::ToUnderlying(EBooster::AvoidBurn)},
        {"EBooster InfinityLive", 11, Engine::ToUnderlying(EBooster::InfinityLive)},
        {"EMission Coin", 0, Engine::ToUnderlying(EMission::Coin)},
        {"EMission Bonus", 8, Engine::ToUnderlying(EMission::Bonus)},
        {"EStateLevel Easy", 3, Engine::ToUnderlying(EStateLevel::Easy)},
        {"EStateLevel Hard", 5, Engine::ToUnderlying(EStateLevel::Hard)},
        {"EState Clear", 4, Engine::ToUnderlying(EState::Clear)},
        {"EReward Ticket", 3, Engine::ToUnderlying(EReward::Ticket)},
        {"ECurrency Primary", 0, Engine::ToUnderlying(ECurrency::Primary)},
        {"EFood None", 90, Engine::ToUnderlying(EFood::None)},
        {"EFood Coca", 9, Engine::ToUnderlying(EFood::Coca)},
        {"EFood Beans", 59, Engine::ToUnderlying(EFood::Beans)},
        {"EFood GeenOnion", 3107, Engine::ToUnderlying(EFood::GeenOnion)},
        {"EFood Jelly", 3212, Engine::ToUnderlying(EFood::Jelly)},
        {"EFood PickledDaikon", 3313, Engine::ToUnderlying(EFood::PickledDaikon)},
        {"EFood RavioliCheese", 4309, Engine::ToUnderlying(EFood::RavioliCheese)},
        {"EMachine None", 0, Engine::ToUnderlying(EMachine::None)},
        {"EMachine Coca", 5, Engine::ToUnderlying(EMachine::Coca)},
        {"EMachine CheesePlate", 43, Engine::ToUnderlying(EMachine::CheesePlate)},
        {"EMachine SushiRice", 3101, Engine::ToUnderlying(EMachine::SushiRice)},
        {"EMachine RavioliMaker", 4308, Engine::ToUnderlying(EMachine::RavioliMaker)},
        {"EOffer OFFER_NONE", -1, Engine::ToUnderlying(EOffer::OFFER_NONE)},
        {"EOffer OFFER_STARTERPACK_NEW", 14, Engine::ToUnderlying(EOffer::OFFER_STARTERPACK_NEW)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// Small values for the first seven restaurants; blocks of Japan (3) and Italy (4) otherwise.
template <class E>
void ExpectBlockCoding(int smallMax, int noneValue) {
    SCOPED_TRACE(Engine::TypeName<E>());
    for (E e : Engine::EnumValues<E>()) {
        int v = Engine::ToUnderlying(e);
        // The none value is passed separately because it can lie outside the small range: 0 for
        // machines is below 1, and 90 for foods is above 59.
        if (v == noneValue || (v >= 1 && v <= smallMax)) continue;
        // Splits a number into its parts: 4309 gives country 4, place 4309 / 100 = 43 and 43 % 10
        // = 3, and item 9. A number in the gap, such as 60, gives country 0 and fails the next
        // check.
        int country = v / 1000, place = v / 100 % 10, item = v % 100;
        EXPECT_TRUE(country == Engine::ToUnderlying(ECountry::Japan) ||
                    country == Engine::ToUnderlying(ECountry::Italy))
            << Engine::EnumName(e) << " " << v;
        EXPECT_GE(place, 1) << Engine::EnumName(e);
        EXPECT_LE(place, 3) << Engine::EnumName(e);
        // Items count from 1 within a block, so 3100 would be refused while 3101 is valid.
        EXPECT_GE(item, 1) << Engine::EnumName(e);
    }
}

TEST(GameDataEnums, FoodAndMachineValuesFollowTheRestaurantBlocks) {
    // The limits are the highest small values in use, Beans at 59 and CheesePlate at 43. A new
    // small value above them fails until the limit is raised.
    ExpectBlockCoding<EFood>(59, 90);
    ExpectBlockCoding<EMachine>(43, 0);
}

TEST(GameDataEnums, NamesAreMatchedExactly) {
    // Data has to use the member's exact spelling, since a near match yields nothing and is not
    // corrected.
    EXPECT_EQ(Engine::EnumParse<EFood>("GeenOnion"), EFood::GeenOnion);
    EXPECT_FALSE(Engine::EnumParse<EFood>("GreenOnion").has_value());
    EXPECT_FALSE(Engine::EnumParse<EFood>("donut").has_value());
    // Numeric text is not taken as a value, even though 9 is the number of EFood Coca.
    EXPECT_FALSE(Engine::EnumParse<EFood>("9").has_value());
    EXPECT_FALSE(Engine::EnumParse<EMachine>("Donut").has_value());
    EXPECT_EQ(Engine::EnumParse<EMachine>("Coca"), EMachine::Coca);
    // Both enums have a Coca, with the values 9 and 5, so a name identifies a member only together
    // with its enum type.
    EXPECT_EQ(Engine::EnumName(EFood::Coca), Engine::EnumName(EMachine::Coca));
    EXPECT_EQ(Engine::EnumName(EMission::Time), "Time");
}
