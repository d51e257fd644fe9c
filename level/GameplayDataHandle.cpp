/*
 * Holds the figures of the level in play and turns them into customer orders. Initialize cuts the
 * loaded foods, machines and products down to the player's progress and copies one attempt
 * record's weights and customer limits into the members; SelectDataAttemp and ChangeAttempt later
 * swap in another record. Orders are either drawn by weight or read from the designed table, and
 * both ways end in SortWaterFirst, which turns ids into product copies. TotalOrder counts the
 * orders made by either way and picks the dish count on Dish levels. LevelMission must therefore
 * be filled before a record is chosen, and GenerateNumberFoodInOrder must have run before the
 * first order of a Dish level.
 */
#include "level/GameplayDataHandle.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <string_view>

#include <fmt/format.h>

#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/utility/ProportionalSelection.h"
#include "foundation/utility/Util.h"

namespace Panterra::GameData {

void GameplayDataHandle::Awake() {
    Engine::DontDestroyOnLoad(&gameObject());
    ServiceLocator::Instance().Register<GameplayDataHandle>(this);
}

void GameplayDataHandle::OnDestroy() {
    // A later handle may already have taken the entry; only our own is cleared.
    ServiceLocator::Instance().Remove<GameplayDataHandle>(this);
}

// Take a static chain {bun, patty} and a dynamic chain {cheese, sauce}. Index 0 with "bun" gives
// patty; index 1 with "patty" ends the static chain and gives both toppings; index 2 with "cheese"
// is past the static chain, matches the dynamic one and gives sauce.
std::vector<std::string> GameplayDataHandle::FetchNextFoodProduct(const std::vector<std::string>& currentList,
                                                                  const std::string& current, int index,
                                                                  bool ignorDoubleTopping) const {
    std::vector<std::string> result;
    // A negative index would become a huge unsigned value, count as past every static chain and
    // match dynamic toppings.
    if (index < 0) return result;
    const auto at = static_cast<std::size_t>(index);
    auto contains = [](const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    for (const auto& product : ProductData) {
        const auto& chain = product.staticChain;
        bool kept = at < chain.size() ? chain[at] == current : contains(product.dynamicChain, current);
        if (!kept) continue;
        // While a static step remains it is the sole choice this product offers; toppings open up
        // once the static chain is done.
        if (at + 1 < chain.size()) {
            result.push_back(chain[at + 1]);
            continue;
        }
        std::vector<std::string> rest = product.dynamicChain;
        if (!ignorDoubleTopping)
            std::erase_if(rest, [&](const std::string& name) { return contains(currentList, name); });
        // The filter above may already have removed `current`, so the search can come up empty.
        // Just one entry is erased: with ignorDoubleTopping set, a topping listed twice in the
        // chain can still be offered once more.
        if (auto it = std::find(rest.begin(), rest.end(), current); it != rest.end()) rest.erase(it);
        result.insert(result.end(), rest.begin(), rest.end());
    }
    return result;
}

std::optional<EMission> GameplayDataHandle::MissionTier3Kind() const {
    if (!MissionTier3) return std::nullopt;
    return Engine::EnumParse<EMission>(MissionTier3->key);
}

void GameplayDataHandle::Disposable() { Engine::Destroy(&gameObject()); }

int GameplayDataHandle::AttemptIndex(int count) { return count <= 0 ? 0 : count == 1 ? 1 : 2; }

// Negative indexes are raised to 0 and high ones lowered to the last record, so with two records
// index 2 gives records[1]. Null comes back only for an empty list. The pointer leads into
// LevelMission.attempt and holds only while that vector is unchanged.
const Attempt* GameplayDataHandle::AttemptRecord(int index) const {
    const auto& records = LevelMission.attempt;
    if (records.empty()) return nullptr;
    // A tier with fewer than three records plays its last one for the higher streaks.
    return &records[std::min<std::size_t>(static_cast<std::size_t>(std::max(index, 0)), records.size() - 1)];
}

// Keeps the weights whose key is the id of a product in ProductData, so ProductData must already
// be in its final, filtered state. SortWaterFirst drops unknown ids, so a weight left in for a
// removed product could make an order shorter than its dish count.
std::vector<Int2Serialize> GameplayDataHandle::WeightedProducts(const Attempt& record) const {
    std::vector<Int2Serialize> out;
    for (const auto& pair : record.foodOrder)
        if (std::any_of(ProductData.begin(), ProductData.end(), [&](const auto& p) { return p.id == pair.key; }))
            out.push_back(pair);
    return out;
}

namespace {

bool Holds(const std::vector<std::string>& names, const std::vector<std::string>& locked) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) {
        return std::find(locked.begin(), locked.end(), n) != locked.end();
    });
}

}  // namespace

