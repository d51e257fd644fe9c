/*
 * Checks the shared service locator, which keeps a main table and a cache table, and the singleton
 * components that outlive scene loads. Registration files a pointer under the type named in the
 * template argument, and the tests read it back by resolving, asking or removing. Each test opens
 * a TestWorld before it touches the locator, because a new world starts with both tables empty.
 * Where a scene object is destroyed, a world step follows before the tables are checked, so that
 * its OnDestroy has run by then.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventSystem.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/testing/TestWorld.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/core/Singleton.h"

using namespace Engine;

namespace {
// Nothing is registered under this base, so a lookup by it shows whether keys follow inheritance.
struct IService {
    virtual ~IService() = default;
};
struct ServiceA : IService {
    int id = 0;
};
// It has no OnDestroy that unregisters it, so its entry stays in the table after its object is
// gone.
class Manager : public Component {};
// Registers in both tables when it wakes and leaves them by identity when it is destroyed.
class SelfRegistering : public Component {
public:
    void Awake() override {
        ServiceLocator::Instance().Register<SelfRegistering>(this);
        ServiceLocator::Instance().RegisterCache<SelfRegistering>(this);
    }
    // Remove with a pointer clears both tables, each only if it still holds this instance; Remove
    // without one touches the main table alone.
    void OnDestroy() override { ServiceLocator::Instance().Remove<SelfRegistering>(this); }
};

class Settings : public VeloraModule::Singleton::Singleton<Settings> {};
}  // namespace
ENGINE_COMPONENT(Settings)
ENGINE_COMPONENT(SelfRegistering)

TEST(ServiceLocator, KeyIsTheNamedTypeAndReplacesSilently) {
    TestWorld world;
    auto& loc = ServiceLocator::Instance();
    ServiceA a, b;
    loc.Register<ServiceA>(&a);
    loc.Register<ServiceA>(&b);
    EXPECT_EQ(loc.Resolve<ServiceA>(), &b);
    try {
        // ServiceA derives from IService, yet the key is the exact type named at registration, so
        // the base finds nothing and throws.
        loc.Resolve<IService>();
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Type 'IService' has not been registered.");
    }
    EXPECT_THROW(loc.ResolveCache<ServiceA>(), std::invalid_argument);
}

TEST(ServiceLocator, TablesAreSeparateAndEmptyEntriesResolveEmpty) {
    TestWorld world;
    auto& loc = ServiceLocator::Instance();
    ServiceA a;
    loc.Register<ServiceA>(&a);
    loc.RegisterCache<ServiceA>(&a);
    loc.ClearCache();
    EXPECT_TRUE(loc.Contains<ServiceA>());
    EXPECT_FALSE(loc.ContainsCache<ServiceA>());
    loc.RegisterCache<ServiceA>(&a);
    loc.Remove<ServiceA>();
    EXPECT_FALSE(loc.Contains<ServiceA>());
    EXPECT_TRUE(loc.ContainsCache<ServiceA>());
    loc.Remove<ServiceA>();  // absent: nothing

    // A null service still makes an entry: Contains looks at the key and says true, and Resolve
    // returns null where an absent key would throw.
    loc.Register<ServiceA>(nullptr);
    EXPECT_TRUE(loc.Contains(typeid(ServiceA)));
    EXPECT_EQ(loc.Resolve<ServiceA>(), nullptr);

    // A destroyed scene service reads as empty, never dangling.
    auto* m = GameObject::Create("M")->AddComponent<Manager>();
    loc.Register<Manager>(m);
    Destroy(&m->gameObject());
    world.Step();
    EXPECT_TRUE(loc.Contains<Manager>());
    EXPECT_EQ(loc.Resolve<Manager>(), nullptr);
}

TEST(ServiceLocator, ARemovalByIdentityKeepsTheEntryOfANewerInstance) {
    TestWorld world;
    auto& loc = ServiceLocator::Instance();
    auto* first = GameObject::Create("First")->AddComponent<SelfRegistering>();
    auto* second = GameObject::Create("Second")->AddComponent<SelfRegistering>();
    // Second woke last and replaced First in both tables, so the pointer First hands to Remove in
    // OnDestroy no longer matches and nothing is taken out.
    Destroy(&first->gameObject());
    world.Step();
    EXPECT_EQ(loc.Resolve<SelfRegistering>(), second);
    EXPECT_EQ(loc.ResolveCache<SelfRegistering>(), second);

    // The holder itself leaves both tables, though it no longer resolves as alive in OnDestroy.
    Destroy(&second->gameObject());
    world.Step();
    EXPECT_FALSE(loc.Contains<SelfRegistering>());
    EXPECT_FALSE(loc.ContainsCache<SelfRegistering>());

    // A plain object is compared by address.
    ServiceA a, b;
    loc.Register<ServiceA>(&b);
    loc.Remove<ServiceA>(&a);
    EXPECT_EQ(loc.Resolve<ServiceA>(), &b);
    loc.Remove<ServiceA>(&b);
    EXPECT_FALSE(loc.Contains<ServiceA>());
}

TEST(ServiceLocator, ASecondTestWorldSeesEmptyTables) {
    // Declared outside both worlds, so the pointer is still valid in the second one and a missing
    // entry means that the tables were emptied.
    ServiceA a;
    {
        TestWorld world;
        ServiceLocator::Instance().Register<ServiceA>(&a);
        ServiceLocator::Instance().RegisterCache<ServiceA>(&a);
    }
    TestWorld world;
    EXPECT_FALSE(ServiceLocator::Instance().Contains<ServiceA>());
    EXPECT_FALSE(ServiceLocator::Instance().ContainsCache<ServiceA>());
}

TEST(Singleton, LaterDuplicateLosesItsComponentAndFirstSurvivesLoads) {
    TestWorld world;
    SceneManager::RegisterBuilder("s1", [](Scene&) { GameObject::Create("First")->AddComponent<Settings>(); });
    SceneManager::RegisterBuilder("s2", [](Scene&) { GameObject::Create("Second")->AddComponent<Settings>(); });
    SceneManager::LoadNow("s1");
    Settings* first = Settings::Instance();
    ASSERT_NE(first, nullptr);
    SceneManager::LoadNow("s2");
    // The first Settings has left its scene for the persistent one and survives this load; the
    // step lets the removal of the duplicate finish before the lookups.
    world.Step();
    EXPECT_EQ(Settings::Instance(), first);
    GameObject* second = SceneManager::GetActiveScene().FindRoot("Second");
    ASSERT_NE(second, nullptr);  // the object stays, its component is gone
    EXPECT_EQ(second->GetComponent<Settings>(), nullptr);
    EXPECT_EQ(first->gameObject().scene(), &world.world().DontDestroyScene());
}

TEST(Singleton, CompanionsCreateOnePersistentEventSystemAndListener) {
    TestWorld world;
    GameObject::Create("Boot")->AddComponent<VeloraModule::Singleton::SingletonEventSystem>();
    GameObject::Create("Boot2")->AddComponent<VeloraModule::Singleton::SingletonAudioListener>();
    world.Step();
    auto systems = FindObjectsOfType<EventSystem>();
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_EQ(systems[0]->gameObject().name, "SingletonEventSystem");
    EXPECT_NE(systems[0]->GetComponent<StandaloneInputModule>(), nullptr);
    EXPECT_EQ(FindObjectsOfType<AudioListener>().size(), 1u);
    // A later scene with its own event system causes no second one.
    SceneManager::RegisterBuilder("next", [](Scene&) {
        // With an event system already present the companion adds none: one persistent and one
        // from this scene make 2, and a count of 3 would mean it created another.
        GameObject::Create("ES")->AddComponent<EventSystem>();
        GameObject::Create("Boot")->AddComponent<VeloraModule::Singleton::SingletonEventSystem>();
    });
    SceneManager::LoadNow("next");
    world.Step();
    EXPECT_EQ(FindObjectsOfType<EventSystem>().size(), 2u);
}
