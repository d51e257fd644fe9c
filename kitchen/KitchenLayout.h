#pragma once
// A restaurant's kitchen written compactly and turned into a scene of the engine: machines with their
// trays, dispensers, food templates and any further objects.
//
//   { "name": "BurgerTruck",
//     "machines":   [ { "name": "Plate", "machineType": "BurgerPlate", "trays": 4 } ],
//     "dispensers": [ { "name": "Buns", "foodType": "BurgerBuns", "machineDestination": "BurgerPlate" } ],
//     "foods":      [ { "name": "Bun", "type": "FoodProduct", "foodType": "BurgerBuns" } ],
//     "objects":    [ ...plain scene objects... ] }
//
// Every machine, tray, dispenser and food gets an Image; a tray holds its food under a child "Food"; a food
// draws on a child "Image", a cooked one has a hidden overlay "Burning" and a dish ("dish": true) a hidden
// "Dish" picture. Entries take "type" (the component, default Machine / TrayContainer / SpawnFoodMachine /
// FoodBase), "fields" (more fields of it), "position", "active", "components" and "children". A machine
// takes "tray" (the tray component), "trayFields" and "trays": a count, or one entry per tray (its type, or
// {"type", "fields", "name", "position", "active", "components", "children"}: clocks, smoke and lids of its
// own), and "release": the operation its button's release runs ("SpawnFood"), which puts a button on the
// machine's object for the station to bind when it wakes. A machine's "picture" and "trayPicture" name the
// pictures its body and trays show until a level's own replace them ("" leaves them clear). Trays sit 100
// apart in a row centred on the machine's origin, or from 100 on when the machine has "release" (its button
// keeps the origin). A machine's own children draw under its trays and a tray's under its food, those
// named for a clock or a lock over them. Trays, dispensers and machines
// with "release" are touchable: each gets a PointerArea of the default size unless its entry's components
// hold one. Cooking trays listen for the double tap that throws burned food away ("detectDoubleClick" in
// their fields turns it off). In fields, "~" stands for the entry's own path ("~/Pan0" is its child Pan0;
// in a tray's fields, the tray's). The kitchen object carries the three kitchen services.
#include <string>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"
#include "engine/core/SceneManager.h"

namespace Brasswick::Panterra::Core {

class KitchenLayout {
public:
    static constexpr const char* kRoot = "Kitchen";

    // Whether trays of that component type listen for double taps by default: the cooking trays.
    static bool ListensForDoubleTap(const std::string& trayType);

    // The scene document; a description that breaks the format is a FieldError naming `asset`.
    static Engine::Json ToScene(const Engine::Json& layout, const std::string& asset);
    // Loads a layout file (a relative path is from the source tree), at once.
    static Engine::Scene& LoadFile(const std::string& path,
                                   Engine::LoadSceneMode mode = Engine::LoadSceneMode::Additive);
    // Loads a layout asset by key ("kitchen/BurgerTruck"), at once.
    static Engine::Scene& LoadAsset(const std::string& key,
                                    Engine::LoadSceneMode mode = Engine::LoadSceneMode::Additive);
    static Engine::Scene& LoadJson(const Engine::Json& layout, const std::string& asset,
                                   Engine::LoadSceneMode mode = Engine::LoadSceneMode::Additive);

    // Paths of the parts in the scene.
    static std::string MachinePath(const std::string& machine) { return std::string(kRoot) + "/Machines/" + machine; }
    static std::string TrayPath(const std::string& machine, int tray) {
        return MachinePath(machine) + "/Tray" + std::to_string(tray);
    }
    static std::string DispenserPath(const std::string& name) { return std::string(kRoot) + "/Dispensers/" + name; }
    static std::string TemplatePath(const std::string& name) { return std::string(kRoot) + "/Templates/" + name; }
};

}  // namespace Brasswick::Panterra::Core
