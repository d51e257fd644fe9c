/*
 * Turns a name into a loaded scene, trying a scene asset first and a file on disk second. A file
 * with kitchen keys is treated as a layout: machine and food records and the player's ownership
 * are made from it, then it is converted to a scene, given input and loaded. Any other file is
 * loaded as a scene as it stands. Check follows the same lookup without loading and returns its
 * reason as text, while Load looks everything up again and throws.
 */
#include "app/StartScene.h"

#include <filesystem>

#include "data/gamedata/FoodData.h"
#include "data/gamedata/MachineData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "kitchen/KitchenLayout.h"
#include "level/GameplayDataHandle.h"
#include "level/KitchenLevelSetUp.h"

namespace Panterra::App {
namespace fs = std::filesystem;
namespace GD = Panterra::GameData;
using Brasswick::Panterra::Core::KitchenLayout;

namespace {

// The name is tried as given, then under the source directory, and the first regular file wins.
// Passing an error code makes a path that cannot be examined count as not found instead of
// throwing.
std::optional<fs::path> FileOf(const std::string& name) {
    std::error_code ec;
    for (fs::path p : {fs::path(name), fs::path(PANTERRA_SOURCE_DIR) / name})
        if (fs::is_regular_file(p, ec)) return p;
    return std::nullopt;
}

// One of the three keys is enough. Load asks this before anything else, so a document with both
// "foods" and "objects" is played as a kitchen.
bool IsKitchen(const Engine::Json& doc) {
    return doc.is_object() && (doc.contains("machines") || doc.contains("dispensers") || doc.contains("foods"));
}

// The level around a kitchen looked at alone.
void PrepareKitchenLevel(const Engine::Json& layout, const Engine::Json& level) {
    // The records below are appended to the data object of this new level, so it has to be created
    // first.
    GD::GameplayDataHandle* data = Panterra::Controller::KitchenLevelSetUp::Create(1, 1).data;
    const Engine::Json machineTimes = level.value("machines", Engine::Json::object());
    for (const auto& m : layout.value("machines", Engine::Json::array())) {
        const std::string type = m.value("machineType", "");
        if (type.empty()) continue;
        // "trays" may be a number or a list: 3 gives three slots, a list of two entries gives two,
        // and a missing or other value gives one.
        int trays = m.contains("trays") && m["trays"].is_number_integer() ? m["trays"].get<int>()
                    : m.contains("trays") && m["trays"].is_array()        ? static_cast<int>(m["trays"].size())
                                                                          : 1;
        GD::MachineData record;
        record.name = record.type = type;
        record.levelUnlock = 1;
        GD::MachineUpgrade step;
        step.slot = trays;
        // A type without an entry gets an empty object and so both defaults. An entry of { "cook":
        // 1 } gives 1 s to cook and still 5 s to burn.
        const Engine::Json times = machineTimes.value(type, Engine::Json::object());
        step.timeCook = times.value("cook", 3.0f);
        step.timeBurn = times.value("burn", 5.0f);
        // Three equal steps, so slots and times stay the same at each upgrade level.
        record.upgrade = {step, step, step};
        data->MachineData.push_back(record);
        UserDatabaseController::SetUserAssetMachine(type, 1);
    }
    for (const auto& f : layout.value("foods", Engine::Json::array())) {
        const std::string type = f.value("foodType", "");
        if (type.empty()) continue;
        GD::FoodData record;
        record.name = record.type = type;
        record.levelUnlock = 1;
        // Unlike the machine steps, these two differ: their second value is 10, then 20.
        record.upgrade = {GD::UpgradeFood{0, 10, 0, 0}, GD::UpgradeFood{0, 20, 0, 0}};
        data->FoodData.push_back(record);
        UserDatabaseController::SetUserAssetFood(type, 1);
    }
}

// A bare layout's scene has its touch areas but nothing to route a pointer to them: it gets an event system,
// and a main camera when it has none.
void MakePlayable(Engine::Json& scene) {
    // Touch areas are found through the main camera; one at the screen's centre shows world units as pixels.
    bool camera = false;
    // One camera on any object is enough to leave the scene's view alone.
    for (const auto& o : scene["objects"])
        for (const auto& c : o.value("components", Engine::Json::array()))
            camera = camera || c.value("type", "") == "Camera";
    // On a 1920 by 1080 screen the camera sits at (960, 540) with a half height of 540, so it sees
    // heights 0 to 1080, one unit a pixel.
    if (!camera)
        scene["objects"].push_back(Engine::Json{
            {"name", "Main Camera"},
            {"tag", "MainCamera"},
            {"position", Engine::Json::array({Engine::Screen::width / 2, Engine::Screen::height / 2})},
            {"components", Engine::Json::array({Engine::Json{
                               {"type", "Camera"}, {"fields", {{"orthographicSize", Engine::Screen::height / 2}}}}})}});
    scene["objects"].push_back(
        Engine::Json{{"name", "EventSystem"},
                     {"components", Engine::Json::array({Engine::Json{{"type", "EventSystem"}},
                                                         Engine::Json{{"type", "StandaloneInputModule"}}})}});
}

}  // namespace

// `why` is written only when the answer is false. An asset passes by existing, without being
// parsed; a file is parsed and must be an object with a kitchen key or "objects".
bool StartScene::Check(const std::string& name, std::string& why) {
    // The key is tested before the asset store is asked; a name that fails either test may still
    // be a file path.
    if (Engine::Assets::IsSafeKey("scenes/" + name) && Engine::Assets::Exists("scenes/" + name)) return true;
    auto file = FileOf(name);
    if (!file) {
        why = "no scene asset 'scenes/" + name + "' and no file '" + name + "'";
        return false;
    }
    auto text = Engine::Assets::ReadFile(*file);
    if (!text) {
        why = "cannot read '" + file->string() + "'";
        return false;
    }
    // A parse error becomes the reason instead of leaving the function.
    try {
        Engine::Json doc = Engine::ParseJson(*text, file->string());
        if (!doc.is_object() || (!IsKitchen(doc) && !doc.contains("objects"))) {
            why = "'" + file->string() + "' is neither a scene nor a kitchen layout";
            return false;
        }
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    return true;
}

// Does not rely on an earlier Check, since the file may have changed in between. Parse errors pass
// through to the caller.
void StartScene::Load(const std::string& name) {
    if (Engine::Assets::IsSafeKey("scenes/" + name) && Engine::Assets::Exists("scenes/" + name)) {
        Engine::SceneManager::LoadNow(name);
        return;
    }
    auto file = FileOf(name);
    if (!file) throw Engine::FieldError(name + ": no such scene");
    auto text = Engine::Assets::ReadFile(*file);
    if (!text) throw Engine::FieldError(file->string() + ": cannot be read");
    Engine::Json doc = Engine::ParseJson(*text, file->string());
    if (!IsKitchen(doc)) {
        Engine::SceneManager::LoadJsonNow(doc, file->string(), Engine::LoadSceneMode::Single);
        return;
    }
    // Copied out before the key is erased, so the conversion gets the layout without its level
    // block.
    Engine::Json level = doc.value("level", Engine::Json::object());
    doc.erase("level");
    PrepareKitchenLevel(doc, level);
    Engine::Json scene = KitchenLayout::ToScene(doc, file->string());
    MakePlayable(scene);
    // Additive, where a plain scene file is loaded as Single, so that what PrepareKitchenLevel has
    // just created stays beside the new scene.
    Engine::SceneManager::LoadJsonNow(scene, file->string(), Engine::LoadSceneMode::Additive);
}

}  // namespace Panterra::App
