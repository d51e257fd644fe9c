/*
 * Turns a short sheet of truck parameters into a country's full game data as indented JSON.
 * WriteCountryRows takes the restaurants in sheet order: ReadTruck parses one through Reader and
 * builds its upgrade tables, WriteLevel derives a level's goals, rewards and attempts from its
 * offset in the truck and the truck's rank, and WriteBonusLevel comes last because it looks at the
 * finished levels. The growing record and the sheet-only parameters travel together in Truck, of
 * which just `data` reaches the output. Nothing is kept between calls.
 */
#include "data/gamedata/LevelRowWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <type_traits>

#include <fmt/format.h>

#include "data/gamedata/CountryData.h"
#include "engine/base/Json.h"

namespace Panterra::GameData {
namespace {

using Engine::FieldError;
using Engine::Json;

// A food or machine as the sheet states it. `kind` and `sisterOf` stay empty when the sheet leaves
// them out; ReadTruck uses `kind` for machines alone.
struct Item {
    int id = 0;
    std::string name, type, kind, sisterOf;
    int levelUnlock = 0;
    // The item's own values per upgrade step, where the sheet sets them instead of its kind's.
    std::optional<std::array<int, 3>> slot;
    std::optional<std::array<float, 3>> timeCook, timeBurn;
};

struct Truck {
    RestaurantData data;
    int rank = 1;  // place in the country, from 1
    double priceScale = 1, profitScale = 1;
    std::string tier1Cycle, tier2Cycle, subGoalCycle;
    int subGoalFrom = 0;
    std::map<int, std::string> plan;
    std::vector<Item> foods, machines;
};

// Checked reads from the sheet. `where` is just the place named in the message, and Fail puts the
// asset name in front of it.
class Reader {
public:
    explicit Reader(std::string asset) : asset_(std::move(asset)) {}
    // The reference points into `j`, so the parsed document must outlive it.
    const Json& At(const Json& j, const char* key, const std::string& where) const {
        if (!j.is_object() || !j.contains(key)) Fail(fmt::format("{}: '{}' is missing", where, key));
        return j.at(key);
    }
    int Int(const Json& j, const char* key, const std::string& where) const {
        const Json& v = At(j, key, where);
        if (!v.is_number_integer()) Fail(fmt::format("{}: '{}' is no whole number", where, key));
        return v.get<int>();
    }
    double Number(const Json& j, const char* key, const std::string& where) const {
        const Json& v = At(j, key, where);
        if (!v.is_number()) Fail(fmt::format("{}: '{}' is no number", where, key));
        return v.get<double>();
    }
    std::string Text(const Json& j, const char* key, const std::string& where) const {
        const Json& v = At(j, key, where);
        if (!v.is_string()) Fail(fmt::format("{}: '{}' is no text", where, key));
        return v.get<std::string>();
    }
    std::vector<std::string> Texts(const Json& j, const char* key, const std::string& where) const {
        std::vector<std::string> out;
        // An absent list counts as empty, unlike the keys read through At. A dish may thus leave
        // out its toppings.
        if (!j.contains(key)) return out;
        for (const auto& v : j.at(key)) {
            if (!v.is_string()) Fail(fmt::format("{}: '{}' holds something that is no text", where, key));
            out.push_back(v.get<std::string>());
        }
        return out;
    }
    // A value per upgrade step: one number for all three, or a list of three.
    template <class T>
    std::array<T, 3> Steps(const Json& j, const char* key, const std::string& where) const {
        const Json& v = At(j, key, where);
        // For an int table a value such as 2.5 is refused here, where get<int>() would cut it to
        // 2.
        auto one = [&](const Json& x) {
            if (!x.is_number() || (std::is_integral_v<T> && !x.is_number_integer()))
                Fail(fmt::format("{}: '{}' holds {}", where, key, x.dump()));
            return x.get<T>();
        };
        if (v.is_number()) return {one(v), one(v), one(v)};
        if (!v.is_array() || v.size() != 3) Fail(fmt::format("{}: '{}' is neither a number nor three", where, key));
        return {one(v[0]), one(v[1]), one(v[2])};
    }
    [[noreturn]] void Fail(const std::string& what) const { throw FieldError(asset_ + ": " + what); }

private:
    std::string asset_;
};

// Nearest multiple of 5: 113 / 5 = 22.6 rounds to 23 and gives 115. Values under 2.5 give 0.
int Round5(double v) { return static_cast<int>(std::lround(v / 5.0)) * 5; }
// Nearest multiple of 10 but at least 10, so a small coin target can't round down to nothing: 44
// gives 40, and 3 gives 10.
int Round10(double v) { return std::max(10, static_cast<int>(std::lround(v / 10.0)) * 10); }

// The foods a dish needs: its fixed part and its toppings.
std::vector<std::string> FoodsOf(const ProductData& p) {
    std::vector<std::string> out = p.staticChain;
    out.insert(out.end(), p.dynamicChain.begin(), p.dynamicChain.end());
    return out;
}

// The level from which every food of the dish is in play.
int ProductUnlock(const Truck& t, const ProductData& p, const Reader& r) {
    // The latest unlock among the foods decides: foods unlocked at 1 and 4 put the dish in play
    // from 4. This lookup is also where a dish's food names are checked against the truck, so it
    // has to run before code that takes them as known.
    int level = 0;
    for (const auto& f : FoodsOf(p)) {
        auto it = std::find_if(t.foods.begin(), t.foods.end(), [&](const Item& i) { return i.type == f; });
        if (it == t.foods.end())
            r.Fail(fmt::format("{}: dish {} names {}, which the truck has not", t.data.type, p.id, f));
        level = std::max(level, it->levelUnlock);
    }
    return level;
}

// Profit at the first upgrade step, so targets are worked out for a player who has upgraded
// nothing. An unknown type would add 0 silently, but FoodOrderAt has by then failed on it through
// ProductUnlock.
int FoodProfit(const Truck& t, const std::string& type) {
    for (const auto& f : t.data.foodData)
        if (f.type == type && !f.upgrade.empty()) return f.upgrade[0].profit;
    return 0;
}

// The order inside matters: items are read first, one record is built per item at the same index,
// sisters then copy finished tables, and dishes come last. The levels are left empty for the
// caller to fill.
Truck ReadTruck(const Json& j, int rank, const Reader& r) {
    Truck t;
    t.rank = rank;
    const std::string where = fmt::format("restaurant {}", rank);
    auto& d = t.data;
    d.id = r.Int(j, "id", where);
    d.name = r.Text(j, "name", where);
    d.type = r.Text(j, "type", where);
    d.startLevel = r.Int(j, "startLevel", where);
    d.endLevel = r.Int(j, "endLevel", where);
    // Equal bounds are fine and make a truck of one level.
    if (d.endLevel < d.startLevel) r.Fail(where + ": endLevel is below startLevel");
    d.ticketRequire = r.Int(j, "ticketRequire", where);
    d.coinPerLike = r.Int(j, "coinPerLike", where);
    d.coinPerDish = r.Int(j, "coinPerDish", where);
    t.priceScale = r.Number(j, "priceScale", where);
    t.profitScale = r.Number(j, "profitScale", where);
    for (const auto& e : r.At(j, "rewardRestaurant", where))
        d.rewardRestaurant.emplace_back(e.at(0).get<std::string>(), e.at(1).get<int>());
    for (const auto& e : r.At(j, "shiftLevelRange", where)) {
        ShiftLevelRange range;
        range.minLevel = e.at(0).get<int>();
        range.maxLevel = e.at(1).get<int>();
        d.shiftLevelRange.push_back(range);
    }
    t.tier1Cycle = r.Text(j, "tier1Cycle", where);
    t.tier2Cycle = r.Text(j, "tier2Cycle", where);
    t.subGoalCycle = r.Text(j, "subGoalCycle", where);
    t.subGoalFrom = r.Int(j, "subGoalFrom", where);
    // TokenOf takes the offset modulo each cycle's length, so an empty cycle would divide by zero.
    if (t.tier1Cycle.empty() || t.tier2Cycle.empty() || t.subGoalCycle.empty()) r.Fail(where + ": an empty cycle");
    // JSON object keys are text, so the level numbers have to be parsed.
    for (const auto& [level, token] : r.At(j, "plan", where).items())
        t.plan[std::stoi(level)] = token.get<std::string>();

    auto readItems = [&](const char* key, std::vector<Item>& out) {
        for (const auto& e : r.At(j, key, where)) {
            Item i;
            i.id = r.Int(e, "id", where);
            i.name = r.Text(e, "name", where);
            i.type = r.Text(e, "type", where);
            i.levelUnlock = r.Int(e, "levelUnlock", where);
            if (e.contains("kind")) i.kind = r.Text(e, "kind", where);
            if (e.contains("sisterOf")) i.sisterOf = r.Text(e, "sisterOf", where);
            // Names the item as well, so that a bad step list can be found among many.
            const std::string what = fmt::format("{} {}", where, i.type);
            if (e.contains("slot")) i.slot = r.Steps<int>(e, "slot", what);
            if (e.contains("timeCook")) i.timeCook = r.Steps<float>(e, "timeCook", what);
            if (e.contains("timeBurn")) i.timeBurn = r.Steps<float>(e, "timeBurn", what);
            out.push_back(i);
        }
    };
    readItems("foods", t.foods);
    readItems("machines", t.machines);

    // Upgrade tables: level 1 is free, levels 2 and 3 cost more the later the truck.
    for (std::size_t k = 0; k < t.foods.size(); ++k) {
        const auto& i = t.foods[k];
        FoodData f;
        f.id = i.id;
        f.name = i.name;
        f.type = i.type;
        f.levelUnlock = i.levelUnlock;
        // With priceScale 1.25 the steps cost 0, 125 and 375.
        const int prices[3] = {0, Round5(100 * t.priceScale), Round5(300 * t.priceScale)};
        // Scaled and rounded below, halves going up: profitScale 1.5 turns 4, 6, 9 into 6, 9, 14.
        const int profits[3] = {4, 6, 9};
        // An item unlocked at level 4 has its steps recommended at 4, 6 and 12.
        const int recommend[3] = {i.levelUnlock, i.levelUnlock + 2, i.levelUnlock + 8};
        // `k + 1` is the item's place in the sheet from 1, so reordering the sheet changes it.
        for (int s = 0; s < 3; ++s)
            f.upgrade.push_back({prices[s], static_cast<int>(std::lround(profits[s] * t.profitScale)),
                                 static_cast<int>(k) + 1, recommend[s]});
        d.foodData.push_back(f);
    }
    for (std::size_t k = 0; k < t.machines.size(); ++k) {
        const auto& i = t.machines[k];
        MachineData m;
        m.id = i.id;
        m.name = i.name;
        m.type = i.type;
        m.levelUnlock = i.levelUnlock;
        const int prices[3] = {0, Round5(150 * t.priceScale), Round5(450 * t.priceScale)};
        const int recommend[3] = {i.levelUnlock, i.levelUnlock + 2, i.levelUnlock + 8};
        // What a plate keeps: more slots per step and no times. The kinds below replace only what
        // differs.
        std::array<int, 3> slots{2, 3, 4};
        std::array<float, 3> cook{0, 0, 0}, burn{0, 0, 0};
        if (i.kind == "fryer") {
            cook = {6, 5, 4};
            burn = {6, 7, 8};
        } else if (i.kind == "drink") {
            slots = {1, 2, 3};
            cook = {8, 6, 5};
        } else if (i.kind == "oven") {
            cook = {7, 6, 5};
            burn = {7, 8, 9};
        } else if (i.kind == "cooler") {
            cook = {5, 4, 3};  // cooled food keeps: no burn time
        } else if (i.kind == "batch") {
            // The sheet's own values are applied after the kind's, so here they can still replace
            // either row.
            slots = {1, 2, 3};
            cook = {6, 5, 4};  // a click station's cook, or a self-refilling one's clock
        } else if (i.kind != "plate" && !(i.kind.empty() && !i.sisterOf.empty())) {
            r.Fail(fmt::format("{}: machine {} has kind '{}' (plate, fryer, drink, oven, cooler or batch)", where,
                               i.type, i.kind));
        }
        // Must come after the kind's defaults, or those would overwrite the sheet. A sister's
        // values set here are lost again when copySisters replaces its whole table.
        if (i.slot) slots = *i.slot;
        if (i.timeCook) cook = *i.timeCook;
        if (i.timeBurn) burn = *i.timeBurn;
        for (int s = 0; s < 3; ++s)
            m.upgrade.push_back({prices[s], slots[s], cook[s], burn[s], static_cast<int>(k) + 1, recommend[s]});
        d.machineData.push_back(m);
    }
    // A sister follows its leader's upgrades, so it carries the leader's table.
    auto copySisters = [&](const std::vector<Item>& items, auto& records) {
        // Index k means the same item in both lists because the records were pushed in sheet
        // order; skipping an item in the loops above would break this. A leader may not be a
        // sister itself, which rules out chains and self-reference and makes the copying order
        // irrelevant.
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (items[k].sisterOf.empty()) continue;
            auto leader = std::find_if(records.begin(), records.end(),
                                       [&](const auto& x) { return x.type == items[k].sisterOf; });
            if (leader == records.end() || !items[std::size_t(leader - records.begin())].sisterOf.empty())
                r.Fail(fmt::format("{}: {} is a sister of {}, which is no leader of the restaurant", where,
                                   items[k].type, items[k].sisterOf));
            // Only the table is copied. The sister keeps its own id, name and levelUnlock, while
            // the recommended levels in the table are counted from the leader's unlock.
            records[k].upgrade = leader->upgrade;
        }
    };
    copySisters(t.foods, d.foodData);
    copySisters(t.machines, d.machineData);
    for (const auto& e : r.At(j, "products", where)) {
        ProductData p;
        p.id = r.Int(e, "id", where);
        p.type = r.Text(e, "type", where);
        p.staticChain = r.Texts(e, "staticChain", where);
        p.dynamicChain = r.Texts(e, "dynamicChain", where);
        // Toppings are optional, but a dish needs at least one fixed food, which also keeps
        // FoodsOf from returning an empty list.
        if (p.staticChain.empty()) r.Fail(fmt::format("{}: dish {} has no fixed part", where, p.id));
        d.productData.push_back(p);
    }
    return t;
}

struct Token {
    char kind = 'C', goal = '$', sub = '-';
};

// A planned token replaces the cycles entirely, sub-goal included. Otherwise each cycle is indexed
// by offset: with startLevel 11, tier1Cycle "CCT", tier2Cycle "$L", subGoalFrom 12 and
// subGoalCycle "-b", level 13 has i = 2 and takes 'T' and '$', then (13 - 12) % 2 = 1 takes 'b',
// giving "T$b".
Token TokenOf(const Truck& t, int level, const Reader& r) {
    const int i = level - t.data.startLevel;
    std::string text;
    if (auto it = t.plan.find(level); it != t.plan.end()) {
        text = it->second;
    } else {
        text += t.tier1Cycle[i % t.tier1Cycle.size()];
        text += t.tier2Cycle[i % t.tier2Cycle.size()];
        // A subGoalFrom of 0 or less turns the sub-goal cycle off. The second test keeps the
        // offset from going negative.
        if (t.subGoalFrom > 0 && level >= t.subGoalFrom)
            text += t.subGoalCycle[(level - t.subGoalFrom) % t.subGoalCycle.size()];
    }
    Token tok;
    // The length is checked before the letters are indexed, as plan text arrives here as the sheet
    // wrote it.
    if (text.size() < 2 || text.size() > 3) r.Fail(fmt::format("level {}: plan token '{}'", level, text));
    tok.kind = text[0];
    tok.goal = text[1];
    tok.sub = text.size() == 3 ? text[2] : '-';
    // Letters are checked as levels use them, so a wrong letter in a cycle shows up at the first
    // level that reaches it.
    if (std::string("CT").find(tok.kind) == std::string::npos ||
        std::string("$LD").find(tok.goal) == std::string::npos ||
        std::string("btl-").find(tok.sub) == std::string::npos)
        r.Fail(fmt::format("level {}: plan token '{}'", level, text));
    return tok;
}

// The mix of dishes on offer at a level: every dish in play, the newest ones twice as often.
std::vector<Int2Serialize> FoodOrderAt(const Truck& t, int level, const Reader& r) {
    std::vector<Int2Serialize> out;
    for (const auto& p : t.data.productData) {
        int unlock = ProductUnlock(t, p, r);
        if (unlock > level) continue;
        // A dish unlocked at level 5 weighs 4 at levels 5, 6 and 7, then 2 from level 8.
        out.emplace_back(p.id, level - unlock < 3 ? 4 : 2);
    }
    if (out.empty()) r.Fail(fmt::format("level {}: no dish is in play", level));
    return out;
}

// Expected coins per customer: the mean first-step profit of a dish, weighted by the order mix,
// times the dishes per order, plus a flat 1.5. Profits 8 and 14 with weights 4 and 2 average (32 +
// 28) / 6 = 10, so 1.6 dishes pay 17.5. `order` must come from FoodOrderAt for the same truck:
// that makes the weight sum positive and lets the id lookup go unchecked.
double MeanPay(const Truck& t, const std::vector<Int2Serialize>& order, double meanDishes) {
    double weight = 0, sum = 0;
    for (const auto& o : order) {
        const auto& p = *std::find_if(t.data.productData.begin(), t.data.productData.end(),
                                      [&](const ProductData& d) { return d.id == o.key; });
        int profit = 0;
        for (const auto& f : FoodsOf(p)) profit += FoodProfit(t, f);
        sum += profit * o.value;
        weight += o.value;
    }
    return meanDishes * (sum / weight) + 1.5;
}

LevelData WriteLevel(const Truck& t, int level, const Reader& r) {
    const int i = level - t.data.startLevel;
    const int n = t.data.endLevel - t.data.startLevel + 1;
    // Runs from 0 at the truck's first level to 1 at its last. A one-level truck stays at 0
    // instead of dividing by zero.
    const double progress = n > 1 ? static_cast<double>(i) / (n - 1) : 0;
    const Token tok = TokenOf(t, level, r);
    const auto foodOrder = FoodOrderAt(t, level, r);

    // Integer division adds a customer every second level: rank 2 with i = 5 gives 6 + 2 + 2 = 10.
    const int customers = std::min(28, 6 + i / 2 + 2 * (t.rank - 1));
    // Three seconds more per level, reaching the cap at i = 25.
    const int seconds = std::min(150, 75 + 3 * i);
    const int customerMax = i <= 3 ? 2 : i <= 12 ? 3 : 4;
    // Falls by 0.08 a level and rests at 3 from i = 38.
    const float filling = static_cast<float>(std::max(3.0, 6.0 - 0.08 * i));
    const float pool = static_cast<float>(std::max(25.0, 45.0 - 0.2 * i));
    // Weights of orders with one, two and three dishes. They move from 6, 3, 1 (mean 1.5 dishes)
    // at the first level to 3, 4, 3 (mean 2) at the last.
    const int w1 = static_cast<int>(std::lround(6 - 3 * progress));
    const int w2 = static_cast<int>(std::lround(3 + progress));
    const int w3 = static_cast<int>(std::lround(1 + 2 * progress));
    const double meanDishes = (1.0 * w1 + 2.0 * w2 + 3.0 * w3) / (w1 + w2 + w3);
    // A customer goal fixes the number served. A timed one estimates it as a full counter plus one
    // customer per filling time, leaving out 10 seconds: at i = 0 that is 2 + 65 / 6, about 12.8.
    const double served = tok.kind == 'C' ? customers : customerMax + (seconds - 10) / filling;
    const double pay = MeanPay(t, foodOrder, meanDishes);

    LevelData out;
    out.level = level;
    // The part of the estimated total that each tier asks for. With 10 served at 17.5 coins, the
    // total of 175 gives targets of 100, 120 and 150 after Round10.
    const double share[3] = {0.55, 0.70, 0.85};
    for (int tier = 0; tier < 3; ++tier) {
        LevelMission m;
        m.mission.emplace_back(tok.kind == 'C' ? "Customer" : "Time", tok.kind == 'C' ? customers : seconds);
        const double f = share[tier];
        if (tok.goal == '$') m.mission.emplace_back("Coin", Round10(f * served * pay));
        else if (tok.goal == 'L')
            m.mission.emplace_back("Like", std::max(1, static_cast<int>(std::lround(f * served))));
        else m.mission.emplace_back("Dish", std::max(1, static_cast<int>(std::lround(f * served * meanDishes))));
        // A sub-goal carries the same value 1 in all tiers; '-' adds no entry.
        if (tok.sub == 'b') m.mission.emplace_back("Burn", 1);
        else if (tok.sub == 't') m.mission.emplace_back("Trash", 1);
        else if (tok.sub == 'l') m.mission.emplace_back("Leave", 1);
        // The ticket sits in the first tier, so GetStateContainTicket finds Easy for the levels
        // written here.
        if (tier == 0) m.reward.emplace_back("Ticket", 1);
        else m.reward.emplace_back("Diamond", tier == 1 ? 2 : 5);
        m.orderTimePool = pool;
        m.orderTimeRecovery = pool * 0.25f;
        // Attempt 0 is the level as designed; a losing streak gets slower, smaller crowds.
        for (int a = 0; a < 3; ++a) {
            Attempt at;
            at.foodOrder = foodOrder;
            const int extraOne = 2 * a;
            // Each further attempt moves weight from three-dish orders to single ones. The first
            // level's 6, 3, 1 becomes 8, 3, 0 and then 10, 3, -1; entries at or below zero are
            // left out, so the list may hold fewer than three.
            for (auto [dishes, weight] : {std::pair{1, w1 + extraOne}, std::pair{2, w2}, std::pair{3, w3 - a}})
                if (weight > 0) at.dishPerOrder.emplace_back(dishes, weight);
            at.customerFillingTime = filling + static_cast<float>(a);
            // Only the last attempt drops a place, and never below two.
            at.customerMax = a == 2 ? std::max(2, customerMax - 1) : customerMax;
            m.attempt.push_back(at);
        }
        out.levelMission.push_back(m);
    }
    // Index 1 is the Normal tier, copied with its rewards and attempts.
    out.extraShiftMission = out.levelMission[1];
    return out;
}

// Needs t.data.levels to be complete, since the coin target is the highest Coin goal in any tier
// of any level.
LevelData WriteBonusLevel(const Truck& t, const Reader& r) {
    int bestCoin = 0;
    for (const auto& l : t.data.levels)
        for (const auto& m : l.levelMission)
            for (const auto& g : m.mission)
                if (g.key == "Coin") bestCoin = std::max(bestCoin, g.value);
    LevelData out;
    out.level = 0;
    LevelMission m;
    m.mission = {{"Time", 90}, {"Coin", bestCoin}, {"Bonus", 1}};
    m.reward = {{"Diamond", 3}};
    m.orderTimePool = 40;
    m.orderTimeRecovery = 10;
    Attempt at;
    // Asking for the last level puts on offer each dish the truck has unlocked by its end.
    at.foodOrder = FoodOrderAt(t, t.data.endLevel, r);
    at.dishPerOrder = {{1, 4}, {2, 4}, {3, 2}};
    at.customerFillingTime = 4;
    at.customerMax = 4;
    // Attempts and tiers are identical, so a retry is no easier here.
    m.attempt = {at, at, at};
    out.levelMission = {m, m, m};
    out.extraShiftMission = m;
    return out;
}

// Objects of at most two flat fields count as plain values, so a list of key/value pairs is flat.
// A nested array, or an object with three or more fields, such as a machine's upgrade step, is
// not.
bool IsFlat(const Json& j) {
    for (const auto& v : j) {
        if (v.is_structured() && !(v.is_object() && v.size() <= 2 && IsFlat(v))) return false;
    }
    return true;
}

// Indented, but a container of plain values (or of key/value pairs) stays on one line, so that a level
// reads as a few lines per tier.
void Print(const Json& j, int depth, std::string& out) {
    // Ends the recursion: plain values, empty containers and flat ones are dumped whole.
    if (!j.is_structured() || j.empty() || IsFlat(j)) {
        // An indent of -1 keeps the dump on one line, and false leaves non-ASCII text unescaped.
        out += j.dump(-1, ' ', false);
        return;
    }
    const std::string pad(2 * (depth + 1), ' ');
    out += j.is_object() ? "{\n" : "[\n";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += pad;
        // Dumping the key as a JSON string adds its quotes and escapes.
        if (j.is_object()) out += Json(it.key()).dump() + ": ";
        // The child continues after the pad or key already written, so it indents only its inner
        // lines and closing bracket.
        Print(*it, depth + 1, out);
    }
    // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
    out += "\n" + std::string(2 * depth, ' ') + (j.is_object() ? "}" : "]");
#pragma GCC diagnostic pop
}

}  // namespace

std::string WriteCountryRows(std::string_view trucksJson, std::string_view asset) {
    const Reader r{std::string(asset)};
    const Json j = Engine::ParseJson(trucksJson, std::string(asset));
    CountryData country;
    country.tooltipLevel = r.Text(j, "tooltipLevel", "country");
    int rank = 0;
    for (const auto& tj : r.At(j, "restaurants", "country")) {
        // Rank is the place in the sheet, so moving a restaurant changes its customer counts.
        Truck t = ReadTruck(tj, ++rank, r);
        for (int level = t.data.startLevel; level <= t.data.endLevel; ++level)
            t.data.levels.push_back(WriteLevel(t, level, r));
        t.data.bonusLevel = WriteBonusLevel(t, r);
        // The move empties t.data, so it has to be the last use of the truck.
        country.restaurantsData.push_back(std::move(t.data));
    }
    std::string out;
    Print(Engine::ToJson(country), 0, out);
    return out + "\n";
}

}  // namespace Panterra::GameData
