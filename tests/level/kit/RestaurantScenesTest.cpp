// The shipped restaurant scenes: each restaurant's first level starts on its country's real data the way
// the road map starts it, its scene comes in through the loader by the restaurant's name, and every
// station, tray, dispenser and template the tutorials (or the country's own stations) address sits at its
// index with the class they rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/RestaurantScenes.h"
#include "data/userdata/FirstVisitCountry.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventSystem.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/food/ChangeShapeFood.h"
#include "kitchen/food/Donut.h"
#include "kitchen/food/FoodMix.h"
#include "kitchen/food/FoodProductCook.h"
#include "kitchen/food/FrogLegs.h"
#include "kitchen/food/Pancake.h"
#include "kitchen/food/TomatoSauce.h"
#include "kitchen/machine/CheeseCakeOvenMachine.h"
#include "kitchen/machine/CocaMachine.h"
#include "kitchen/machine/CoffeeMachine.h"
#include "kitchen/machine/DonutFryer.h"
#include "kitchen/machine/FishSteakGrillMachine.h"
#include "kitchen/machine/FoodController.h"
#include "kitchen/machine/Machine.h"
#include "kitchen/machine/MachineController.h"
#include "kitchen/machine/MaracoonOven.h"
#include "kitchen/machine/MilkShakerMachine.h"
#include "kitchen/machine/OrangeMachine.h"
#include "kitchen/machine/PanMachine.h"
#include "kitchen/machine/SoupPotMachine.h"
#include "kitchen/machine/SpawnFoodContainer.h"
#include "kitchen/machine/SpawnFoodMachine.h"
#include "kitchen/tray/TrayBurgerFryer.h"
#include "kitchen/tray/TrayChickenFryer.h"
#include "kitchen/tray/TrayCocaMachine.h"
#include "kitchen/tray/TrayCoffeeMachine.h"
#include "kitchen/tray/TrayCookGive.h"
#include "kitchen/tray/TrayCookProduct.h"
#include "kitchen/tray/TrayDonutBox.h"
#include "kitchen/tray/TrayDonutFryer.h"
#include "kitchen/tray/TrayEggsFryer.h"
#include "kitchen/tray/TrayEscargotPan.h"
#include "kitchen/tray/TrayFrogPan.h"
#include "kitchen/tray/TrayGive.h"
#include "kitchen/tray/TrayJuiceMachine.h"
#include "kitchen/tray/TrayMarzipanCatCooler.h"
#include "kitchen/tray/TrayPatisserieOven.h"
#include "level/LevelStarter.h"
#include "tests/level/kit/LevelKit.h"

