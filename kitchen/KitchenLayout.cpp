/*
 * Turns a short kitchen layout in JSON into full scene JSON and loads it. Builder makes one group
 * node each for machines, dispensers and food templates, and as each entry is built its object
 * path is added to a list. Those lists then become fields of the controllers on the root, so the
 * groups must be built before the root. Each entry passes through the same steps: keys checked,
 * name read, fields expanded, components and children assembled, extras appended. Layout errors
 * are thrown as FieldError with the asset and the place in the layout.
 */
#include "kitchen/KitchenLayout.h"

#include <cstdint>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/base/Json.h"

namespace Brasswick::Panterra::Core {

using Engine::FieldError;
using Engine::Json;

namespace {

// One list serves machines, dispensers and foods, so a key meant for one kind passes the check on
// another and is simply not read there. A new key must be added here, or CheckKeys rejects the
// entries that use it.
const char* const kEntryKeys[] = {
    "name",        "type",    "fields",  "position",   "active",     "components",         "children",
    "machineType", "trays",   "tray",    "trayFields", "foodType",   "machineDestination", "isToTray",
    "dish",        "overlay", "release", "picture",    "trayPicture"};

// What a machine's button release may run; the stations bind it in code when they wake.
const char* const kReleaseOperations[] = {"SpawnFood"};

// The cooking trays: a double tap throws their burned food away, so they listen for it unless their entry
// says otherwise (a burned food would block its tray for the rest of the level).
// clang-format off
const char* const kCookingTrays[] = {
    "TrayCook", "TrayCookFood", "TrayCookProduct", "TrayCookGive", "TrayBurgerFryer", "TrayChickenFryer",
    "TrayDonutFryer", "TrayEggsFryer", "TrayCoffeeMachine",
    "TrayFrogPan", "TrayEscargotPan", "TrayRamenPan", "TrayBentoOmelettePan", "TrayShrimpGrill",
    "TrayMarzipanCatCooler", "TrayPatisserieOven", "TrayPizzaOven",
    "TraySodaMachine", "TrayJuiceMachine"};
// clang-format on

struct Builder {
    // Heads each error message; Build also uses it as the scene name when the layout gives none.
    std::string asset;

    // Being noreturn, it lets callers go on after a failed check without a return of their own.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw FieldError(asset + ": " + where + ": " + what);
    }

    void CheckKeys(const Json& entry, const std::string& where) const {
        if (!entry.is_object()) Fail(where, "expected an object");
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            bool known = false;
            for (const char* k : kEntryKeys) known = known || it.key() == k;
            if (!known) Fail(where, "unknown key '" + it.key() + "'");
        }
    }

    std::string NameOf(const Json& entry, const std::string& where) const {
        auto it = entry.find("name");
        if (it == entry.end() || !it->is_string() || it->get<std::string>().empty()) Fail(where, "needs a \"name\"");
        auto name = it->get<std::string>();
        // Paths are joined with '/', so a name holding one would read as two levels and references
        // to the object would miss it.
        if (name.find('/') != std::string::npos) Fail(where, "a name holds no '/'");
        return name;
    }

