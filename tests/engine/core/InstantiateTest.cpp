/*
 * Checks what Instantiate builds from prefab assets and from a live object, what a failed one
 * leaves behind, and when a scene may be loaded at once. The fixture writes small JSON prefabs
 * under the test world's data directory, and the registered components in them are created by type
 * name. Those components append their paths to one shared list as they wake, so a test can compare
 * both who woke and in which order. World steps then run whole frames, which show whether the
 * instances update or stay asleep.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/task/Routines.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/EngineProbes.h"

using namespace Engine;

namespace {
// Paths in waking order. It is global because components built from JSON cannot be handed a
// pointer by the test; the fixture empties it for each test.
std::vector<std::string> g_woken;

// Counts its frames; registered by name for the prefab assets below.
class SpawnCounter : public Component {
public:
    int updates = 0;
    // Bound as a JSON field, where a string names the object to link; "Nowhere" in the broken
    // prefab matches none, which makes the load throw.
    Ref<GameObject> link;
    void Awake() override { g_woken.push_back(gameObject().Path()); }
    void Update() override { ++updates; }
    ENGINE_FIELDS(SpawnCounter, link)
};

// Puts itself last among its siblings when it wakes, as a long-lived service does.
class MovesLastOnWake : public Component {
public:
    void Awake() override {
        // The path is recorded before the move, while the parent may still be going through its
        // children to wake them.
        g_woken.push_back(gameObject().Path());
        transform().SetAsLastSibling();
    }
    ENGINE_FIELDS(MovesLastOnWake)
};

using EngineProbes::OnFirstUpdate;

// The wait makes the rest resume in the Routines part of a frame, so LoadNow is called inside a
// frame but outside Update.
Task<> LoadMenuNextFrame() {
    co_await NextFrame();
    SceneManager::LoadNow("menu");
}

struct InstantiateTest : ::testing::Test {
    TestWorld world;
    InstantiateTest() {
        Assets::SetRoot(world.dataDir() / "assets");
        // The bad component is on the last child, beside two objects that are valid on their own,
        // so a failure has something half-built to clear away.
        Asset("prefabs/unknown_type", R"({"name":"Crate","components":[{"type":"SpawnCounter"}],
            "children":[{"name":"Lid","components":[{"type":"SpawnCounter"}]},
                        {"name":"Hinge","components":[{"type":"NoSuchComponent"}]}]})");
        Asset("prefabs/broken_reference", R"({"name":"Crate","components":[{"type":"SpawnCounter"}],
            "children":[{"name":"Lid","components":[{"type":"SpawnCounter","fields":{"link":"Nowhere"}}]}]})");
        Asset("prefabs/lamp", R"({"name":"Lamp","components":[{"type":"SpawnCounter"}],
            "children":[{"name":"Bulb","components":[{"type":"SpawnCounter"}]}]})");
        // Here the asset's own root is inactive, whereas the lamp above is switched off by the
        // scene entry that places it.
        Asset("prefabs/lamp_off", R"({"name":"LampOff","active":false,
            "children":[{"name":"Bulb","components":[{"type":"SpawnCounter"}]}]})");
        g_woken.clear();
    }
    // A key such as "prefabs/lamp" becomes assets/prefabs/lamp.json. The stream is a temporary, so
    // the file is written and closed before the cache is cleared, and a key rewritten by a test is
    // not answered from an older read.
    void Asset(const std::string& key, const std::string& text) {
        auto p = world.dataDir() / "assets" / (key + ".json");
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
        Assets::ClearCache();
    }
};
}  // namespace

ENGINE_COMPONENT(SpawnCounter)
ENGINE_COMPONENT(MovesLastOnWake)

TEST_F(InstantiateTest, ABrokenPrefabThrowsItsErrorAndLeavesNothingBehind) {
    struct Case {
        const char* key;
        const char* error;
    };
    const Case cases[] = {
        {"prefabs/unknown_type", "unknown component type 'NoSuchComponent'"},
        {"prefabs/broken_reference", "broken reference 'Nowhere'"},
    };
    auto* parent = GameObject::Create("Parent");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Counted after the parent exists and anew for each case, so any object left over from the
        // failed prefab shows as a difference.
        const std::size_t live = world.world().LiveObjectCount();
        try {
            Instantiate(Prefab{c.key}, &parent->transform());
            ADD_FAILURE() << "instantiated";
        } catch (const FieldError& e) {
            // The message must name both the cause and the prefab's key, since the cause alone
            // would not tell which asset to mend.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
        EXPECT_EQ(parent->transform().childCount(), 0u);
        EXPECT_EQ(world.world().LiveObjectCount(), live);
        // Crate and Lid carry valid components, yet neither woke: Awake must wait until the whole
        // prefab has been built without error.
        EXPECT_TRUE(g_woken.empty());
        EXPECT_THROW(Instantiate(Prefab{c.key}), FieldError);  // at the root of the scene, likewise
        EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1u);
    }
    // Later frames must not bring a leftover to life either. Parent is still there, but its
    // transform does not count as a component here.
    world.Steps(2);
    EXPECT_EQ(world.world().AllComponents(true).size(), 0u);
}

TEST_F(InstantiateTest, InsideAnUpdateAFailedPrefabKeepsTheFramesDestroyedObjectsReadable) {
    // Created before the counters so that its action runs ahead of their updates in the same pass.
    auto* driver = GameObject::Create("Driver")->AddComponent<OnFirstUpdate>();
    auto* parent = GameObject::Create("Parent");
    std::vector<Ref<SpawnCounter>> counters;
    // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
    for (int i = 0; i < 100; ++i)
        counters.emplace_back(GameObject::Create("C" + std::to_string(i), parent)->AddComponent<SpawnCounter>());
#pragma GCC diagnostic pop
    world.Step();
    for (auto& c : counters) ASSERT_EQ(c->updates, 1);

    bool checked = false;
    driver->action = [&] {
        // The destroyed objects are waiting for the end of the frame when the two prefabs fail.
        // Clearing up a failed prefab must free its own objects without freeing these early.
        for (int i = 0; i < 80; ++i) Destroy(&counters[i]->gameObject());
        for (const char* key : {"prefabs/broken_reference", "prefabs/unknown_type"})
            EXPECT_THROW(Instantiate(Prefab{key}, &parent->transform()), FieldError) << key;
        for (int i = 0; i < 80; ++i) {
            // ASSERT leaves just this lambda, not the test; the flag then stays false and the
            // check after the step fails as well.
            ASSERT_TRUE(counters[i]) << "destroyed earlier in the frame: readable to its end";
            // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
            EXPECT_EQ(counters[i]->name(), "C" + std::to_string(i));
#pragma GCC diagnostic pop
        }
        // Still 100: destroyed children stay in the list until the frame ends, and the failed
        // prefabs added none.
        EXPECT_EQ(parent->transform().childCount(), 100u);
        checked = true;
    };
    world.Step();
    EXPECT_TRUE(checked);
    for (int i = 0; i < 80; ++i) EXPECT_FALSE(counters[i]);
    // One update per frame, 1 before and 2 now, so the failures inside the pass neither skipped a
    // survivor nor ran it twice.
    for (int i = 80; i < 100; ++i) EXPECT_EQ(counters[i]->updates, 2) << i;
    EXPECT_EQ(parent->transform().childCount(), 20u);
    world.Step();
    for (int i = 80; i < 100; ++i) EXPECT_EQ(counters[i]->updates, 3) << i;
}

TEST_F(InstantiateTest, AnInactivePrefabInstanceKeepsItsChildrenAsleep) {
    auto& scene = SceneManager::LoadJsonNow(ParseJson(R"({"name":"Street","objects":[
        {"name":"Off","prefab":"prefabs/lamp","active":false},
        {"name":"AssetOff","prefab":"prefabs/lamp_off"},
        {"name":"On","prefab":"prefabs/lamp"}]})",
                                                      "street"),
                                            "street", LoadSceneMode::Single);
    world.Steps(2);
    // After two frames just the active lamp has woken, parent before child.
    EXPECT_EQ(g_woken, (std::vector<std::string>{"On", "On/Bulb"}));
    for (const char* path : {"Off", "Off/Bulb", "AssetOff/Bulb"}) {
        GameObject* g = scene.FindByPath(path);
        ASSERT_NE(g, nullptr) << path;
        EXPECT_FALSE(g->activeInHierarchy()) << path;
    }
    auto* bulb = scene.FindByPath("Off/Bulb")->GetComponent<SpawnCounter>();
    EXPECT_EQ(bulb->updates, 0);
    // Activated between frames, so the bulb wakes here and gets its first update in the very next
    // step.
    scene.FindByPath("Off")->SetActive(true);
    world.Step();
    EXPECT_EQ(bulb->updates, 1);
}

TEST_F(InstantiateTest, EveryChildWakesOnceEvenWhenAnEarlierOneMovesItselfLastOnWaking) {
    // Mover goes from index 1 to 3 as it wakes, which shifts B to 1 and C to 2. A walk by live
    // index would go on to 2, miss B and meet Mover a second time.
    Asset("prefabs/services", R"({"name":"Services","children":[
        {"name":"A","components":[{"type":"SpawnCounter"}]},
        {"name":"Mover","components":[{"type":"MovesLastOnWake"}]},
        {"name":"B","components":[{"type":"SpawnCounter"}]},
        {"name":"C","components":[{"type":"SpawnCounter"}]}]})");
    Instantiate(Prefab{"prefabs/services"});
    EXPECT_EQ(g_woken, (std::vector<std::string>{"Services/A", "Services/Mover", "Services/B", "Services/C"}));
}

TEST_F(InstantiateTest, ACopyOfANestedObjectTakesTheOriginalsWorldPlacement) {
    auto* holder = GameObject::Create("Holder");
    holder->transform().localPosition = {100, 50, 0};
    holder->transform().localScale = {2, 2, 1};
    holder->transform().localEulerAngles = {0, 0, 90};
    auto* original = GameObject::Create("Cup", holder);
    // In the world the cup lies 10 * 2 = 20 units along the holder's turned x axis, has scale 2 *
    // 0.5 = 1 and is turned 90 + 30 = 120 degrees. The checks below use these numbers.
    original->transform().localPosition = {10, 0, 0};
    original->transform().localScale = {0.5f, 0.5f, 1};
    original->transform().localEulerAngles = {0, 0, 30};
    auto* tray = GameObject::Create("Tray");
    tray->transform().localPosition = {-40, 0, 0};
    tray->transform().localScale = {4, 4, 1};

    const Vector3 at = original->transform().position();
    struct Case {
        const char* name;
        Transform* parent;
        bool worldPositionStays;
        bool keepsWorld;  // else it keeps the original's local values under its parent
    };
    // Without a parent the flag makes no difference: the copy takes the world placement, not the
    // local values it had under the holder. With a parent the flag decides.
    const Case cases[] = {
        {"no parent", nullptr, false, true},
        {"no parent, world kept", nullptr, true, true},
        {"a parent, world kept", &tray->transform(), true, true},
        {"a parent, local kept", &tray->transform(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* copy = Instantiate(*original, c.parent, c.worldPositionStays);
        Transform& t = copy->transform();
        EXPECT_EQ(t.parent(), c.parent);
        if (c.keepsWorld) {
            EXPECT_NEAR(t.position().x, at.x, 1e-3);
            EXPECT_NEAR(t.position().y, at.y, 1e-3);
            EXPECT_NEAR(t.lossyScale().x, 1, 1e-5);
            EXPECT_NEAR(t.worldRotationZ(), 120, 1e-3);
        } else {
            // Compared exactly, since local values are carried over as they are; the world values
            // above go through arithmetic and need a tolerance.
            EXPECT_EQ(t.localPosition, original->transform().localPosition);
            EXPECT_EQ(t.localScale, original->transform().localScale);
        }
    }
}

TEST_F(InstantiateTest, LoadNowInsideAFramePassIsAnErrorNamingTheSceneAndThePhase) {
    Asset("scenes/menu", R"({"name":"menu","objects":[{"name":"Map"}]})");
    auto* driver = GameObject::Create("Driver")->AddComponent<OnFirstUpdate>();
    // Turns empty if the active scene is unloaded, which tells a refused load from one that went
    // through.
    Ref<GameObject> keep = &driver->gameObject();
    driver->action = [] { SceneManager::LoadNow("menu"); };
    world.Step();
    world.ExpectLogged(LogLevel::Exception, "LoadNow(\"menu\") called during the Update part of a frame");
    EXPECT_TRUE(keep) << "nothing was unloaded";

    // Started between frames; the coroutine reaches LoadNow during the step below, in another
    // phase than the first attempt.
    Routines::Run(LoadMenuNextFrame(), driver);
    world.Step();
    world.ExpectLogged(LogLevel::Exception, "during the Routines part");
    EXPECT_EQ(SceneManager::GetSceneByName("menu"), nullptr);

    driver->action = [] { SceneManager::LoadScene("menu"); };  // the game's way: at the end of the frame
    world.Step();
    EXPECT_NE(SceneManager::GetSceneByName("menu"), nullptr);
    EXPECT_FALSE(keep);
}