namespace {

namespace GD = Panterra::GameData;
namespace M = Brasswick::Panterra::Core::Machine;
namespace F = Brasswick::Panterra::Core::Food;
using Panterra::App::RestaurantScenes;

// One object a tutorial addresses: where it sits, and the class it must be (exactly, not a subclass) or,
// for the freeze tutorial's templates, the class it must derive from.
enum class Part { Machine, Tray, Dispenser, Template };
// A row reads part, index, tray, label, class check, food. {Part::Tray, 1, 1, ...} is the second
// tray of machines[1]; the other parts leave tray at 0. The label is only printed with a failure.
// The class check is handed null when the place is empty and must answer false to that. An empty
// food means that no food is compared.
struct Slot {
    Part part;
    std::size_t index;
    std::size_t tray = 0;  // for a tray: of machine `index`
    const char* what;
    std::function<bool(const Engine::Component*)> is;
    std::string food = {};  // for a dispenser or template: its food
};
// typeid of a dereferenced pointer gives the class of the object itself, so a subclass of T fails.
// The null test has to come first, because typeid throws on a dereferenced null pointer.
template <class T>
std::function<bool(const Engine::Component*)> Exactly() {
    return [](const Engine::Component* c) { return c && typeid(*c) == typeid(T); };
}
// Accepts T and whatever derives from it. A dynamic_cast of null gives null, so an empty place
// fails here too.
template <class T>
std::function<bool(const Engine::Component*)> Derived() {
    return [](const Engine::Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
}

// The two minimums are lower bounds: a scene may hold more machines and templates than the table
// names. The slots are checked one by one, so two rows may name the same place to ask two things
// of it, as the milkshake machine's rows do with its exact class and its base.
struct Truck {
    GD::ERestaurant restaurant;
    std::size_t minMachines, minTemplates;
    std::vector<Slot> slots;
};

// The indices are positions in the scene's own lists, so putting a machine, dispenser or template
// in front of others in a scene shifts the rows after it. The table is built on the first call and
// lives to the end of the run, which lets callers keep references into it.
const std::vector<Truck>& Trucks() {
    static const std::vector<Truck> trucks{
        {GD::ERestaurant::DonutTruck,
         3,
         2,
         {{Part::Machine, 0, 0, "the fryer", Exactly<M::DonutFryer>()},
          {Part::Tray, 0, 0, "the fryer's tray", Exactly<TrayDonutFryer>()},
          {Part::Tray, 1, 0, "donut box tray 0", Exactly<TrayDonutBox>()},
          {Part::Tray, 1, 1, "donut box tray 1", Exactly<TrayDonutBox>()},
          {Part::Machine, 2, 0, "the milkshake machine", Exactly<M::MilkShakerMachine>()},
          {Part::Machine, 2, 0, "the milkshake machine, spawning on one clock", Derived<M::AutoSpawnMachineOneClock>()},
          {Part::Dispenser, 0, 0, "the dough", Exactly<SpawnFoodMachine>(), "Donut"},
          {Part::Dispenser, 1, 0, "the almond slice", Exactly<SpawnFoodMachine>(), "AlmondSlice"},
          {Part::Dispenser, 2, 0, "the topping", Exactly<SpawnFoodMachine>(), "ChocolateIcing"},
          {Part::Template, 0, 0, "the donut", Exactly<F::Donut>(), "Donut"},
          {Part::Template, 1, 0, "the topping", Exactly<F::FoodMix>(), "ChocolateIcing"}}},
        {GD::ERestaurant::BurgerTruck,
         5,
         1,
         {{Part::Tray, 3, 0, "the burger's give tray", Derived<TrayGive>()},
          {Part::Tray, 4, 0, "the patty fryer", Exactly<TrayBurgerFryer>()},
          {Part::Dispenser, 0, 0, "the chicken", Exactly<SpawnFoodMachine>(), "Sausage"},
          {Part::Dispenser, 1, 0, "the patty", Exactly<SpawnFoodMachine>(), "Burgers"},
          {Part::Dispenser, 2, 0, "the bun", Exactly<SpawnFoodMachine>(), "BurgerBuns"},
          {Part::Dispenser, 3, 0, "the vegetable", Exactly<SpawnFoodMachine>(), "Tomato"},
          {Part::Dispenser, 6, 0, "the mustard", Exactly<SpawnFoodMachine>(), "Mustard"},
          {Part::Machine, 0, 0, "the soda machine", Exactly<M::CocaMachine>()},
          {Part::Tray, 0, 0, "the soda tray", Exactly<TrayCocaMachine>()},
          {Part::Tray, 5, 0, "the deep fryer", Exactly<TrayChickenFryer>()}}},
        {GD::ERestaurant::BreakfastDinnerTruck,
         7,
         7,
         {{Part::Tray, 0, 0, "the pancake skillet", Exactly<TrayCookProduct>()},
          {Part::Tray, 1, 0, "the pancake's give tray", Derived<TrayContainer>()},
          {Part::Tray, 2, 0, "the egg fryer", Exactly<TrayEggsFryer>()},
          {Part::Machine, 3, 0, "the juicer", Exactly<M::OrangeMachine>()},
          {Part::Tray, 3, 0, "the juice's cooking tray", Exactly<TrayCookGive>()},
          {Part::Tray, 6, 0, "the freeze tutorial's third tray", Derived<TrayContainer>()},
          {Part::Dispenser, 0, 0, "the batter", Exactly<SpawnFoodMachine>(), "PancakeBatter"},
          {Part::Dispenser, 1, 0, "the syrup", Exactly<SpawnFoodMachine>(), "PancakeSyrup"},
          {Part::Template, 0, 0, "template 0, a cooking product", Derived<F::FoodProductCook>(), "Eggs"},
          {Part::Template, 6, 0, "template 6, a cooking product", Derived<F::FoodProductCook>(), "PancakeBatter"},
          {Part::Template, 6, 0, "the pancake", Exactly<F::Pancake>(), "PancakeBatter"}}},
        {GD::ERestaurant::SteakGrillTruck,
         7,
         1,
         {{Part::Machine, 6, 0, "the cheesecake oven", Exactly<M::CheeseCakeOvenMachine>()},
          {Part::Dispenser, 5, 0, "the soup vegetables", Exactly<SpawnFoodMachine>(), "SoupVegetable"},
          {Part::Machine, 3, 0, "the soup pot", Exactly<M::SoupPotMachine>()},
          {Part::Machine, 4, 0, "the coffee machine", Exactly<M::CoffeeMachine>()},
          {Part::Tray, 4, 0, "the coffee tray", Exactly<TrayCoffeeMachine>()},
          {Part::Machine, 5, 0, "the fish grill", Exactly<M::FishSteakGrillMachine>()}}},
    };
    return trucks;
}

// Paris's stations, by the scene's order: each machine with the station class its trays rely on.
const std::vector<Truck>& ParisRestaurants() {
    // The three macaroon ovens share one class, so these rows prove that an oven stands at 5, 6
    // and 7 but not which colour it makes. The minimums count machines and templates in the same
    // way as for the trucks.
    static const std::vector<Truck> restaurants{
        {GD::ERestaurant::PatisserieTruck,
         6,
         7,
         {{Part::Tray, 0, 0, "the croissant oven", Exactly<TrayPatisserieOven>()},
          {Part::Tray, 1, 0, "the croissant plate", Exactly<TrayGive>()},
          {Part::Tray, 2, 0, "the custard cooler", Exactly<TrayMarzipanCatCooler>()},
          {Part::Tray, 3, 0, "the custard plate", Exactly<TrayGive>()},
          {Part::Machine, 4, 0, "the hot chocolate machine", Exactly<M::CoffeeMachine>()},
          {Part::Tray, 4, 0, "the hot chocolate tray", Exactly<TrayCoffeeMachine>()},
          {Part::Dispenser, 0, 0, "the croissant", Exactly<SpawnFoodMachine>(), "Croissant"},
          {Part::Template, 0, 0, "the croissant", Exactly<F::FoodProductCook>(), "Croissant"}}},
        {GD::ERestaurant::Cafe,
         9,
         10,
         {{Part::Machine, 0, 0, "the frog legs pan", Exactly<FrogLegsPan>()},
          {Part::Tray, 0, 0, "the frog legs pan's tray", Exactly<TrayFrogPan>()},
          {Part::Tray, 1, 0, "the frog legs plate", Exactly<TrayGive>()},
          {Part::Machine, 2, 0, "the escargot pan", Exactly<ChangeColorPan>()},
          {Part::Tray, 2, 0, "the escargot pan's tray", Exactly<TrayEscargotPan>()},
          {Part::Machine, 4, 0, "the juice machine", Exactly<M::AutoSpawnMachineMultipleClock>()},
          {Part::Tray, 4, 0, "the juice tray", Exactly<TrayJuiceMachine>()},
          {Part::Machine, 5, 0, "the blue macaroon oven", Exactly<M::MaracoonOven>()},
          {Part::Machine, 6, 0, "the pink macaroon oven", Exactly<M::MaracoonOven>()},
          {Part::Machine, 7, 0, "the green macaroon oven", Exactly<M::MaracoonOven>()},
          {Part::Template, 0, 0, "the frog legs", Exactly<F::FrogLegs>(), "FrogLegs"},
          {Part::Template, 3, 0, "the escargot", Exactly<F::ChangeShapeFood>(), "Escargot"},
          {Part::Template, 5, 0, "the tomato sauce", Exactly<F::TomatoSauce>(), "TomatoSauce"}}},
        {GD::ERestaurant::FineDining,
         7,
         10,
         {{Part::Tray, 0, 0, "the confit pan", Exactly<TrayCookProduct>()},
          {Part::Tray, 2, 0, "the tartare fridge", Exactly<TrayCookProduct>()},
          {Part::Machine, 4, 0, "the juice shaker", Exactly<M::AutoSpawnMachineMultipleClock>()},
          {Part::Tray, 4, 0, "the mocktail tray", Exactly<TrayCookGive>()},
          {Part::Tray, 5, 0, "the cheese plate", Exactly<TrayGive>()},
          {Part::Dispenser, 6, 0, "the cheese", Exactly<SpawnFoodMachine>(), "CheesePiece"},
          {Part::Template, 0, 0, "the duck confit", Exactly<F::ChangeShapeFood>(), "DuckConfit"},
          {Part::Template, 3, 0, "the tuna tartare", Exactly<F::ChangeShapeFood>(), "TunaTartare"},
          {Part::Template, 4, 0, "the avocado", Exactly<F::FoodMix>(), "Avocado"}}},
    };
    return restaurants;
}

// Finds one of the level's controllers in the cache; the caller has to check for null. It is not
// LevelRig::Level(), which gives the gameplay controller and is called by its full name further
// down.
template <class T>
T* Level() {
    return FindCache<T>();
}

// The restaurant's first level on its country's real data: its scene by name, the table's parts at their
// indices, a station for every machine of the data, and every part in reach of a finger.
void CheckScene(const Truck& truck, const std::string& country) {
    {
        // The enum's name serves as the name of the scene, of its registered description and of
        // the restaurant in the data, so all three must be spelled alike.
        const std::string name(Engine::EnumName(truck.restaurant));
        SCOPED_TRACE(name);
        LevelKit::LevelRig kit;
        // The first country needs no preparation. Any other must be given its first-visit state
        // before the level starts. Both results are dereferenced unchecked, so `country` must be
        // the exact name of an ECountry value that has such a state.
        if (country != Panterra::UserData::UserDatabaseController::kFirstCountryName)
            Panterra::UserData::UserDatabaseController::SetUserCountryStateByData(
                *Panterra::UserData::FirstVisitCountry(*Engine::EnumParse<GD::ECountry>(country)));
        // The kit's own small BurgerTruck gives way to the shipped one; the kit has registered the rest.
        const auto registered = RestaurantScenes::Register();
        // Without this check a BurgerTruck that was not registered would leave the kit's small
        // scene in place, and the failures below would be about the wrong kitchen.
        EXPECT_NE(std::find(registered.begin(), registered.end(), name), registered.end()) << "no shipped description";
        kit.menu->InitializeDataLevel();
        // The data arrive over several frames, and FindRestaurant can only be asked once they are
        // in.
        ASSERT_TRUE(kit.world.RunUntil([&] { return kit.menu->IsDataLoaded(); }, 5));
        const GD::RestaurantData* data = kit.menu->FindRestaurant(name);
        ASSERT_NE(data, nullptr);
        ASSERT_NE(LevelStarter::StartLevel(truck.restaurant, data->levels.front()), nullptr);
        // The level's data are fitted on the loader's worker, a thread of its own: give it frames enough.
        ASSERT_TRUE(kit.RunUntilPlaying(600));
        ASSERT_NE(Engine::SceneManager::GetSceneByName(name), nullptr);

        auto* machines = Level<MachineController>();
        auto* foods = Level<FoodController>();
        auto* dispensers = Level<SpawnFoodContainer>();
        // Fatal, since everything below reads through these three. An ASSERT leaves CheckScene
        // only, so the loop in the test still goes on to the next restaurant.
        ASSERT_TRUE(machines && foods && dispensers);
        EXPECT_GE(machines->machines.size(), truck.minMachines);
        EXPECT_GE(foods->foods.size(), truck.minTemplates);

        for (const Slot& s : truck.slots) {
            SCOPED_TRACE(s.what);
            // An empty place leaves these at null and None, and the checks after the switch then
            // report it under the row's label.
            const Engine::Component* c = nullptr;
            GD::EFood food = GD::EFood::None;
            switch (s.part) {
                case Part::Machine:
                    ASSERT_LT(s.index, machines->machines.size());
                    c = machines->machines[s.index].Get();
                    break;
                case Part::Tray: {
                    // Two lists are walked, so both indices are checked before use: row {1, 1}
                    // needs at least two machines, and at least two trays on the second.
                    ASSERT_LT(s.index, machines->machines.size());
                    auto* m = machines->machines[s.index].Get();
                    ASSERT_NE(m, nullptr);
                    ASSERT_LT(s.tray, m->listTray.size());
                    c = m->listTray[s.tray].Get();
                    break;
                }
                case Part::Dispenser: {
                    ASSERT_LT(s.index, dispensers->spawnFoods.size());
                    auto* d = dispensers->spawnFoods[s.index].Get();
                    // The class check takes the plain component, while the food can only be read
                    // through the typed pointer, so both are taken here.
                    c = d;
                    if (d) food = d->foodType;
                    break;
                }
                case Part::Template: {
                    ASSERT_LT(s.index, foods->foods.size());
                    auto* f = foods->foods[s.index].Get();
                    c = f;
                    if (f) food = f->foodType;
                    break;
                }
            }
            // A failure prints the class that was found, in the compiler's own spelling, or
            // "nothing" for an empty place.
            EXPECT_TRUE(s.is(c)) << (c ? typeid(*c).name() : "nothing");
            if (!s.food.empty()) {
                EXPECT_EQ(Engine::EnumName(food), s.food);
            }
        }

        // Every station of the restaurant's data stands in the scene with a tray for each slot its
        // upgrades open; the scene has none the data lacks but the bin every kitchen has.
        std::map<std::string, std::size_t> trays;
        // Trays are summed over all machines of a type: two machines with 2 and 1 trays count as
        // 3. A machine without trays still gets an entry of 0, so the search for stray stations
        // below sees it.
        for (const auto& ref : machines->machines)
            if (auto* m = ref.Get()) trays[std::string(Engine::EnumName(m->machineType))] += m->listTray.size();
        // The bin is put in beforehand because it has no entry in the restaurant's data and would
        // otherwise be reported as a stray station.
        std::set<std::string> stations{"RecycleBin"};
        for (const auto& m : data->machineData) {
            stations.insert(m.type);
            int slots = 0;
            // The largest slot count of all upgrades is what the scene must offer: upgrades with
            // 1, 2 and 3 slots need three trays, even though the first level opens fewer.
            for (const auto& u : m.upgrade) slots = std::max(slots, u.slot);
            // Looking up a type that the scene lacks adds it with 0 trays. The loop below is not
            // disturbed by that, as the type is already among the stations.
            EXPECT_GE(trays[m.type], static_cast<std::size_t>(slots)) << m.type;
        }
        for (const auto& [type, count] : trays)
            EXPECT_TRUE(stations.count(type)) << type << " is no station of " << name;
        // Every food has its template, and every dispenser gives a food of the restaurant.
        std::set<std::string> templated, dispensed;
        // Sets, because a food may have several templates or dispensers and only its presence
        // counts. Empty references are passed over.
        for (const auto& ref : foods->foods)
            if (auto* f = ref.Get()) templated.insert(std::string(Engine::EnumName(f->foodType)));
        for (const auto& ref : dispensers->spawnFoods)
            if (auto* d = ref.Get()) dispensed.insert(std::string(Engine::EnumName(d->foodType)));
        // Checked from the data to the scene: a template for a food outside the data is not
        // reported here.
        for (const auto& f : data->foodData) EXPECT_TRUE(templated.count(f.type)) << f.type << " has no template";
        // Checked the other way round, from the scene to the data: a food that no dispenser gives
        // is no failure, but a dispenser with a foreign food is.
        for (const auto& d : dispensed) {
            bool own =
                std::any_of(data->foodData.begin(), data->foodData.end(), [&](const auto& f) { return f.type == d; });
            EXPECT_TRUE(own) << d << " is no food of " << name;
        }

        // A finger reaches every tray, dispenser and machine button the level shows: each is the topmost
        // object at its own screen point, on screen, once the first unlocks have popped in.
        kit.world.RunFor(2.5f);
        // Plain pointers will do, since no frame runs between collecting the objects and testing
        // them, so the level cannot destroy one in between.
        std::vector<const Engine::GameObject*> touchable;
        for (const auto& ref : machines->machines) {
            auto* m = ref.Get();
            if (!m) continue;
            // A machine counts only if it is a button itself; its trays are added either way.
            if (m->GetComponent<Panterra::Utility::BaseButton>()) touchable.push_back(&m->gameObject());
            for (const auto& t : m->listTray)
                if (t.Get()) touchable.push_back(&t->gameObject());
        }
        for (const auto& ref : dispensers->spawnFoods)
            if (ref.Get()) touchable.push_back(&ref->gameObject());
        for (const Engine::GameObject* g : touchable) {
            if (!g->activeInHierarchy()) continue;  // locked at this level
            // An object without a screen point ends the check of this restaurant, because the
            // lines below read the point.
            auto point = Engine::EventSystem::ScreenPointOf(*g);
            ASSERT_TRUE(point) << g->Path();
            // The screen is 1080 by 1920 and the edges do not count as on it: x = 0 and x = 1080
            // both fail.
            EXPECT_TRUE(point->x > 0 && point->x < 1080 && point->y > 0 && point->y < 1920) << g->Path();
            // The first hit is the topmost, and it must be this very object: a child or neighbour
            // lying over its point fails as well, and is named in the message.
            auto hits = Engine::EventSystem::RaycastAll(*point);
            EXPECT_TRUE(!hits.empty() && hits.front().gameObject.Get() == g)
                << g->Path() << " is covered by " << (hits.empty() ? "nothing" : hits.front().gameObject->Path());
        }

        // The level plays on: the first customers come and order from the real dishes.
        EXPECT_TRUE(kit.world.RunUntil([] { return LevelKit::LevelRig::Level()->CurrentCustomer > 0; }, 15));
        // Nothing is asserted afterwards. These seconds let the customer who has come be handled
        // by the real scene, so that a crash in that code would show up here.
        kit.world.RunFor(3);
    }
}

}  // namespace

// Each truck gets a whole run of its own: CheckScene builds a rig, loads the data, starts the
// first level and drops the rig before the next truck begins.
TEST(RestaurantScenes, EachTruckLoadsByNameOnTheRealDataWithTheTutorialsPartsAtTheirIndices) {
    for (const Truck& truck : Trucks()) CheckScene(truck, "NewYork");
}

// The same checks as for the trucks, but the country's first-visit state is set up first, as Paris
// is not the country a new player begins in.
TEST(RestaurantScenes, EachParisRestaurantLoadsByNameWithItsStationsInPlaceAndEveryPartReachable) {
    for (const Truck& truck : ParisRestaurants()) CheckScene(truck, "Paris");
}

// Tomato sauce goes onto dishes only: a dispenser that sent it to a tray would leave it there for ever.
TEST(RestaurantScenes, NoParisDispenserPutsTomatoSauceOnATray) {
    // Reads the layout files alone and starts no level. The names are written out here, so a
    // restaurant added to the Paris table has to be added to this list too.
    for (const char* name : {"PatisserieTruck", "Cafe", "FineDining"}) {
        const Engine::Json& layout = Engine::Assets::LoadJson(RestaurantScenes::LayoutKey(name));
        for (const auto& d : layout.at("dispensers"))
            if (d.at("foodType") == "TomatoSauce") {
                // A dispenser that does not mention isToTray counts as false and passes; only one
                // that sets it to true fails.
                EXPECT_FALSE(d.value("isToTray", false)) << name << "'s " << d.at("name");
            }
    }
}
