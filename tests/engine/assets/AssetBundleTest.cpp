/*
 * Packs small scene bundles in memory and checks which ones are refused and how accepted ones join
 * the game's scenes. Scenes and SceneEntry build a valid description, AssetBundle::Pack compresses
 * it, and Refusal reads it back and returns the error text. Tests of bad input each damage one
 * thing in a good bundle. An accepted bundle must be registered before the scene manager can find
 * its scenes.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/base/Json.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

Json Scenes(Json entries) {
    return Json{{"format", "panterra-bundle"},
                {"version", 1},
                {"name", "paris"},
                {"kind", "scenes"},
                {"scenes", std::move(entries)}};
}
// The lists are spelled as Json::array because nested braces holding a name and a value would
// otherwise be taken for an object. The type can be changed so that a test can name a component
// the engine does not know.
Json SceneEntry(const std::string& path, const std::string& root, const std::string& type = "Canvas") {
    return Json{
        {"path", path},
        {"scene", {{"objects", Json::array({{{"name", root}, {"components", Json::array({{{"type", type}}})}}})}}}};
}

// An empty result means the bundle was accepted. The name "test" is passed as its origin and can
// turn up in the error text.
std::string Refusal(std::string_view packed, const BundleLimits& limits = {}) {
    std::string error;
    auto b = AssetBundle::Read(packed, "test", &error, limits);
    return b ? "" : error;
}

}  // namespace

TEST(AssetBundle, ABundleIsRefusedWholeWhenAnyPartFailsItsCheck) {
    TestWorld world;
    const Json good = Scenes(Json::array({SceneEntry("bundles/paris/Cafe", "Kitchen")}));
    // The untouched bundle has to pass first; otherwise the refusals below could have a cause
    // other than the change each case makes.
    ASSERT_EQ(Refusal(AssetBundle::Pack(good)), "");

    auto with = [&](auto change) {
        // Works on a copy, so the changes of one case do not leak into the next.
        Json j = good;
        change(j);
        return AssetBundle::Pack(j);
    };
    std::string deep = "[";
    // Makes 301 opening brackets that are never closed. The expected error is about depth, so the
    // limit must stop the reader before it finds the text unfinished.
    for (int i = 0; i < 300; ++i) deep += "[";
    struct Case {
        const char* what;
        std::string packed;
        const char* errorHolds;
    };
    // The last field is a fragment that the error must contain, so a bundle refused for the wrong
    // reason fails too.
    const Case cases[] = {
        {"not gzip", "plain text", "damaged gzip stream"},
        {"cut gzip", AssetBundle::Pack(good).substr(0, 30), "damaged gzip stream"},
        {"no JSON", AssetBundle::PackText("not json"), "test"},
        {"too deep", AssetBundle::PackText(deep), "deeper"},
        {"parent segment", with([](Json& j) { j["scenes"][0]["path"] = "../x"; }), "has a '..' segment"},
        {"absolute", with([](Json& j) { j["scenes"][0]["path"] = "/etc/x"; }), "is absolute"},
        {"backslash", with([](Json& j) { j["scenes"][0]["path"] = "a\\b"; }), "backslash"},
        {"control", with([](Json& j) { j["scenes"][0]["path"] = "a\nb"; }), "control character"},
        {"twice", with([](Json& j) { j["scenes"].push_back(j["scenes"][0]); }), "comes twice"},
        {"unknown type", with([](Json& j) { j["scenes"][0] = SceneEntry("bundles/paris/Cafe", "K", "Plugin"); }),
         "unknown component type \"Plugin\""},
        {"format", with([](Json& j) { j["format"] = "zip"; }), "not a bundle"},
        {"version", with([](Json& j) { j["version"] = 2; }), "unsupported bundle version"},
        {"kind", with([](Json& j) { j["kind"] = "code"; }), "unknown bundle kind"},
        {"extra key", with([](Json& j) { j["script"] = "run"; }), "unknown key \"script\""},
        {"objects in a scenes bundle", with([](Json& j) { j["objects"] = Json::array(); }), "holds no \"objects\""},
    };
    for (const auto& c : cases) {
        const std::string error = Refusal(c.packed);
        EXPECT_NE(error.find(c.errorHolds), std::string::npos) << c.what << ": \"" << error << "\"";
    }

    BundleLimits small;
    small.maxPacked = 10;
    EXPECT_NE(Refusal(AssetBundle::Pack(good), small).find("larger than 10 bytes"), std::string::npos);
    // Back to the defaults, so one limit is tight at a time. If the packed limit of 10 bytes
    // stayed, it could refuse the bundle before the inflated size was checked.
    small = {};
    small.maxInflated = 20;
    EXPECT_NE(Refusal(AssetBundle::Pack(good), small).find("inflated bundle is larger"), std::string::npos);
    small = {};
    // Zero means that no entry is allowed, not that there is no limit.
    small.maxEntries = 0;
    EXPECT_NE(Refusal(AssetBundle::Pack(good), small).find("more than 0 entries"), std::string::npos);
}

TEST(AssetBundle, LoadedScenesAreFoundByPathAndByNameButNeverReplaceTheGamesOwn) {
    TestWorld world;
    // The game's own "Cafe" is registered before the bundle brings a scene whose path ends in the
    // same name.
    SceneManager::RegisterBuilder("Cafe", [](Scene&) { GameObject::Create("BuiltIn"); });
    std::string error;
    auto bundle =
        AssetBundle::Read(AssetBundle::Pack(Scenes(Json::array({SceneEntry("bundles/paris/Cafe", "FromBundle"),
                                                                SceneEntry("bundles/paris/Bistro", "Bistro")}))),
                          "paris", &error);
    ASSERT_TRUE(bundle) << error;
    AssetBundle::Register(bundle);
    world.ExpectLogged(LogLevel::Info, "the name \"Cafe\" stays with the game's own scene");

    EXPECT_TRUE(SceneManager::SceneExists("Bistro"));
    // A scene answers to its full path or its bare name, not to a part of the path.
    EXPECT_FALSE(SceneManager::SceneExists("paris/Bistro"));
    // The full path reaches the bundle's scene even though its short name is taken. Once active it
    // is still called "Cafe", so only its root object tells it from the built-in one.
    SceneManager::LoadNow("bundles/paris/Cafe");
    EXPECT_NE(SceneManager::GetActiveScene().FindRoot("FromBundle"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Cafe");
    SceneManager::LoadNow("Cafe");
    EXPECT_NE(SceneManager::GetActiveScene().FindRoot("BuiltIn"), nullptr);
    SceneManager::LoadNow("Bistro");
    EXPECT_NE(SceneManager::GetActiveScene().FindRoot("Bistro"), nullptr);
}
