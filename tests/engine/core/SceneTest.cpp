/*
 * Loads JSON scenes, from the fixture folder or written by the test itself, and checks the
 * resulting object trees, fields, references and prefabs, as well as the error texts for bad
 * documents. Two small components take the fields and add their hierarchy path to a shared list
 * when they wake, which shows the order and who stayed asleep. LoadNow acts before it returns,
 * while LoadScene and LoadSceneAsync need the world to step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {
// One list for both component types, so it gives a single order across them. It outlives a test,
// which is why SetUp clears it.
std::vector<std::string> g_wakes;

class TestTray : public Component {
public:
    int capacity = 1;
    Ref<GameObject> home;
    int awakeCount = 0;
    void Awake() override {
        ++awakeCount;
        g_wakes.push_back(gameObject().Path());
    }
    // Documents may set just the fields listed here; any other key is an error, as the "capacityy"
    // case shows. awakeCount is left out because it is the test's own counter.
    ENGINE_FIELDS(TestTray, capacity, home)
};

class TestMachine : public Component {
public:
    std::string machineName;
    float speed = 1;
    int untouched = 42;
    std::vector<Ref<TestTray>> trays;
    Prefab template_;
    void Awake() override { g_wakes.push_back(gameObject().Path()); }
    // "template" is a keyword here, so the field is listed by hand.
    void EngineHasFields() {}
    // The strings are the keys used in the documents and need not match the members: "template"
    // fills template_.
    template <class V>
    void VisitFields(V& v) {
        v("machineName", machineName);
        v("speed", speed);
        v("untouched", untouched);
        v("trays", trays);
        v("template", template_);
    }
};

struct SceneTest : ::testing::Test {
    TestWorld world;
    void SetUp() override {
        g_wakes.clear();
        // Set again for each test, because WriteAsset moves the root to a temporary folder.
        Assets::SetRoot(std::filesystem::path(PANTERRA_SOURCE_DIR) / "tests/fixtures");
    }
    // The key is a path without its extension: "scenes/broken" becomes assets/scenes/broken.json
    // in the test's data folder. The asset root moves there too, so the fixtures cannot be reached
    // by key for the rest of the test.
    std::filesystem::path WriteAsset(const std::string& key, const std::string& text) {
        auto dir = world.dataDir() / "assets";
        Assets::SetRoot(dir);
        auto p = dir / (key + ".json");
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before a load reads it.
        std::ofstream(p) << text;
        return p;
    }
};
}  // namespace

// Makes the types known by the names that "type" uses in the documents; without it they would fail
// just like "NoSuchType".
ENGINE_COMPONENT(TestTray)
ENGINE_COMPONENT(TestMachine)

TEST_F(SceneTest, NestedObjectsFieldsAndReferencesLoad) {
    Scene& s = world.LoadScene("tests/fixtures/scenes/kitchen_small.json");
    EXPECT_EQ(s.name(), "KitchenSmall");
    GameObject* fryer = s.FindByPath("Kitchen/Fryer");
    ASSERT_NE(fryer, nullptr);
    auto* m = fryer->GetComponent<TestMachine>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->machineName, "Fryer");
    EXPECT_FLOAT_EQ(m->speed, 2);  // an integer where a float is declared
    EXPECT_EQ(m->untouched, 42);   // left out: keeps its default
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(m->trays.size(), 2u);
    EXPECT_EQ(&m->trays[0]->gameObject(), s.FindByPath("Kitchen/Fryer/Tray1"));
    EXPECT_EQ(m->trays[1]->capacity, 4);
    EXPECT_FLOAT_EQ(m->trays[0]->transform().position().x, -50);
    // Document order, parents first; the inactive tray has not woken.
    EXPECT_EQ(g_wakes, (std::vector<std::string>{"Kitchen/Fryer", "Kitchen/Fryer/Tray1", "Hud"}));
    EXPECT_EQ(m->trays[1]->awakeCount, 0);
    // Switching the object on wakes the tray inside this call, with no step needed.
    m->trays[1]->gameObject().SetActive(true);
    EXPECT_EQ(m->trays[1]->awakeCount, 1);
}

TEST_F(SceneTest, PrefabInstantiatesTwiceWithIndependentState) {
    Scene& s = world.LoadScene("tests/fixtures/scenes/kitchen_small.json");
    auto* m = s.FindByPath("Kitchen/Fryer")->GetComponent<TestMachine>();
    GameObject* a = Instantiate(m->template_, &m->transform());
    GameObject* b = Instantiate(m->template_, &m->transform());
    ASSERT_TRUE(a && b);
    auto* ta = a->GetComponent<TestTray>();
    auto* tb = b->GetComponent<TestTray>();
    EXPECT_EQ(ta->awakeCount, 1);  // woken before Instantiate returned
    // A reference within the prefab is resolved separately for each copy: both trays point at
    // their own object, not at the template or at the other copy.
    EXPECT_EQ(ta->home.Get(), a);
    EXPECT_EQ(tb->home.Get(), b);
    ta->capacity = 9;
    // The 2 comes from the prefab; writing 9 into the first copy must not reach the second.
    EXPECT_EQ(tb->capacity, 2);
    EXPECT_FLOAT_EQ(a->transform().localScale.x, 0.5f);
    EXPECT_EQ(a->transform().parent(), &m->transform());
}

TEST_F(SceneTest, BrokenAssetsNameTheAssetAndField) {
    // Holds bare pointers, so the text behind them has to outlive the loop that uses the case.
    struct Case {
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"NoSuchType"}]}]})", "unknown component type 'NoSuchType'"},
        {R"({"objects":[{"name":"A","components":[{"type":"TestTray","fields":{"capacityy":3}}]}]})",
         "field 'A.TestTray.capacityy': unknown field"},
        {R"({"objects":[{"name":"A","components":[{"type":"TestTray","fields":{"capacity":"three"}}]}]})",
         "field 'A.TestTray.capacity': expected a number, got a string"},
        {R"({"objects":[{"name":"A","components":[{"type":"TestTray","fields":{"capacity":2.5}}]}]})",
         "expected a whole number"},
        {R"({"objects":[{"name":"A","components":[{"type":"TestTray","fields":{"home":"Nowhere/Else"}}]}]})",
         "broken reference 'Nowhere/Else'"},
        {R"({"objects":[{"name":"A","components":[{"type":"TestMachine","fields":{"template":"prefabs/none"}}]}]})",
         "missing prefab 'prefabs/none'"},
        {R"({"objects":[{"name":"A","colour":1}]})", "unknown object key"},
        {R"({"objects":[ {"name":)", "not valid JSON"},
        {R"({"name":1})", "field 'name': expected a string"},
        {R"({"objects":[{"name":"A","components":[{"type":"TestTray","fields":{"capacity":1e400}}]}]})",
         "not valid JSON"},
    };
    std::string deep;
    // Each round opens one object and its "children" list and leaves both open, 20000 levels deep.
    for (int i = 0; i < 20000; ++i) deep += R"({"name":"A","children":[)";
        // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
    deep += "{}" + std::string(20000 * 2, ' ');
#pragma GCC diagnostic pop
    // Writes the closers over the padding from the end backwards: i = 0 takes the last two
    // characters, i = 19999 the two right after the innermost "{}". Swapping two for two keeps the
    // size constant, so the offsets stay right and nothing has to be shifted.
    for (int i = 0; i < 20000; ++i) deep.replace(deep.size() - 2 * (i + 1), 2, "]}");
    std::vector<Case> all(std::begin(cases), std::end(cases));
    const std::string deepScene = R"({"objects":[)" + deep + "]}";
    // deepScene is a named variable because the case keeps just its c_str(). The depth limit has
    // to stop the load with an ordinary error; reading this many levels by recursion could exhaust
    // the stack.
    all.push_back({deepScene.c_str(), "nested deeper than 128 levels"});
    for (auto& c : all) {
        auto path = WriteAsset("scenes/broken", c.text);
        try {
            SceneManager::LoadNow("broken");
            // Records the failure without leaving the loop, so the remaining cases are still
            // tried.
            ADD_FAILURE() << "loaded: " << c.text;
        } catch (const FieldError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("scenes/broken"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
        }
        // All cases are written under the same key, so a cached document could otherwise stand in
        // for the next one.
        Assets::ClearCache();
    }
    EXPECT_EQ(SceneManager::GetSceneByName("broken"), nullptr);
}

TEST_F(SceneTest, SingleLoadKeepsPersistentObjectsAndAdditiveWakesAfter) {
    WriteAsset("scenes/one", R"({"name":"one","objects":[{"name":"First","components":[{"type":"TestTray"}]}]})");
    WriteAsset("scenes/two", R"({"name":"two","objects":[{"name":"Second","components":[{"type":"TestTray"}]}]})");
    SceneManager::LoadNow("one");
    auto* keep = GameObject::Create("Keeper");
    DontDestroyOnLoad(keep);
    // A Ref can still be asked after its object is destroyed, which a raw pointer could not.
    Ref<GameObject> first = SceneManager::GetActiveScene().FindRoot("First");
    std::vector<std::string> loaded;
    // Subscribed after "one" was first loaded, so the list starts with "two".
    SceneManager::sceneLoaded.Subscribe([&](Scene& s, LoadSceneMode) { loaded.push_back(s.name()); });
    SceneManager::LoadScene("two");
    EXPECT_TRUE(first);  // loads finish at the end of the frame
    world.Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(Ref<GameObject>(keep));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "two");
    // Emptied so that the additive load is seen alone: "First" wakes, and "Second" does not wake
    // again.
    g_wakes.clear();
    SceneManager::LoadNow("one", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "two");
    EXPECT_NE(SceneManager::GetSceneByName("two"), nullptr);
    EXPECT_EQ(g_wakes, (std::vector<std::string>{"First"}));
    EXPECT_EQ(loaded, (std::vector<std::string>{"two", "one"}));
}

TEST_F(SceneTest, AsyncLoadWaitsForActivation) {
    WriteAsset("scenes/menu", R"({"name":"menu","objects":[{"name":"Map"}]})");
    auto op = SceneManager::LoadSceneAsync("menu");
    op->allowSceneActivation = false;
    world.Steps(5);
    // Progress stops at 0.9 while activation is held back, and until then the scene cannot be
    // found by name. Once allowed, a single step completes the load.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::GetSceneByName("menu"), nullptr);
    op->allowSceneActivation = true;
    world.Step();
    EXPECT_TRUE(op->isDone);
    ASSERT_NE(SceneManager::GetSceneByName("menu"), nullptr);
    EXPECT_NE(SceneManager::GetActiveScene().FindRoot("Map"), nullptr);
}

TEST_F(SceneTest, AssetKeysStayInsideTheAssetFolder) {
    EXPECT_FALSE(Assets::IsSafeKey("../secret"));
    EXPECT_FALSE(Assets::IsSafeKey("/etc/passwd"));
    // Starts inside the folder but climbs out: the first ".." returns to the root and the second
    // goes above it, so checking the start of the key would not be enough.
    EXPECT_FALSE(Assets::IsSafeKey("scenes/../../x"));
    EXPECT_TRUE(Assets::IsSafeKey("scenes/menu"));
    EXPECT_FALSE(Assets::Exists("../CMakeLists.txt"));
}