std::function<void()> GameplayDataHandle::Initialize(std::vector<Panterra::GameData::FoodData> foodData,
                                                     std::vector<Panterra::GameData::MachineData> machineData,
                                                     std::vector<Panterra::GameData::ProductData> productData,
                                                     int loseStreak,
                                                     Panterra::GameData::CustomerOrderData customerOrderData,
                                                     int maxMapLevel, int mapLevelUnlock) {
    attempt = loseStreak;
    const Attempt* record = AttemptRecord(AttemptIndex(attempt));

    const int maxLevel = maxMapLevel;
    // Two limits apply from here on. With maxMapLevel 30 and mapLevelUnlock 12, bound is 12: a
    // machine unlocked at 20 stays in MachineData but is not granted, while a food unlocked at 20
    // is removed.
    const int bound = std::min(mapLevelUnlock, maxLevel);

    std::erase_if(machineData, [&](const auto& m) { return m.levelUnlock > maxLevel; });
    Panterra::GameData::MachineData bin;
    bin.id = 0;
    bin.name = "Recycle Bin";
    bin.type = "RecycleBin";
    bin.levelUnlock = 1;
    bin.upgrade.push_back(MachineUpgrade{0, 1, 0, 0, 0, 0});
    // The bin is added after the level filter, so it is present whatever maxLevel is. With its
    // unlock level of 1 it is also among the machines to grant as soon as bound reaches 1.
    machineData.push_back(bin);

    // Filled as a side effect of the food filter, so that filter has to run before the product
    // filter that reads it. One locked ingredient in either chain is enough to remove a product.
    std::vector<std::string> locked;
    std::erase_if(foodData, [&](const auto& f) {
        if (f.levelUnlock <= bound) return false;
        locked.push_back(f.type);
        return true;
    });
    std::erase_if(productData,
                  [&](const auto& p) { return Holds(p.staticChain, locked) || Holds(p.dynamicChain, locked); });

    FoodData = std::move(foodData);
    MachineData = std::move(machineData);
    ProductData = std::move(productData);
    // This has to follow the move into ProductData, which WeightedProducts searches. Without a
    // record the weights and customer figures keep the values they had.
    if (record) {
        FoodOrder = WeightedProducts(*record);
        DishPerOrder = record->dishPerOrder;
        CustomerMax = record->customerMax;
        CustomerFillingTime = record->customerFillingTime;
    } else {
        Engine::LogError(fmt::format("GameplayDataHandle: level {} has no attempt records", LevelData.level));
    }
    CustomerOrderData = std::move(customerOrderData);

    // What to grant is decided on the main thread too: whether the player owns a food is read there.
    std::vector<std::string> foods;
    for (const auto& f : FoodData) foods.push_back(f.type);
    std::vector<std::string> machines;
    for (const auto& m : MachineData)
        if (m.levelUnlock <= bound) machines.push_back(m.type);
    // The step owns its copies of the names and does not touch this handle, so it can run later on
    // another thread than the one that built it. Names the player already owns are passed over,
    // which keeps their stored value from being set back to 1.
    return [foods = std::move(foods), machines = std::move(machines)] {
        for (const auto& f : foods)
            if (!UserDatabaseController::UserAssetHasFood(f)) UserDatabaseController::SetUserAssetFood(f, 1);
        for (const auto& m : machines)
            if (!UserDatabaseController::UserAssetHasMachine(m)) UserDatabaseController::SetUserAssetMachine(m, 1);
    };
}