    // An absent key gives the default, but a present one must be a real boolean: 1 or "true"
    // fails.
    bool Flag(const Json& entry, const char* key, bool dflt, const std::string& where) const {
        auto it = entry.find(key);
        if (it == entry.end()) return dflt;
        if (!it->is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
        return it->get<bool>();
    }

    // "~" is the entry's own path.
    static Json Expand(const Json& v, const std::string& self) {
        // With self "A/B", "~" becomes "A/B" and "~/Food" becomes "A/B/Food", since substr(1)
        // keeps the slash. A text like "~x" is left alone.
        if (v.is_string()) {
            auto s = v.get<std::string>();
            if (s == "~") return self;
            if (s.rfind("~/", 0) == 0) return self + s.substr(1);
            return v;
        }
        if (v.is_array() || v.is_object()) {
            Json out = v;
            // Goes through nested arrays and objects at any depth; in objects the values are
            // expanded, the keys are not.
            for (auto it = out.begin(); it != out.end(); ++it) *it = Expand(*it, self);
            return out;
        }
        return v;
    }

    // Gives an empty object when the entry has no "fields", so callers can add their defaults
    // without checking first.
    Json Fields(const Json& entry, const std::string& self, const std::string& where) const {
        Json fields = Json::object();
        if (auto it = entry.find("fields"); it != entry.end()) {
            if (!it->is_object()) Fail(where, "\"fields\" must be an object");
            fields = Expand(*it, self);
        }
        return fields;
    }

    // Leaves "fields" out when there are none, which keeps the scene JSON short.
    static Json Component(const std::string& type, Json fields = Json::object()) {
        Json c = {{"type", type}};
        if (!fields.empty()) c["fields"] = std::move(fields);
        return c;
    }

    // Empty lists are left out as well, so later code must test for "components" or "children"
    // before appending, as Extras does.
    static Json Object(const std::string& name, Json components = Json::array(), Json children = Json::array()) {
        Json o = {{"name", name}};
        if (!components.empty()) o["components"] = std::move(components);
        if (!children.empty()) o["children"] = std::move(children);
        return o;
    }

    // Position, activity and the passed-through components and children.
    void Extras(const Json& entry, Json& object, const std::string& self, const std::string& where) const {
        // Position and activity are copied as they stand, without a type check here.
        if (auto it = entry.find("position"); it != entry.end()) object["position"] = *it;
        if (auto it = entry.find("active"); it != entry.end()) object["active"] = *it;
        if (auto it = entry.find("components"); it != entry.end()) {
            if (!it->is_array()) Fail(where, "\"components\" must be an array");
            if (!object.contains("components")) object["components"] = Json::array();
            // Appended after the built components. Child lists work the same way, so a built child
            // keeps its index; Machine relies on that to find a tray's food.
            for (auto& c : *it) object["components"].push_back(Expand(c, self));
        }
        if (auto it = entry.find("children"); it != entry.end()) {
            if (!it->is_array()) Fail(where, "\"children\" must be an array");
            if (!object.contains("children")) object["children"] = Json::array();
            for (auto& c : *it) object["children"].push_back(Expand(c, self));
        }
    }

    // What a finger taps gets a touch area of the default picture's size, unless its entry brings its own.
    static void Touchable(const Json& entry, Json& components) {
        // The entry's own components are added later by Extras, so adding a default here as well
        // would leave two touch areas on one object.
        if (auto it = entry.find("components"); it != entry.end() && it->is_array())
            for (const auto& c : *it)
                if (c.is_object() && c.value("type", "") == "PointerArea") return;
        components.push_back(Component("PointerArea"));
    }

    std::string TypeOf(const Json& entry, const char* fallback, const std::string& where) const {
        auto it = entry.find("type");
        if (it == entry.end()) return fallback;
        if (!it->is_string()) Fail(where, "\"type\" must be a text");
        return it->get<std::string>();
    }

    // Called after Fields, so a key written directly on the entry wins over the same key inside
    // "fields".
    static void Copy(const Json& entry, Json& fields, const char* key) {
        if (auto it = entry.find(key); it != entry.end()) fields[key] = *it;
    }

    // Builds the machine in order: its fields, the list of tray entries, each tray with its food
    // node, then the machine's own components and extras. The tray paths gathered on the way
    // become listTray.
    Json Machine(const Json& entry, std::size_t index, Json& refs) const {
        const std::string where = "machines[" + std::to_string(index) + "]";
        CheckKeys(entry, where);
        const std::string name = NameOf(entry, where);
        const std::string self = KitchenLayout::MachinePath(name);
        Json fields = Fields(entry, self, where);
        Copy(entry, fields, "machineType");
        // "trays": a count of trays of the machine's tray type, or one entry per tray: its type, or
        // {"type", "fields", "name"}.
        Json trayEntries = Json::array();
        if (auto it = entry.find("trays"); it != entry.end()) {
            // A count is read whole and bounded: a huge one would build that many trays before anything failed.
            constexpr std::int64_t kMaxTrays = 64;
            // Only whole numbers count here; 3.0 is neither an integer nor a list and is rejected
            // below.
            if (it->is_number_integer()) {
                const auto count = it->get<std::int64_t>();
                if (count < 0 || count > kMaxTrays) Fail(where, "\"trays\" must be a count from 0 to 64 or a list");
                // An empty object per tray lets the loop below treat a count like a list whose
                // entries take the defaults.
                for (std::int64_t i = 0; i < count; ++i) trayEntries.push_back(Json::object());
            } else if (it->is_array()) {
                trayEntries = *it;
            } else {
                Fail(where, "\"trays\" must be a count or a list");
            }
        }
        // The type for trays that don't name one: "tray" replaces it for the whole machine, and a
        // tray's own type replaces that.
        std::string trayType = "TrayContainer";
        if (auto it = entry.find("tray"); it != entry.end()) {
            if (!it->is_string()) Fail(where, "\"tray\" must be a text");
            trayType = it->get<std::string>();
        }
        const Json machineImage = PictureFields(entry, "picture", where);
        const Json trayImage = PictureFields(entry, "trayPicture", where);
        Json children = Json::array();
        Json listTray = Json::array();
        // Changes the tray positions below, so it must be known before the loop.
        const bool ownButton = entry.contains("release");
        for (std::size_t i = 0; i < trayEntries.size(); ++i) {
            const Json& t = trayEntries[i];
            const std::string trayWhere = where + ".trays[" + std::to_string(i) + "]";
            // Defaults that the entry may replace. The third tray is "Tray2", as the names count
            // from 0.
            std::string type = trayType;
            std::string trayName = "Tray" + std::to_string(i);
            Json own = Json::object();
            if (t.is_string()) {
                type = t.get<std::string>();
            } else if (t.is_object()) {
                // Trays accept a smaller set of keys than whole entries, so they have their own
                // check instead of CheckKeys.
                for (auto k = t.begin(); k != t.end(); ++k)
                    if (k.key() != "type" && k.key() != "fields" && k.key() != "name" && k.key() != "position" &&
                        k.key() != "active" && k.key() != "components" && k.key() != "children")
                        Fail(trayWhere, "unknown key '" + k.key() + "'");
                if (t.contains("type")) {
                    if (!t["type"].is_string()) Fail(trayWhere, "\"type\" must be a text");
                    type = t["type"].get<std::string>();
                }
                if (t.contains("name")) {
                    if (!t["name"].is_string()) Fail(trayWhere, "\"name\" must be a text");
                    // NameOf adds the checks for an empty name and for '/'.
                    trayName = NameOf(t, trayWhere);
                }
                if (t.contains("fields")) {
                    if (!t["fields"].is_object()) Fail(trayWhere, "\"fields\" must be an object");
                    own = t["fields"];
                }
            } else {
                Fail(trayWhere, "expected a tray type or an object");
            }
            // Built after the name is settled, because the expanded fields, the food container and
            // listTray all use this path.
            const std::string trayPath = self + "/" + trayName;
            Json trayFields = Json::object();
            if (auto it = entry.find("trayFields"); it != entry.end()) {
                if (!it->is_object()) Fail(where, "\"trayFields\" must be an object");
                // Shared fields are expanded again for each tray, so "~" means that tray and not
                // the machine: "~/Food" points to a different node in each one.
                trayFields = Expand(*it, trayPath);
            }
            // The tray's own fields come second and so replace shared ones of the same key. The
            // defaults below fill in only what neither has set, so an explicit false for
            // detectDoubleClick holds.
            for (auto k = own.begin(); k != own.end(); ++k) trayFields[k.key()] = Expand(*k, trayPath);
            if (!trayFields.contains("detectDoubleClick") && KitchenLayout::ListensForDoubleTap(type))
                trayFields["detectDoubleClick"] = true;
            // Points to the "Food" child that is created with the tray a few lines below; the two
            // names must stay the same.
            if (!trayFields.contains("foodContainer")) trayFields["foodContainer"] = trayPath + "/Food";
            Json trayComponents = Json::array({Component(type, trayFields), Component("Image", trayImage)});
            // A tray given as a text has no components of its own, so an empty object stands in
            // for it.
            Touchable(t.is_object() ? t : Json::object(), trayComponents);
            Json tray = Object(trayName, std::move(trayComponents), Json::array({Object("Food")}));
            // Trays sit in a row centred on the machine, whose body picture spans them; a machine with its own
            // button keeps its origin for it, and its trays follow.
            const int x = ownButton ? static_cast<int>(i + 1) * 100
                                    : static_cast<int>(i) * 100 - static_cast<int>(trayEntries.size() - 1) * 50;
            tray["position"] = Json::array({x, 0});
            // Its own position, clocks, smoke, marks and lids; the food draws over all but its clocks and locks.
            if (t.is_object()) {
                Extras(t, tray, trayPath, trayWhere);
                // The food node is the first child, since Extras only appends. It is taken out and
                // stacked again, so that authored children can go beneath it.
                Json food = Json::array({tray["children"][0]});
                Json own = tray["children"];
                own.erase(own.begin());
                tray["children"] = Stack(std::move(own), std::move(food));
            }
            children.push_back(std::move(tray));
            listTray.push_back(trayPath);
        }
        // A listTray written in the layout is kept, even if it names other trays than those built
        // here.
        if (!fields.contains("listTray")) fields["listTray"] = listTray;
        Json components =
            Json::array({Component(TypeOf(entry, "Machine", where), fields), Component("Image", machineImage)});
        // "release": the operation its own button runs; the button goes on the machine's object.
        if (auto it = entry.find("release"); it != entry.end()) {
            bool known = false;
            // A value that isn't a text fails as well. The operation's name is checked but not
            // written to the scene; just the button is added.
            for (const char* op : kReleaseOperations)
                known = known || (it->is_string() && it->get<std::string>() == op);
            if (!known) Fail(where, "\"release\" names no operation a machine's button runs (SpawnFood)");
            Touchable(entry, components);
            components.push_back(Component("BaseButton"));
        }
        Json object = Object(name, std::move(components));
        // The object has no children yet at this point, so afterwards "children" holds only the
        // authored ones. That is what lets Stack tell them from the trays.
        Extras(entry, object, self, where);
        // The machine's own pictures (pots, bodies, lids) draw under its trays, so that the food on them
        // shows.
        Json stacked = Stack(object.value("children", Json::array()), std::move(children));
        if (!stacked.empty()) object["children"] = std::move(stacked);
        // Added last, once the machine is complete; the list keeps the order of the layout.
        refs.push_back(self);
        return object;
    }

    // Authored children around the built ones (trays, a tray's food): those named for a clock or a lock
    // draw over them, the rest under them.
    static Json Stack(Json authored, Json built) {
        // Later children draw over earlier ones, so the result runs from bottom to top: plain
        // authored children, built ones, then clocks and locks. Each group keeps its own order.
        Json under = Json::array(), over = Json::array();
        for (auto& c : authored) {
            const std::string n = c.value("name", "");
            // "Clock" counts anywhere in the name, "Lock" only at its start: "BigClock" and
            // "Lock1" go over, "PadLock" goes under.
            const bool above = n.find("Clock") != std::string::npos || n.rfind("Lock", 0) == 0;
            (above ? over : under).push_back(std::move(c));
        }
        for (auto& b : built) under.push_back(std::move(b));
        for (auto& c : over) under.push_back(std::move(c));
        return under;
    }

    // An Image's fields for the picture an entry names ("picture": the machine's body, "trayPicture": its
    // trays), before any level's picture replaces it. "" leaves the image clear (a touch area the machine's
    // skeleton draws over).
    Json PictureFields(const Json& entry, const char* key, const std::string& where) const {
        auto it = entry.find(key);
        // No key means no fields, so the Image keeps its defaults. That differs from an empty
        // text, which sets its alpha to 0.
        if (it == entry.end()) return Json::object();
        if (!it->is_string()) Fail(where, std::string("\"") + key + "\" must be a text");
        if (it->get<std::string>().empty()) return Json{{"color", {1, 1, 1, 0}}};
        return Json{{"sprite", *it}};
    }

    // A simpler form of Machine: one object with an image and a touch area, without trays. The
    // three copied keys are shortcuts for fields of the station component.
    Json Dispenser(const Json& entry, std::size_t index, Json& refs) const {
        const std::string where = "dispensers[" + std::to_string(index) + "]";
        CheckKeys(entry, where);
        const std::string name = NameOf(entry, where);
        const std::string self = KitchenLayout::DispenserPath(name);
        Json fields = Fields(entry, self, where);
        Copy(entry, fields, "foodType");
        Copy(entry, fields, "machineDestination");
        Copy(entry, fields, "isToTray");
        Json components =
            Json::array({Component(TypeOf(entry, "SpawnFoodMachine", where), fields), Component("Image")});
        Touchable(entry, components);
        Json object = Object(name, std::move(components));
        Extras(entry, object, self, where);
        refs.push_back(self);
        return object;
    }

    // Builds a template with up to three pictures as children: the dish at the bottom, the food
    // image, and the burning overlay on top. Each optional picture comes with a field holding its
    // path, unless the layout has set that field.
    Json Food(const Json& entry, std::size_t index, Json& refs) const {
        const std::string where = "foods[" + std::to_string(index) + "]";
        CheckKeys(entry, where);
        const std::string name = NameOf(entry, where);
        const std::string self = KitchenLayout::TemplatePath(name);
        const std::string type = TypeOf(entry, "FoodBase", where);
        Json fields = Fields(entry, self, where);
        Copy(entry, fields, "foodType");
        // Names the "Image" child made on the next line, so the two must change together.
        if (!fields.contains("foodImage")) fields["foodImage"] = self + "/Image";
        Json children = Json::array({Object("Image", Json::array({Component("Image")}))});
        const bool cooks = type == "FoodCook" || type == "FoodProductCook";
        // The two cooking types get the overlay by default; "overlay" on the entry can add it to
        // other types or leave it out for these.
        if (Flag(entry, "overlay", cooks, where)) {
            Json overlay = Object("Burning", Json::array({Component("Image", {{"color", {1, 1, 1, 0}}})}));
            // Starts hidden and, through the zero alpha, also clear.
            overlay["active"] = false;
            children.push_back(std::move(overlay));
            if (!fields.contains("objectImageBurning")) fields["objectImageBurning"] = self + "/Burning";
        }
        if (Flag(entry, "dish", false, where)) {
            // The plate it is served on, under the food, until the food's own dish picture replaces it.
            Json dish = Object(
                "Dish",
                Json::array({Json{{"type", "Image"}, {"enabled", false}, {"fields", {{"sprite", "food_dish"}}}}}));
            // Put in front of the other children so that it draws beneath them.
            children.insert(children.begin(), std::move(dish));
            if (!fields.contains("dishImage")) fields["dishImage"] = self + "/Dish";
        }
        Json object = Object(name, Json::array({Component(type, fields)}), std::move(children));
        Extras(entry, object, self, where);
        refs.push_back(self);
        return object;
    }

    // Makes one group node from the array under `key`, passing each entry to the given member
    // function with its index for error messages. That function adds the entry's path to `refs`.
    template <class F>
    Json Group(const Json& layout, const char* key, const char* node, Json& refs, F make) const {
        Json children = Json::array();
        // A missing key still yields the node, just without children.
        if (auto it = layout.find(key); it != layout.end()) {
            if (!it->is_array()) Fail(key, "must be an array");
            for (std::size_t i = 0; i < it->size(); ++i) children.push_back((this->*make)((*it)[i], i, refs));
        }
        return Object(node, Json::array(), std::move(children));
    }

    Json Build(const Json& layout) const {
        if (!layout.is_object()) Fail("layout", "expected an object");
        // A misspelt section such as "machine" fails here instead of silently leaving the kitchen
        // without machines.
        for (auto it = layout.begin(); it != layout.end(); ++it) {
            const auto& k = it.key();
            if (k != "name" && k != "machines" && k != "dispensers" && k != "foods" && k != "objects")
                Fail("layout", "unknown key '" + k + "'");
        }
        // Filled by the Group calls below and then copied into the controllers' fields, so those
        // calls must come before the root object is built.
        Json machines = Json::array(), dispensers = Json::array(), foods = Json::array();
        Json children = Json::array();
        // Group names appear in the object paths too, so they must agree with what MachinePath,
        // DispenserPath and TemplatePath return.
        children.push_back(Group(layout, "machines", "Machines", machines, &Builder::Machine));
        children.push_back(Group(layout, "dispensers", "Dispensers", dispensers, &Builder::Dispenser));
        Json templates = Group(layout, "foods", "Templates", foods, &Builder::Food);
        templates["active"] = false;  // templates are only copied, never woken
        children.push_back(std::move(templates));
        // An empty node that FoodController's foodContainer field points to below; renaming one
        // means renaming the other.
        children.push_back(Object("Foods"));
        const std::string root = KitchenLayout::kRoot;
        Json kitchen =
            Object(root,
                   Json::array({Component("MachineController", {{"machines", machines}}),
                                Component("FoodController", {{"foods", foods}, {"foodContainer", root + "/Foods"}}),
                                Component("SpawnFoodContainer", {{"spawnFoods", dispensers}})}),
                   std::move(children));
        Json objects = Json::array({std::move(kitchen)});
        if (auto it = layout.find("objects"); it != layout.end()) {
            if (!it->is_array()) Fail("objects", "must be an array");
            // Extra objects go in after the kitchen as plain scene objects: their keys aren't
            // checked and "~" isn't expanded in them.
            for (auto& o : *it) objects.push_back(o);
        }
        std::string name = asset;
        if (auto it = layout.find("name"); it != layout.end()) {
            if (!it->is_string()) Fail("layout", "\"name\" must be a text");
            name = it->get<std::string>();
        }
        return Json{{"name", name}, {"objects", std::move(objects)}};
    }
};

}  // namespace

