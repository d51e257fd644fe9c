#include "app/ScriptedPlayer.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "data/gamedata/EMission.h"
#include "data/userdata/Country.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Enum.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "kitchen/food/FoodProduct.h"
#include "kitchen/food/ICook.h"
#include "kitchen/machine/ClickSpawnMachineOneClock.h"
#include "kitchen/machine/Machine.h"
#include "kitchen/machine/MachineController.h"
#include "kitchen/machine/SpawnFoodContainer.h"
#include "kitchen/machine/SpawnFoodMachine.h"
#include "kitchen/tray/TrayCookFood.h"
#include "kitchen/tray/TrayCookGive.h"
#include "kitchen/tray/TrayCookProduct.h"
#include "kitchen/tray/TrayDishFoodState.h"
#include "kitchen/tray/TrayGive.h"
#include "level/Customer.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "level/PopupConfirmBuySupportBooster.h"
#include "level/PopupLose.h"
#include "level/PopupOutOfGoal.h"
#include "level/PopupWin.h"
#include "map/LevelButtonContainer.h"
#include "map/MapLevelHandle.h"
#include "map/PopupStartLevel.h"
#include "map/RealMenuController.h"

namespace Panterra::App {

namespace GD = Panterra::GameData;
using Brasswick::Panterra::Core::Food::FoodBase;
using Brasswick::Panterra::Core::Food::FoodProduct;
using Brasswick::Panterra::Core::Food::ICook;
using Brasswick::Panterra::Core::Machine::ClickSpawnMachineOneClock;
using Brasswick::Panterra::Core::Machine::Machine;
using Controller::GameplayController;
using Panterra::Utility::BaseButton;

namespace {

constexpr std::int64_t kContinueDiamonds = 35;  // the price of a continue booster

// A popup that is up and not on its way out.
template <class P>
bool Showing(const Engine::Ref<P>& popup) {
    return popup.IsLive() && popup->gameObject().activeInHierarchy() && !popup->isHiding;
}
// Showing and fully open: a player waits for a popup to open before tapping it.
template <class P>
bool Open(const Engine::Ref<P>& popup) {
    return Showing(popup) && (popup->finishShow || popup->transform().localScale.x >= 0.999f);
}

bool Usable(const BaseButton* button) {
    return button && button->interactable && button->enabled() && button->gameObject().activeInHierarchy();
}

// A button's object while it can be pressed.
Engine::GameObject* ObjectOf(const Engine::Ref<BaseButton>& button) {
    return Usable(button.Get()) ? &button->gameObject() : nullptr;
}

GD::EFoodState StateOf(const FoodBase* food) {
    auto* cook = food ? food->As<ICook>() : nullptr;
    return cook ? cook->State() : GD::EFoodState::Done;
}

// The foods an order item is made of; the handle fills `elements`, older records only carry the chains.
std::vector<std::string> Elements(const GD::ProductData& item) {
    if (!item.elements.empty()) return item.elements;
    std::vector<std::string> all = item.staticChain;
    all.insert(all.end(), item.dynamicChain.begin(), item.dynamicChain.end());
    return all;
}

bool Holds(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// One order item still to be served, most urgent first.
struct Want {
    std::vector<std::string> elements;  // never empty: its base food first
    FoodProduct* dish = nullptr;        // the dish being made for it
};

// The kitchen as the plan sees it.
struct Kitchen {
    std::vector<TrayContainer*> trays;  // every unlocked tray of a machine that takes part
    std::vector<SpawnFoodMachine*> dispensers;
    std::vector<ClickSpawnMachineOneClock*> clickMachines;
    MachineController* machines = nullptr;

    Machine* MachineOf(GD::EMachine kind) const { return machines ? machines->GetMachineInstance(kind) : nullptr; }
    TrayContainer* TrayOf(const FoodBase* food) const {
        for (TrayContainer* t : trays)
            if (t->Food() == food) return t;
        return nullptr;
    }
};

Kitchen ReadKitchen() {
    Kitchen k;
    k.machines = FindCache<MachineController>();
    if (k.machines)
        for (const auto& ref : k.machines->machines) {
            Machine* m = ref.Get();
            if (!m || !m->IsTakingPart() || !m->gameObject().activeInHierarchy()) continue;
            if (auto* click = m->As<ClickSpawnMachineOneClock>()) k.clickMachines.push_back(click);
            for (const auto& t : m->listTray)
                if (TrayContainer* tray = t.Get(); tray && tray->IsUnlocked && tray->gameObject().activeInHierarchy())
                    k.trays.push_back(tray);
        }
    if (auto* container = FindCache<SpawnFoodContainer>())
        for (const auto& ref : container->spawnFoods)
            if (SpawnFoodMachine* d = ref.Get(); d && d->isUnlock && Usable(d)) k.dispensers.push_back(d);
    return k;
}

bool Queued(GameplayController& level, const TrayContainer* tray) {
    return std::any_of(level.listTrayGive.begin(), level.listTrayGive.end(),
                       [tray](const Engine::Ref<TrayContainer>& r) { return r.Get() == tray; });
}

// A give tray whose product a standing customer takes now.
bool Giveable(GameplayController& level, TrayContainer* tray) {
    FoodBase* food = tray->Food();
    auto* product = food ? food->As<FoodProduct>() : nullptr;
    if (!product || Queued(level, tray)) return false;
    if (auto* cookGive = tray->As<TrayCookGive>()) {
        auto* customers = FindCache<CustomerController>();
        return cookGive->CheckCanDoTask() && !cookGive->IsGiving() && customers &&
               GiveRules::ChooseCustomer(*customers, *product).customer;
    }
    auto* give = tray->As<TrayGive>();
    if (!give) return false;
    if (tray->As<TrayDishFoodState>() && StateOf(product) != GD::EFoodState::Cooked) return false;
    return give->IsGiveable();
}

// Trays that cook and then pass their food on (not the cooking give trays, which serve themselves).
TrayCookProduct* ProductCooker(TrayContainer* tray) {
    if (tray->As<TrayCookGive>()) return nullptr;
    return tray->As<TrayCookProduct>();
}

// Paris's stations that pass a cooked food on without being a product cooker (the custard cooler): the
// tray, when it holds a food for `machineMoveTo`.
TrayCook* OnwardStation(TrayContainer* tray) {
    if (tray->As<TrayCookProduct>() || tray->As<TrayCookFood>()) return nullptr;
    auto* station = tray->As<TrayCook>();
    return station && station->machineMoveTo != GD::EMachine::None ? station : nullptr;
}

std::vector<Want> Wants() {
    std::vector<Want> wants;
    auto* customers = FindCache<CustomerController>();
    if (!customers) return wants;
    std::vector<Customer*> standing;
    for (Customer* c : customers->ListStandingCustomer.Alive())
        if (c && c->isOrdered) standing.push_back(c);
    std::stable_sort(standing.begin(), standing.end(),
                     [](const Customer* a, const Customer* b) { return a->GetWaitTime() < b->GetWaitTime(); });
    for (Customer* c : standing)
        for (const auto& item : c->FoodOrder)
            if (auto elements = Elements(item); !elements.empty()) wants.push_back({std::move(elements), nullptr});
    return wants;
}

// Gives each wanted item the dish that is furthest along towards it; a dish serves one item only.
void AssignDishes(std::vector<Want>& wants, const Kitchen& k) {
    std::vector<FoodProduct*> dishes;
    for (TrayContainer* t : k.trays)
        if (auto* d = t->Food() ? t->Food()->As<FoodProduct>() : nullptr; d && StateOf(d) != GD::EFoodState::Burned)
            dishes.push_back(d);
    std::set<FoodProduct*> taken;
    for (Want& w : wants) {
        FoodProduct* best = nullptr;
        for (FoodProduct* d : dishes) {
            if (taken.count(d) || d->ListFoodAdded.empty() || d->ListFoodAdded.front() != w.elements.front()) continue;
            const bool fits = std::all_of(d->ListFoodAdded.begin(), d->ListFoodAdded.end(),
                                          [&](const std::string& f) { return Holds(w.elements, f); });
            if (!fits || d->ListFoodAdded.size() > w.elements.size()) continue;
            if (!best || d->ListFoodAdded.size() > best->ListFoodAdded.size()) best = d;
        }
        if (best) {
            w.dish = best;
            taken.insert(best);
        }
    }
}

const Want* OwnerOf(const std::vector<Want>& wants, const FoodProduct* dish) {
    for (const Want& w : wants)
        if (w.dish == dish) return &w;
    return nullptr;
}

// An ingredient may go onto `receiver` (the first dish of its machine that takes it) when that dish is
// being made for an item that still lacks it.
bool GoodReceiver(const std::vector<Want>& wants, const FoodProduct* receiver, const std::string& food) {
    const Want* owner = receiver ? OwnerOf(wants, receiver) : nullptr;
    return owner && Holds(owner->elements, food) && !Holds(receiver->ListFoodAdded, food);
}

std::optional<ScriptedPlayer::Tap> Make(Engine::Component& c, std::string why, bool twice = false) {
    return ScriptedPlayer::Tap{&c.gameObject(), twice, std::move(why)};
}

// The next step for one item whose dish exists.
std::optional<ScriptedPlayer::Tap> Advance(const Want& w, const std::vector<Want>& wants, const Kitchen& k,
                                           std::map<std::string, int>& cookingFor) {
    FoodProduct* dish = w.dish;
    TrayContainer* tray = k.TrayOf(dish);
    if (!tray) return std::nullopt;
    // Still on the stove (or in the cooler): wait for it, then move it to its plate.
    TrayCook* cooker = ProductCooker(tray);
    if (!cooker) cooker = OnwardStation(tray);
    if (cooker) {
        if (!cooker->CheckCanDoTask()) return std::nullopt;
        Machine* to = k.MachineOf(cooker->machineMoveTo);
        if (to && to->GetEmptyTray()) return Make(*cooker, "move " + dish->FoodTypeName() + " to its plate");
        return std::nullopt;
    }
    Machine* plate = tray->Machine.Get();
    if (!plate) return std::nullopt;
    for (const std::string& food : w.elements) {
        if (Holds(dish->ListFoodAdded, food) || !dish->Accepts(food)) continue;
        const auto kind = Engine::EnumParse<GD::EFood>(food);
        if (!kind) continue;
        if (!GoodReceiver(wants, plate->GetFoodOnTrayForMix(*kind), food)) continue;
        // Cooked and waiting on a stove that feeds this plate.
        for (TrayContainer* t : k.trays) {
            auto* stove = t->As<TrayCookFood>();
            if (!stove || !stove->Food() || stove->Food()->FoodTypeName() != food ||
                stove->machineMoveTo != plate->machineType)
                continue;
            if (stove->CheckCanDoTask()) return Make(*stove, "put the cooked " + food + " on the dish");
        }
        // Straight from its dispenser onto the dish.
        for (SpawnFoodMachine* d : k.dispensers)
            if (!d->isToTray && d->foodType == *kind && d->machineDestination == plate->machineType)
                return Make(*d, "add " + food);
        // Cooked first: one on the stove already counts for this dish.
        int& pending = cookingFor[food];
        if (pending > 0) {
            --pending;
            continue;
        }
        for (SpawnFoodMachine* d : k.dispensers) {
            if (!d->isToTray || d->foodType != *kind) continue;
            Machine* stove = k.MachineOf(d->machineDestination);
            if (!stove || !stove->GetEmptyTray()) continue;
            bool feeds =
                std::any_of(stove->listTray.begin(), stove->listTray.end(), [&](const Engine::Ref<TrayContainer>& r) {
                    auto* s = r.Get() ? r.Get()->As<TrayCookFood>() : nullptr;
                    return s && s->machineMoveTo == plate->machineType;
                });
            if (feeds) return Make(*d, "cook " + food);
        }
    }
    return std::nullopt;
}

// A new dish for an item that has none: its base food from a dispenser or a station that is tapped.
std::optional<ScriptedPlayer::Tap> Begin(const Want& w, const Kitchen& k) {
    const std::string& base = w.elements.front();
    const auto kind = Engine::EnumParse<GD::EFood>(base);
    if (!kind) return std::nullopt;
    for (SpawnFoodMachine* d : k.dispensers) {
        if (!d->isToTray || d->foodType != *kind) continue;
        Machine* to = k.MachineOf(d->machineDestination);
        if (to && to->GetEmptyTray()) return Make(*d, "start " + base);
    }
    for (ClickSpawnMachineOneClock* m : k.clickMachines) {
        if (m->FoodType() != *kind || m->IsCanNotSpawn() || !m->GetEmptyTray()) continue;
        BaseButton* button = m->baseButton.Get();
        if (!button) button = m->GetComponent<BaseButton>();
        if (Usable(button)) return Make(*button, "make " + base);
    }
    return std::nullopt;  // a station that fills itself, or no room yet
}

// What the trays hold, in one number: a tap that changed nothing leaves it as it was.
std::uint64_t KitchenFingerprint() {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (TrayContainer* t : ReadKitchen().trays) {
        FoodBase* food = t->Food();
        mix(food ? static_cast<std::uint64_t>(food->gameObject().GetInstanceID()) : 0);
        if (!food) continue;
        mix(static_cast<std::uint64_t>(StateOf(food)));
        if (auto* dish = food->As<FoodProduct>()) mix(dish->ListFoodAdded.size());
    }
    return h;
}

// Everything Plans reads that can change during a level, as numbers: the plan of an unchanged snapshot is
// the plan of the last one. Authored settings (what a dispenser makes, where a stove sends its food) and
// the customers' patience, beyond the order it puts them in, are left out. Objects are named by instance
// id, which no later object reuses.
// Appends by index into the vector's kept length: a snapshot is read every frame the player thinks, and
// this keeps each value a store instead of a call.
struct SnapshotSink {
    std::vector<std::uint64_t>& out;
    std::size_t n = 0;
    explicit SnapshotSink(std::vector<std::uint64_t>& v) : out(v) {}
    ~SnapshotSink() { out.resize(n); }
    SnapshotSink(const SnapshotSink&) = delete;
    SnapshotSink& operator=(const SnapshotSink&) = delete;
    [[gnu::always_inline]] void Put(std::uint64_t v) {
        if (n == out.size()) [[unlikely]]
            out.resize(std::max<std::size_t>(256, out.size() * 2));
        out[n++] = v;
    }
};

void ReadSnapshot(std::vector<std::uint64_t>& out) {
    SnapshotSink sink(out);
    auto id = [](const Engine::Component* c) -> std::uint64_t { return c ? c->gameObject().GetInstanceID() : 0; };
    auto text = [&sink](const std::vector<std::string>& list) {
        sink.Put(list.size());
        for (const std::string& name : list) sink.Put(std::hash<std::string_view>{}(name));
    };
    auto* level = FindCache<GameplayController>();
    sink.Put(id(level));
    if (!level) return;
    sink.Put(static_cast<std::uint64_t>(level->GameState));
    if (level->GameState != Controller::EGameplayState::Playing) return;
    for (const auto& r : level->listTrayGive) sink.Put(id(r.Get()));
    auto* machines = FindCache<MachineController>();
    sink.Put(id(machines));
    if (machines)
        for (const auto& ref : machines->machines) {
            Machine* m = ref.Get();
            sink.Put(id(m));
            if (!m) continue;
            sink.Put(m->IsTakingPart() | m->gameObject().activeInHierarchy() << 1);
            if (auto* click = m->As<ClickSpawnMachineOneClock>()) {
                BaseButton* button = click->baseButton.Get();
                if (!button) button = click->GetComponent<BaseButton>();
                sink.Put(click->IsCanNotSpawn() | Usable(button) << 1);
            }
            for (const auto& t : m->listTray) {
                TrayContainer* tray = t.Get();
                sink.Put(id(tray));
                if (!tray) continue;
                sink.Put(tray->IsUnlocked | tray->gameObject().activeInHierarchy() << 1);
                if (auto* cookGive = tray->As<TrayCookGive>()) sink.Put(cookGive->IsGiving());
                FoodBase* food = tray->Food();
                sink.Put(id(food));
                if (!food) continue;
                sink.Put(static_cast<std::uint64_t>(StateOf(food)));
                if (auto* dish = food->As<FoodProduct>()) {
                    text(dish->ListFoodAdded);
                    text(dish->listFoodComponents);
                }
            }
        }
    if (auto* container = FindCache<SpawnFoodContainer>())
        for (const auto& ref : container->spawnFoods) {
            SpawnFoodMachine* d = ref.Get();
            sink.Put(id(d));
            if (d) sink.Put(d->isUnlock | Usable(d) << 1);
        }
    // The standing customers in the order Wants puts them, with what they still wait for.
    if (auto* customers = FindCache<CustomerController>()) {
        sink.Put(1);
        static std::vector<Customer*> standing;  // kept between frames: the snapshot allocates nothing
        standing.clear();
        for (const auto& r : customers->ListStandingCustomer.Raw())
            if (Customer* c = r.Get()) standing.push_back(c);
        std::stable_sort(standing.begin(), standing.end(),
                         [](const Customer* a, const Customer* b) { return a->GetWaitTime() < b->GetWaitTime(); });
        for (Customer* c : standing) {
            sink.Put(id(c));
            sink.Put(c->isOrdered);
            sink.Put(c->FoodOrder.size());
            for (const auto& item : c->FoodOrder) {
                text(item.elements);
                text(item.staticChain);
                text(item.dynamicChain);
            }
        }
    }
}

}  // namespace

std::vector<ScriptedPlayer::Tap> ScriptedPlayer::Plans() {
    std::vector<Tap> plans;
    auto* level = FindCache<GameplayController>();
    if (!level || level->GameState != Controller::EGameplayState::Playing) return plans;
    const Kitchen k = ReadKitchen();
    auto add = [&plans](std::optional<Tap> tap) {
        if (tap) plans.push_back(std::move(*tap));
    };

    // Whatever a customer takes now goes first.
    for (TrayContainer* t : k.trays)
        if (Giveable(*level, t)) add(Make(*t, "serve " + t->Food()->FoodTypeName()));

    std::vector<Want> wants = Wants();
    AssignDishes(wants, k);

    // Ingredients cooking now, not yet claimed: each stands for one dish that needs it.
    std::map<std::string, int> cookingFor;
    for (TrayContainer* t : k.trays)
        if (auto* stove = t->As<TrayCookFood>(); stove && stove->Food()) {
            const auto state = StateOf(stove->Food());
            if (state != GD::EFoodState::Burned && state != GD::EFoodState::Burning)
                ++cookingFor[stove->Food()->FoodTypeName()];
        }

    for (const Want& w : wants)
        if (w.dish) add(Advance(w, wants, k, cookingFor));
    for (const Want& w : wants)
        if (!w.dish) add(Begin(w, k));

    // Burned food blocks its tray; throwing it away costs nothing unless throwing away fails the level.
    const auto* handle = FindService<GD::GameplayDataHandle>();
    const auto tier3 = handle ? handle->MissionTier3Kind() : std::nullopt;
    const bool trashFails = tier3 == GD::EMission::Trash || tier3 == GD::EMission::Bonus;
    if (!trashFails)
        for (TrayContainer* t : k.trays)
            if (t->As<TrayCook>() && t->Food() && StateOf(t->Food()) == GD::EFoodState::Burned)
                add(Make(*t, "throw away the burned " + t->Food()->FoodTypeName(), true));
    return plans;
}

const std::vector<ScriptedPlayer::Tap>& ScriptedPlayer::PendingPlans() {
    ReadSnapshot(snapshot_);
    const bool same = planned_ && snapshot_ == planSnapshot_ &&
                      std::all_of(planTargets_.begin(), planTargets_.end(),
                                  [](const Engine::Ref<Engine::GameObject>& t) { return t.IsLive(); });
    if (same) return plan_;
    plan_ = Plans();
    planSnapshot_.swap(snapshot_);
    planTargets_.clear();
    for (const Tap& tap : plan_) planTargets_.emplace_back(tap.target);
    planned_ = true;
    return plan_;
}

bool ScriptedPlayer::TapObject(Engine::GameObject& target, bool twice) {
    if (!Engine::EventSystem::current()) return false;
    const auto point = Engine::EventSystem::ScreenPointOf(target);
    if (!point) return false;
    // Only a tap that lands on the object: something over it (a popup, its dim) takes the tap instead.
    const auto hits = Engine::EventSystem::RaycastAll(*point);
    const Engine::GameObject* up = hits.empty() ? nullptr : hits.front().gameObject.Get();
    while (up && up != &target) up = up->parent();
    if (!up) return false;
    // Down and up are taken in two successive frames; a double tap queues two of them.
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        Engine::InputSimulator::TouchBegin(kFinger, *point);
        Engine::InputSimulator::TouchEnd(kFinger, *point);
    }
    return true;
}

std::string ScriptedPlayer::Describe(const Outcome& o) {
    if (!o.ended) return "still playing";
    return fmt::format("{}, {} star{}, {} coins, {} customer{} served", o.won ? "won" : "lost", o.stars,
                       o.stars == 1 ? "" : "s", o.coins, o.served, o.served == 1 ? "" : "s");
}

ScriptedPlayer* ScriptedPlayer::Create(const Settings& settings) {
    Engine::GameObject* object = Engine::GameObject::Create("ScriptedPlayer");
    Engine::DontDestroyOnLoad(object);
    auto* player = object->AddComponent<ScriptedPlayer>();
    player->settings = settings;
    return player;
}

bool ScriptedPlayer::Press(Engine::GameObject* button, bool twice) {
    if (!button || !button->activeInHierarchy()) return false;
    if (!TapObject(*button, twice)) return false;
    ++taps_;
    wait_ = settings.thinkSeconds;
    return true;
}

int ScriptedPlayer::burns() const {
    return static_cast<int>(
        std::count_if(leftToBurn_.begin(), leftToBurn_.end(), [](const LeftToBurn& f) { return f.burned; }));
}

bool ScriptedPlayer::LeavesToBurn(Engine::GameObject* target) {
    auto* tray = target ? target->GetComponent<TrayCook>() : nullptr;
    FoodBase* food = tray ? tray->Food() : nullptr;
    const GD::EFoodState state = food ? StateOf(food) : GD::EFoodState::Done;
    if (state != GD::EFoodState::Cooked && state != GD::EFoodState::Burning) return false;
    for (const LeftToBurn& f : leftToBurn_)
        if (f.food.Get() == &food->gameObject()) return true;
    if (static_cast<int>(leftToBurn_.size()) >= settings.letBurn) return false;
    leftToBurn_.push_back({&food->gameObject(), false});
    return true;
}

void ScriptedPlayer::WatchLevel() {
    for (LeftToBurn& f : leftToBurn_)
        if (auto* g = f.food.Get(); g && !f.burned)
            if (auto* food = g->GetComponent<FoodBase>(); food && StateOf(food) == GD::EFoodState::Burned)
                f.burned = true;
    auto* level = FindCache<GameplayController>();
    if (countedLevel_.Get() != level) {
        // From the road every level gets an outcome of its own.
        if (level && countedLevel_.Get() == nullptr && settings.fromRoad && outcome_.ended) outcome_ = {};
        countedLevel_ = level;
        servedIds_.clear();
    }
    if (!level) return;
    // A customer counts as served when its order runs out while it is still the level's.
    if (auto* customers = FindCache<CustomerController>())
        for (Customer* c : customers->ListTotalCustomer.Alive())
            if (c && c->isOrdered && c->FoodOrder.empty() && servedIds_.insert(c->CustomerID).second) ++outcome_.served;
    outcome_.coins = level->_currentCoin;
}

void ScriptedPlayer::AnswerPopups() {
    auto* level = FindCache<GameplayController>();
    auto* popups = FindService<PopupController>();
    if (!level || !popups) return;
    const bool accept = settings.offers == Offers::Accept;
    // The booster in stock: use it or not.
    if (Open(level->OutOfGoal)) {
        Press(ObjectOf(accept ? level->OutOfGoal->buttonOk : level->OutOfGoal->buttonExit));
        return;
    }
    // None in stock: buy one for diamonds when there are enough, else watch the ad, else decline. A
    // button that cannot be tapped yet (the popup still opening) is tapped at a later frame.
    if (Open(popups->ConfirmBuySupportBooster)) {
        auto& offer = *popups->ConfirmBuySupportBooster;
        const bool diamonds = UserData::UserDatabaseController::UserAssetPrimaryCurrency() >= kContinueDiamonds;
        Engine::GameObject* button = nullptr;
        if (accept && diamonds) button = ObjectOf(offer.buttonBuy);
        if (accept && !button) button = ObjectOf(offer.buttonWatchAd);
        if (!button) button = ObjectOf(offer.buttonExit);
        Press(button);
        return;
    }
    const bool won = Showing(level->Win), lost = Showing(level->Lose);
    if ((won || lost) && !outcome_.ended) {
        outcome_.ended = true;
        outcome_.won = won;
        if (auto* handle = FindService<GD::GameplayDataHandle>(); handle && won)
            for (const auto& r : UserData::UserDatabaseController::UserCountryRestaurantData())
                if (r.id == static_cast<int>(handle->restaurant))
                    for (const auto& record : r.levels)
                        if (record.id == handle->LevelData.level) outcome_.stars = record.star;
        Engine::Log("scripted player: " + Describe(outcome_));
        if (onEnd) onEnd(outcome_);
    }
    if (settings.atEnd != AtEnd::Leave) return;
    if (Open(level->Win)) Press(ObjectOf(level->Win->buttonContinue));
    else if (Open(level->Lose)) Press(ObjectOf(level->Lose->buttonBackToMap));
}

void ScriptedPlayer::PlayFromRoad() {
    auto* menu = FindService<RealMenuController>();
    if (!menu) return;
    const Engine::Ref<PopupStartLevel>& popup = menu->StartLevel;
    if (popup.IsLive() && popup->gameObject().activeInHierarchy()) {
        if (!Open(popup) || !popup->finishShow) return;
        if (Engine::GameObject* close = ObjectOf(popup->closeBoosterAnim)) {
            Press(close);
            return;
        }
        Press(ObjectOf(popup->buttonStart));
        return;
    }
    auto* road = Engine::FindObjectOfType<LevelButtonContainer>();
    if (!road || !road->unlockObject || !road->unlockObject->gameObject().activeInHierarchy()) return;
    for (Engine::Transform* t = road->unlockObject->transform().parent(); t; t = t->parent())
        if (auto* button = t->gameObject().GetComponent<MapLevelHandle>()) {
            Press(&button->gameObject());
            return;
        }
}

void ScriptedPlayer::Update() {
    WatchLevel();
    if (wait_ > 0) {
        wait_ -= Engine::Time::unscaledDeltaTime;
        return;
    }
    if (settings.fromRoad && !FindCache<GameplayController>()) {
        PlayFromRoad();
        return;
    }
    AnswerPopups();
    if (wait_ > 0 || settings.idle) return;
    const float now = Engine::Time::unscaledTime;
    std::erase_if(resting_, [now](const Resting& r) { return !r.target || r.until <= now; });
    // No tap happens before the loop presses one (and returns): the kitchen stays as it is for all of them.
    std::optional<std::uint64_t> kitchen;
    for (const Tap& tap : PendingPlans()) {
        const bool rests = std::any_of(resting_.begin(), resting_.end(),
                                       [&](const Resting& r) { return r.target.Get() == tap.target; });
        if (rests || LeavesToBurn(tap.target)) continue;
        // The same tap again with the kitchen as the last one left it did nothing: after a few, leave that
        // object alone for a while.
        Engine::Ref<Engine::GameObject> target = tap.target;
        if (!kitchen) kitchen = KitchenFingerprint();
        const bool again = last_.Get() == tap.target && lastWhy_ == tap.why && lastKitchen_ == *kitchen;
        repeats_ = again ? repeats_ + 1 : 0;
        last_ = target;
        lastWhy_ = tap.why;
        lastKitchen_ = *kitchen;
        if (repeats_ >= kRepeatsBeforeRest) {
            resting_.push_back({target, now + kRestSeconds});
            repeats_ = 0;
            continue;
        }
        if (Press(tap.target, tap.twice)) return;
    }
}

}  // namespace Panterra::App

ENGINE_COMPONENT(Panterra::App::ScriptedPlayer)
