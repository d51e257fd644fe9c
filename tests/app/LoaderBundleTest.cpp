/*
 * Checks how the loader turns a restaurant's name into a scene, and what it does when there is
 * none. A rig sets up a world with the loader, the bundle manager and a menu holder, and registers
 * builders that note each scene they build. A restaurant scene comes either from a registered
 * bundle, through the manager's scene paths, or from a builder of the same name. Loads finish over
 * later frames, so the tests start one, state the log line they expect and then run the world
 * until the scenes have arrived.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AssetBundleManager.h"
#include "app/BundlePacker.h"
#include "app/Loader.h"
#include "data/MenuController.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Panterra::App::BundlePacker;
using Panterra::Controller::MenuController;
using VeloraModule::Loading::ELoadingType;
using VeloraModule::Loading::LoaderUtility;

// The loader with a country-data holder, the bundle manager, and recording builders for the scenes the
// game has of its own.
struct BundleLoaderRig {
    // Declared first, so it is there before the constructor makes objects in it and is destroyed
    // last. The loader and bundles pointers below point at components in this world and own
    // nothing.
    Engine::TestWorld world;
    Loader* loader = nullptr;
    AssetBundleManager* bundles = nullptr;
    // Scene names in the order their builders ran. A scene taken from a bundle does not show up
    // here.
    std::vector<std::string> built;

    BundleLoaderRig() {
        // The builders keep a pointer to this rig, so it must stay where it was made while scenes
        // can load. Bento and Cafe get no builder, which the tests rely on.
        for (const char* name : {"gameplay", "menu", "SushiBar", "Seafood"})
            Engine::SceneManager::RegisterBuilder(name, [this, name](Engine::Scene&) { built.push_back(name); });
        auto* holder = Engine::GameObject::Create("Menu");
        // The holder has to outlive the scene changes that the tests cause.
        Engine::DontDestroyOnLoad(holder);
        holder->AddComponent<MenuController>()->isLoaded = true;
        bundles = Engine::GameObject::Create("Bundles")->AddComponent<AssetBundleManager>();
        loader = Engine::Instantiate(Engine::Prefab{"prefabs/loading/Loader"})->GetComponent<Loader>();
        loader->loadingType = ELoadingType::Async;
    }
    // The Paris scene fixture, as a finished download leaves it.
    void LoadParisScenes() {
        const fs::path folder = fs::path(PANTERRA_SOURCE_DIR) / "tests/fixtures/bundles/parisbundlescene";
        std::string error;
        // Packs the fixture folder and reads the packed result back, so the scene passes through
        // the bundle format.
        auto bundle = Engine::AssetBundle::Read(
            BundlePacker::PackChecked(BundlePacker::PackFolder(folder, "parisbundlescene", Engine::BundleKind::Scenes)),
            "fixture", &error);
        ASSERT_TRUE(bundle) << error;
        Engine::AssetBundle::Register(bundle);
        // Registering makes the scenes loadable, while these paths let a restaurant's name find
        // its scene; the Paris test needs both.
        bundles->scenePaths = bundle->GetAllScenePaths();
    }
    // Returns false once the limit of 30 is reached, so a load that never finishes fails its test
    // and does not hang.
    bool Until(const std::function<bool()>& pred) { return world.RunUntil(pred, 30); }
};

}  // namespace

TEST(LoaderBundles, ABundleRestaurantTakesItsKitchenFromTheCountryBundleAfterGameplay) {
    BundleLoaderRig rig;
    rig.LoadParisScenes();
    std::vector<std::string> loaded;
    rig.loader->Load(
        "gameplay", "Cafe", [&](Engine::Scene& s, Engine::LoadSceneMode) { loaded.push_back(s.name()); }, nullptr);
    // The log names the scene by its path in the bundle, while the loaded scene itself is called
    // just Cafe.
    rig.world.ExpectLogged(Engine::LogLevel::Info, "Load scene: paris/Cafe");
    ASSERT_TRUE(rig.Until([&] { return loaded.size() == 2; }));
    EXPECT_EQ(loaded, (std::vector<std::string>{"gameplay", "Cafe"}));
    auto* cafe = Engine::SceneManager::GetSceneByName("Cafe");
    ASSERT_NE(cafe, nullptr);
    // This root object marks the fixture's scene, so finding it shows that the kitchen came from
    // the bundle.
    EXPECT_NE(cafe->FindRoot("FromParisBundle"), nullptr);
}

// Only the paths are filled in and no bundle is registered, as this tests the choice of name
// alone. SushiBar has a path in the list and still comes back by its plain name, while Bento gets
// japan/Bento.
TEST(LoaderBundles, OnlyTheFiveBundleRestaurantsLookAmongTheScenePaths) {
    BundleLoaderRig rig;
    rig.bundles->scenePaths = {"paris/Cafe",  "paris/FineDining", "paris/PatisserieTruck",
                               "japan/Bento", "japan/SushiBar",   "italy/Pizzeria",
                               "italy/Caffe"};
    const std::pair<const char*, const char*> table[] = {
        {"Cafe", "paris/Cafe"},
        {"FineDining", "paris/FineDining"},
        {"PatisserieTruck", "paris/PatisserieTruck"},
        {"Bento", "japan/Bento"},
        {"Seafood", "Seafood"},  // no path: by name
        {"SushiBar", "SushiBar"},
        {"Pizzeria", "Pizzeria"},
        {"Caffe", "Caffe"},
        {"Ristorante", "Ristorante"},
        {"DonutTruck", "DonutTruck"},
    };
    for (const auto& [restaurant, scene] : table) EXPECT_EQ(Loader::RestaurantScene(restaurant), scene) << restaurant;
}

// With no scene paths set, Seafood falls back to its name and finds a builder. Bento has neither
// path nor builder, so the loader logs an error and opens the menu.
TEST(LoaderBundles, AMissingPathLoadsByNameAndAnUnknownSceneGoesBackToTheMap) {
    BundleLoaderRig rig;
    rig.loader->Load("gameplay", "Seafood", nullptr, nullptr);
    rig.world.ExpectLogged(Engine::LogLevel::Info, "Load scene: Seafood");
    ASSERT_TRUE(rig.Until([&] { return rig.built.size() == 2; }));
    EXPECT_EQ(rig.built, (std::vector<std::string>{"gameplay", "Seafood"}));

    rig.built.clear();
    rig.loader->Load("gameplay", "Bento", nullptr, nullptr);
    rig.world.ExpectLogged(Engine::LogLevel::Error, "the restaurant \"Bento\" has no scene to load");
    ASSERT_TRUE(rig.Until([&] { return !rig.built.empty(); }));
    // Runs on after the first scene, so that a gameplay scene or a second menu arriving late would
    // still spoil the exact comparison.
    rig.world.RunFor(1);
    EXPECT_EQ(rig.built, std::vector<std::string>{"menu"});
}

TEST(LoaderBundles, AKeyedHandlerRegisteredOnEveryLoadRunsOncePerScene) {
    BundleLoaderRig rig;
    int keyed = 0, plain = 0;
    for (int start = 0; start < 2; ++start) {
        rig.loader->Load(
            "menu", [&](Engine::Scene&, Engine::LoadSceneMode) { ++keyed; }, "reset");
        LoaderUtility::RegisterOnLoaded([&](Engine::Scene&, Engine::LoadSceneMode) { ++plain; });
        // Cleared after registering but before any frame runs, so the final counts belong to the
        // second load alone. By then both handlers have been registered twice: the one under the
        // key reset has been replaced and runs once, the plain one runs twice.
        keyed = plain = 0;
        const auto before = rig.built.size();
        ASSERT_TRUE(rig.Until([&] { return rig.built.size() == before + 1; }));
    }
    EXPECT_EQ(keyed, 1);
    EXPECT_EQ(plain, 2);  // unkeyed handlers pile up, as they always have
}