// Compares the whole name, so a new cooking tray type needs its own entry in the list to get the
// double tap by default.
bool KitchenLayout::ListensForDoubleTap(const std::string& trayType) {
    for (const char* kind : kCookingTrays)
        if (trayType == kind) return true;
    return false;
}

Json KitchenLayout::ToScene(const Json& layout, const std::string& asset) {
    // The JSON library throws its own errors, for instance when Stack asks a child that isn't an
    // object for its name. They are turned into FieldError here, so the asset is named for these
    // as well.
    try {
        return Builder{asset}.Build(layout);
    } catch (const Json::exception& e) {
        throw FieldError(asset + ": " + e.what());
    }
}

// Both loaders below end here, so layouts from files and from assets are expanded in the same way.
Engine::Scene& KitchenLayout::LoadJson(const Json& layout, const std::string& asset, Engine::LoadSceneMode mode) {
    return Engine::SceneManager::LoadJsonNow(ToScene(layout, asset), asset, mode);
}

Engine::Scene& KitchenLayout::LoadFile(const std::string& path, Engine::LoadSceneMode mode) {
    std::filesystem::path p(path);
    // Relative paths start at the source directory, not at the process's working directory. The
    // messages and the scene still carry the path as it was passed in.
    if (p.is_relative()) p = std::filesystem::path(PANTERRA_SOURCE_DIR) / p;
    auto text = Engine::Assets::ReadFile(p);
    if (!text) throw FieldError(path + ": missing kitchen layout");
    return LoadJson(Engine::ParseJson(*text, path), path, mode);
}

// The key serves as the asset name in errors, and as the scene name when the layout has none.
Engine::Scene& KitchenLayout::LoadAsset(const std::string& key, Engine::LoadSceneMode mode) {
    return LoadJson(Engine::Assets::LoadJson(key), key, mode);
}

}  // namespace Brasswick::Panterra::Core