// Takes a record index, not a count of losses, so AttemptIndex is not applied. With no records
// everything stays as it was.
void GameplayDataHandle::SelectDataAttemp(int attemp) {
    const Attempt* record = AttemptRecord(attemp);
    if (!record) return;
    FoodOrder = WeightedProducts(*record);
    DishPerOrder = record->dishPerOrder;
    CustomerMax = record->customerMax;
    CustomerFillingTime = record->customerFillingTime;
}

// The count goes up even when there is no record to apply. Going from 0 to 1 selects record 1, and
// from 2 to 3 stays on record 2.
void GameplayDataHandle::ChangeAttempt() {
    ++attempt;
    const Attempt* record = AttemptRecord(AttemptIndex(attempt));
    if (!record) return;
    DishPerOrder = record->dishPerOrder;
    CustomerMax = record->customerMax;
    CustomerFillingTime = record->customerFillingTime;
}

// Reads TotalOrder as the zero-based number of the order being made, so callers must raise it
// afterwards.
int GameplayDataHandle::DishCount() {
    if (EMissionTier2 == EMission::Dish) {
        const int limit = MissionTier1.value;
        // For a Time limit of 60 the cycle is 12, so order index 12 starts again at the first
        // count. A Time limit below 5 gives a cycle of 0, which the next line turns into -1
        // instead of dividing by zero.
        const int cycle = EMissionTier1 == EMission::Time ? limit / 5 : limit;
        const int i = cycle > 0 ? TotalOrder % cycle : -1;
        if (i >= 0 && static_cast<std::size_t>(i) < NumberFoodInOrderMissionDish.size())
            return NumberFoodInOrderMissionDish[static_cast<std::size_t>(i)];
        // A limit too short for a cycle, or counts never made: the weighted count serves.
        if (!warnedDishCycle_) {
            warnedDishCycle_ = true;
            Engine::LogError(
                fmt::format("GameplayDataHandle: level {} has no dish count for order {} (limit {}, {} counts); "
                            "dish counts are drawn by weight",
                            LevelData.level, TotalOrder + 1, limit, NumberFoodInOrderMissionDish.size()));
        }
    }
    return VeloraModule::Utility::ProportionalSelection::SelectItem(DishPerOrder);
}

std::vector<Panterra::GameData::ProductData> GameplayDataHandle::SelectProductOrder() {
    const int count = DishCount();
    ++TotalOrder;
    std::vector<int> ids;
    // Each dish is drawn on its own, so the same product can appear several times in one order.
    for (int i = 0; i < count; ++i) ids.push_back(VeloraModule::Utility::ProportionalSelection::SelectItem(FoodOrder));
    return SortWaterFirst(ids);
}

namespace {

std::string LevelKey(int level, int tier) { return fmt::format("{}-{}", level, tier); }

bool ParseId(std::string_view piece, int& out) {
    while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front()))) piece.remove_prefix(1);
    while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back()))) piece.remove_suffix(1);
    // from_chars accepts a minus sign but no plus sign, so a leading plus is taken off first.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty()) return false;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), out);
    // The whole piece must be a number: "12a" stops early and is refused, as is a value too large
    // for int.
    return ec == std::errc{} && end == piece.data() + piece.size();
}

// Culture order on ASCII names: letters compared without case first, then byte-wise.
int CompareType(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i])),
                  y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // Names equal but for case in their shared part are ordered by length, the shorter first; byte
    // order decides only between names of equal length, so "Cola" comes before "cola".
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

}  // namespace

bool GameplayDataHandle::IsLevelDesigned(int level, int tier) const {
    const std::string key = LevelKey(level, tier);
    return std::any_of(CustomerOrderData.CustomerOrder.begin(), CustomerOrderData.CustomerOrder.end(),
                       [&](const auto& row) { return row.Level == key; });
}

