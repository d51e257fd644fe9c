// Every product of every New York truck and every Paris restaurant, at the level that unlocks it and with the truck's
// upgrades at 1 and at their maximum: customers order only those products, the scripted player builds each one in the
// real kitchen by its taps and hands it to a customer whose order holds it, and on Coin levels each customer pays its
// products' food profits plus its tip (combo coins apart).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/gamedata/EMission.h"
#include "level/Customer.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"
#include "tests/app/ScriptedPlayerRig.h"

namespace {

using namespace PlayerKit;

// Products of one truck that the same level unlocks.
struct Unlock {
    GD::ERestaurant restaurant;
    int level;
    std::vector<int> products;
};

// Groups each truck's products by the level that unlocks their last food, read from the real data.
std::vector<Unlock> Unlocks(const std::vector<GD::RestaurantData>& restaurants, const std::string& country) {
    std::vector<Unlock> out;
    for (const Truck& truck : Trucks(country)) {
        const std::string name(Engine::EnumName(truck.restaurant));
        for (const auto& r : restaurants) {
            if (r.type != name) continue;
            std::map<int, std::vector<int>> byLevel;
            for (const auto& p : r.productData) {
                int unlock = r.startLevel;
                std::vector<std::string> foods = p.staticChain;
                foods.insert(foods.end(), p.dynamicChain.begin(), p.dynamicChain.end());
                for (const auto& f : r.foodData)
                    if (std::find(foods.begin(), foods.end(), f.type) != foods.end())
                        unlock = std::max(unlock, f.levelUnlock);
                byLevel[unlock].push_back(p.id);
            }
            for (auto& [level, products] : byLevel) out.push_back({truck.restaurant, level, products});
        }
    }
    return out;
}

// A product's coin payment at the player's upgrade: every food's profit, and the tip.
int ExpectedPay(const GD::RestaurantData& r, const GD::ProductData& product, int upgrade) {
    int pay = 0;
    std::vector<std::string> foods = product.staticChain;
    foods.insert(foods.end(), product.dynamicChain.begin(), product.dynamicChain.end());
    for (const auto& name : foods)
        for (const auto& f : r.foodData)
            if (f.type == name) pay += f.upgrade.at(static_cast<std::size_t>(upgrade - 1)).profit;
    return pay + (foods.size() == 1 ? 1 : 2);
}

// Watches the customers from frame to frame: the product each one was handed, and what it was paid.
struct ServeProbe {
    struct Seen {
        std::vector<int> order;  // product ids ordered
        bool done = false;
    };
    std::map<int, Seen> customers;  // by customer number: the pool hands the same object out again
    std::map<int, int> served;      // product id -> customers served with it
    std::vector<std::string> payFaults;

    void Watch(const GD::RestaurantData& r, int upgrade, bool coinLevel) {
        auto* spawner = LevelRig::Spawner();
        if (!spawner) return;
        for (Customer* c : spawner->ListTotalCustomer.Alive()) {
            if (!c || !c->isOrdered) continue;
            Seen& seen = customers[c->CustomerID];
            if (seen.order.empty() && !seen.done)
                for (const auto& item : c->FoodOrder) seen.order.push_back(item.id);
            if (seen.done || !c->FoodOrder.empty() || c->isReceivingFood || seen.order.empty()) continue;
            seen.done = true;
            int expected = 0;
            for (int id : seen.order) {
                ++served[id];
                for (const auto& p : r.productData)
                    if (p.id == id) expected += ExpectedPay(r, p, upgrade);
            }
            if (coinLevel && c->_totalPay + c->_tips != expected)
                payFaults.push_back("customer " + std::to_string(c->CustomerID) + " paid " +
                                    std::to_string(c->_totalPay) + " + tip " + std::to_string(c->_tips) +
                                    ", expected " + std::to_string(expected));
        }
    }
};

// Plays every unlock level of the country's restaurants, at upgrades 1 and 3 (`count` unlock levels).
void PlayEveryProduct(const std::string& country, std::size_t count) {
    std::vector<Unlock> unlocks;
    {
        TruckRig data(country);
        unlocks = Unlocks(data.kit.menu->restaurantDatas, country);
    }
    if (const char* only = std::getenv("ONLY_LEVEL"))
        std::erase_if(unlocks, [&](const Unlock& u) { return u.level != std::atoi(only); });
    else ASSERT_EQ(unlocks.size(), count) << "the " << country << " restaurants' unlock levels";
    for (const Unlock& u : unlocks)
        for (int upgrade : {1, 3}) {
            SCOPED_TRACE(std::string(Engine::EnumName(u.restaurant)) + " level " + std::to_string(u.level) +
                         " upgrade " + std::to_string(upgrade));
            TruckRig rig(country);
            rig.Upgrade(u.restaurant, u.level, upgrade);
            // Customers one after another, each ordering one of the products under test.
            GD::LevelData& data = rig.LevelData(u.restaurant, u.level);
            for (auto& tier : data.levelMission) {
                tier.mission.resize(2);
                tier.mission[0] = {"Customer", static_cast<int>(u.products.size()) * 3};
                for (auto& attempt : tier.attempt) {
                    attempt.foodOrder.clear();
                    for (int id : u.products) attempt.foodOrder.push_back({id, 1});
                    attempt.dishPerOrder = {{1, 1}};
                }
            }
            const bool coinLevel = data.levelMission[0].mission[1].key == "Coin";
            ASSERT_TRUE(rig.Play(u.restaurant, u.level));
            const GD::RestaurantData& r = rig.Data(u.restaurant);
            ServeProbe probe;
            auto allServed = [&] {
                probe.Watch(r, upgrade, coinLevel);
                return std::all_of(u.products.begin(), u.products.end(), [&](int id) { return probe.served[id] > 0; });
            };
            EXPECT_TRUE(rig.kit.world.RunUntil(allServed, 240)) << "not every product was served";
            for (int id : u.products) EXPECT_GT(probe.served[id], 0) << "product " << id;
            for (const auto& fault : probe.payFaults) ADD_FAILURE() << fault;
            EXPECT_GT(rig.player->taps(), 0);
        }
}

TEST(ScriptedPlayerProducts, EveryProductIsBuiltByTapsAndServedAtItsUnlockLevelAtUpgradeOneAndMaximum) {
    PlayEveryProduct("NewYork", 22);
}

TEST(ScriptedPlayerProducts, EveryParisProductIsBuiltByTapsAndServedAtItsUnlockLevelAtUpgradeOneAndMaximum) {
    PlayEveryProduct("Paris", 20);
}

}  // namespace