std::vector<Panterra::GameData::ProductData> GameplayDataHandle::SelectProductOrderByDesigned(int customerID, int level,
                                                                                              int star) {
    // Stars count from 0 and tiers from 1: level 12 with star 0 looks up "12-1". IsLevelDesigned
    // takes the tier itself, without this step.
    const std::string key = LevelKey(level, star + 1);
    auto fallBack = [&](const std::string& why) {
        if (!warnedDesigned_) {
            warnedDesigned_ = true;
            Engine::LogError("GameplayDataHandle: designed orders of " + key + ": " + why +
                             "; orders are drawn instead");
        }
        // SelectProductOrder raises TotalOrder itself, so the fallback paths must leave before the
        // increment further down.
        return SelectProductOrder();
    };
    const auto& rows = CustomerOrderData.CustomerOrder;
    auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Level == key; });
    if (row == rows.end()) return fallBack("no row");

    std::vector<std::string> orders = row->listOrder;
    if (orders.empty())
        for (const std::string* o : row->Orders()) orders.push_back(*o);
    // Only the orders ahead of the first empty one take part in the cycle; later ones are never
    // reached.
    std::size_t n = 0;
    while (n < orders.size() && !orders[n].empty()) ++n;
    if (n == 0) return fallBack("the row has no order");

    // With three orders, customer 1 gets index 0 and customer 4 gets index 0 again. Adding n
    // before the second remainder keeps the index in range for ids below 1: customer 0 gives -1,
    // then 2. The wide type keeps the subtraction from overflowing.
    const long long id = static_cast<long long>(customerID) - 1;
    const auto at = static_cast<std::size_t>(((id % static_cast<long long>(n)) + static_cast<long long>(n)) %
                                             static_cast<long long>(n));
    std::vector<int> ids;
    bool skipped = false;
    std::string_view text = orders[at];
    std::size_t start = 0;
    // The bound includes text.size(), so a trailing comma yields one last empty piece, which
    // ParseId refuses and which counts as skipped.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        int value = 0;
        if (ParseId(text.substr(start, end - start), value)) ids.push_back(value);
        else skipped = true;
        start = end + 1;
    }
    if (skipped && !warnedDesigned_) {
        warnedDesigned_ = true;
        Engine::LogError("GameplayDataHandle: designed order '" + orders[at] + "' of " + key +
                         " holds pieces that are not product ids; they are skipped");
    }
    if (ids.empty()) return fallBack("order " + std::to_string(at + 1) + " names no product");
    ++TotalOrder;
    return SortWaterFirst(ids);
}

std::vector<Panterra::GameData::ProductData> GameplayDataHandle::SortWaterFirst(const std::vector<int>& idProduct) {
    std::vector<Panterra::GameData::ProductData> out;
    for (int id : idProduct) {
        auto it = std::find_if(ProductData.begin(), ProductData.end(), [id](const auto& p) { return p.id == id; });
        if (it == ProductData.end()) continue;
        // The elements are written into the stored product before it is copied out. Assigning
        // first, rather than appending, keeps them from piling up when the same product is ordered
        // again.
        it->elements = it->staticChain;
        it->elements.insert(it->elements.end(), it->dynamicChain.begin(), it->dynamicChain.end());
        out.push_back(*it);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return CompareType(a.type, b.type) > 0; });
    return out;
}

void GameplayDataHandle::GenerateNumberFoodInOrder() {
    // DishCount cycles through these counts, so the two divisors belong together: a Time limit of
    // 60 gives 15 here against a cycle of 12 there. For other missions both use the plain tier 1
    // value.
    const int n = EMissionTier1 == EMission::Time ? MissionTier1.value / 4 : MissionTier1.value;
    const int total = MissionTier2.value + Engine::Random::Range(0, 3);
    NumberFoodInOrderMissionDish = VeloraModule::Utility::Util::GenerateRandom(total, 1, 3, n);
}

}  // namespace Panterra::GameData

ENGINE_COMPONENT(Panterra::GameData::GameplayDataHandle)
