/*
 * Checks how assets are loaded, shared and released, and how copies made from them are tracked and
 * reused. The tests write small JSON files into the test world's folder, make it the asset root,
 * then start coroutine loads and step the world so that they finish. AddressableManager caches one
 * asset per key and lists the live copies made from it; Pool parks inactive copies under one
 * container and hands them out by template. Both are called statically, and each test creates its
 * TestWorld before touching them.
 */
#include <gtest/gtest.h>

#include "engine/assets/Addressables.h"
#include "engine/assets/AddressablesJson.h"
#include "engine/assets/Assets.h"
#include "engine/testing/TestWorld.h"
#include "foundation/assets/AddressableManager.h"
#include "foundation/assets/Pool.h"
#include "foundation/assets/ReferenceFollower.h"

using namespace Engine;

namespace {
// A minimal asset type: its one listed field is filled from the "title" entry of the board's JSON.
struct Board {
    std::string title;
    ENGINE_FIELDS(Board, title)
};

// Keeps a load's result outside the coroutine. Success fills asset, an exception fills error, and
// done turns true either way, so a test can tell a failure from a load that is still waiting.
template <class T>
struct Outcome {
    std::shared_ptr<const T> asset;
    std::string error;
    bool done = false;
};

// Key and pointer are taken by value because the coroutine can outlive the call that started it; a
// reference to the key could dangle after the first wait. Catching here turns an exception into
// text the test can search.
template <class T>
Task<> Load(std::string key, std::shared_ptr<Outcome<T>> out) {
    try {
        auto load = AddressableManager::LoadAsset<T>(key);
        out->asset = co_await load;
    } catch (const std::exception& e) {
        out->error = e.what();
    }
    out->done = true;
}

// Run carries the coroutine to its first wait before it returns. So done is already true for a
// cached key, while a fresh load needs a world step.
template <class T>
std::shared_ptr<Outcome<T>> StartLoad(const std::string& key) {
    auto out = std::make_shared<Outcome<T>>();
    Engine::Run(Load<T>(key, out));
    return out;
}

// Assets written into the test's own folder.
struct Assets_ {
    // Keys leave out the extension: "boards/Upgrade_Cafe" is read from boards/Upgrade_Cafe.json
    // under this root.
    explicit Assets_(TestWorld& world) {
        auto root = world.dataDir() / "assets";
        Assets::WriteFileAtomic(root / "boards/Upgrade_Cafe.json", R"({ "title": "Cafe" })");
        Assets::WriteFileAtomic(root / "prefabs/Coin.json", R"({ "name": "Coin" })");
        Assets::WriteFileAtomic(root / "prefabs/Tip.json", R"({ "name": "Tip" })");
        Assets::WriteFileAtomic(root / "prefabs/Like.json", R"({ "name": "Like" })");
        Assets::SetRoot(root);
    }
};

const Prefab kCoin{"prefabs/Coin"}, kTip{"prefabs/Tip"}, kLike{"prefabs/Like"};
}  // namespace

TEST(AddressableManager, LoadsAKeyOnceForEveryCallerUntilItIsReleased) {
    TestWorld world;
    Assets_ assets(world);
    auto a = StartLoad<Board>("boards/Upgrade_Cafe");
    // Asked for while the first load is still pending, so it joins that load and the count stays
    // at 1.
    auto b = StartLoad<Board>("boards/Upgrade_Cafe");
    EXPECT_TRUE(AddressableManager::IsLoading("boards/Upgrade_Cafe"));
    world.Step();
    ASSERT_TRUE(a->done && b->done);
    EXPECT_EQ(a->asset->title, "Cafe");
    // This compares pointers: both callers share one object, not two equal ones.
    EXPECT_EQ(a->asset, b->asset);
    EXPECT_EQ(Addressables::LoadCount("boards/Upgrade_Cafe"), 1);

    // Cached: answered at once, without a load; of another type: a conversion error.
    auto cached = StartLoad<Board>("boards/Upgrade_Cafe");
    // No step lies between the request and this check, which proves the answer came at once.
    EXPECT_TRUE(cached->done);
    EXPECT_EQ(cached->asset, a->asset);
    auto wrong = StartLoad<TextAsset>("boards/Upgrade_Cafe");
    EXPECT_TRUE(wrong->done);
    EXPECT_NE(wrong->error.find("is not a"), std::string::npos);

    AddressableManager::ReleaseAll();
    EXPECT_FALSE(AddressableManager::IsCached("boards/Upgrade_Cafe"));
    auto again = StartLoad<Board>("boards/Upgrade_Cafe");
    world.Step();
    EXPECT_TRUE(again->asset);
    // Releasing does not reset the counter: one load before ReleaseAll and one after make 2.
    EXPECT_EQ(Addressables::LoadCount("boards/Upgrade_Cafe"), 2);
    AddressableManager::ReleaseReference("boards/Upgrade_Cafe");
    EXPECT_FALSE(AddressableManager::IsCached("boards/Upgrade_Cafe"));
    AddressableManager::UnloadScene();  // never anything to unload
}

TEST(AddressableManager, AFailedLoadReachesEveryWaiterAndTheNextRequestLoadsAgain) {
    TestWorld world;
    Assets_ assets(world);
    // Set before either request, so the one load they share meets the failure.
    Addressables::Fail("boards/Upgrade_Cafe", "no network");
    auto a = StartLoad<Board>("boards/Upgrade_Cafe");
    auto b = StartLoad<Board>("boards/Upgrade_Cafe");
    world.Step();
    world.ExpectLogged(LogLevel::Error, "addressable 'boards/Upgrade_Cafe' could not be loaded: no network");
    EXPECT_NE(a->error.find("no network"), std::string::npos);
    EXPECT_NE(b->error.find("no network"), std::string::npos);
    EXPECT_EQ(Addressables::LoadCount("boards/Upgrade_Cafe"), 1);
    // The pending mark must go after a failure too, or the retry below would join a load that has
    // already ended.
    EXPECT_FALSE(AddressableManager::IsLoading("boards/Upgrade_Cafe"));

    Addressables::StopFailing("boards/Upgrade_Cafe");
    auto retry = StartLoad<Board>("boards/Upgrade_Cafe");
    world.Step();
    EXPECT_EQ(retry->asset->title, "Cafe");
    EXPECT_EQ(Addressables::LoadCount("boards/Upgrade_Cafe"), 2);
}

TEST(AddressableManager, TracksItsCopiesUntilTheyAreDestroyed) {
    TestWorld world;
    Assets_ assets(world);
    auto* parent = GameObject::Create("Board");
    std::vector<Ref<GameObject>> copies;
    // The captured references live in the lambda object, not in the coroutine. Keeping it as a
    // named local lets a task that resumes during a later step still reach copies and parent.
    auto make = [&](bool releaseAfter) -> Task<> {
        auto copy = AddressableManager::Instantiate("prefabs/Coin", &parent->transform(), releaseAfter);
        copies.push_back(co_await copy);
    };
    Engine::Run(make(false));
    Engine::Run(make(false));
    world.Step();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->parent(), parent);
    // A copy carries a ReferenceFollower that records it was made from a string key.
    EXPECT_EQ(copies[0]->GetComponent<ReferenceFollower>()->_follower, Follower::StringPath);
    EXPECT_EQ(AddressableManager::Instances("prefabs/Coin").size(), 2u);

    Destroy(copies[0].Get());
    world.Step();
    // Destroying a copy directly is enough for it to leave the list; no release call is needed.
    EXPECT_EQ(AddressableManager::Instances("prefabs/Coin"), std::vector<GameObject*>{copies[1].Get()});
    AddressableManager::ReleaseObject("prefabs/Coin", copies[1].Get());
    world.Step();
    EXPECT_FALSE(copies[1]);
    // When its last copy goes, the key itself is dropped and no empty list stays behind.
    EXPECT_EQ(AddressableManager::InstanceKeyCount(), 0u);

    // releaseAfter forgets the template at once; the copy stays tracked.
    Engine::Run(make(true));
    EXPECT_EQ(copies.size(), 3u);  // cached template: no wait
    EXPECT_FALSE(AddressableManager::IsCached("prefabs/Coin"));
    EXPECT_EQ(AddressableManager::Instances("prefabs/Coin").size(), 1u);
}

TEST(Pool, PrewarmsAfterOneFrameOneCopyEveryTenthOfASecond) {
    TestWorld world{FixedFrame{0.05f}};
    Assets_ assets(world);
    auto* pool = GameObject::Create("Pool")->AddComponent<Pool>();
    // Pairs of template and number of copies: 2 + 0 + 1, so three copies in the end.
    pool->original = {{kCoin, 2}, {kTip, 0}, {kLike, 1}};
    world.Step();  // first frame: the routine starts and waits a frame
    EXPECT_EQ(Pool::Container()->childCount(), 0u);
    world.Step();
    EXPECT_EQ(Pool::Container()->childCount(), 1u);
    // Two frames of 0.05 s, which is one interval between copies.
    world.RunFor(0.1f);
    EXPECT_EQ(Pool::Container()->childCount(), 2u);
    world.RunFor(0.1f);
    ASSERT_EQ(Pool::Container()->childCount(), 3u);
    EXPECT_EQ(Pool::Container()->GetChild(0)->gameObject().name, "Coin_number_0");
    EXPECT_EQ(Pool::Container()->GetChild(1)->gameObject().name, "Coin_number_1");
    // Numbering starts again at 0 for each template.
    EXPECT_EQ(Pool::Container()->GetChild(2)->gameObject().name, "Like_number_0");
    EXPECT_FALSE(Pool::Container()->GetChild(2)->gameObject().activeSelf());
    EXPECT_TRUE(Pool::Copies(kTip).empty());
}

TEST(Pool, SpawnReusesParkedCopiesOnlyAndMakesNewOnesWhenAllAreInUse) {
    TestWorld world{FixedFrame{0.05f}};
    Assets_ assets(world);
    auto* pool = GameObject::Create("Pool")->AddComponent<Pool>();
    pool->original = {{kCoin, 1}};
    auto* customer = GameObject::Create("Customer");
    // The parent stands away from the origin to tell local from world placement: a copy put at
    // world x = 1 would have local x = 1 - 100 = -99.
    customer->transform().localPosition = {100, 0, 0};
    // Long enough for the single prewarmed copy to be made and parked.
    world.RunFor(0.5f);

    Transform* first = Pool::Spawn(kCoin, &customer->transform(), {1, 2, 0}, {0, 0, 0});
    EXPECT_EQ(first->gameObject().name, "Coin_number_0");  // the prewarmed copy
    EXPECT_EQ(first->parent(), &customer->transform());
    EXPECT_EQ(first->localPosition, (Vector3{1, 2, 0}));
    EXPECT_EQ(first->localScale, (Vector3{0, 0, 0}));
    EXPECT_TRUE(first->gameObject().activeSelf());

    // The only copy is in use, so a new one is made with the next number.
    Transform* second = Pool::Spawn(kCoin, &customer->transform(), {}, {1, 1, 1});
    EXPECT_EQ(second->gameObject().name, "Coin_number_1");
    Pool::Despawn(first);
    EXPECT_EQ(first->parent(), Pool::Container());
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(Pool::Spawn(kCoin, nullptr, {}, {1, 1, 1}), first);

    // A parked copy that someone else took away is not handed out again.
    Pool::Despawn(second);
    // The copy is still inactive but no longer under the container, so being inactive is not
    // enough to be reused.
    second->SetParent(&customer->transform());
    Transform* third = Pool::Spawn(kCoin, nullptr, {}, {1, 1, 1});
    EXPECT_NE(third, second);
    EXPECT_EQ(third->gameObject().name, "Coin_number_2");
    // The copy taken away still counts as one of the template's copies, next to first and third.
    EXPECT_EQ(Pool::Copies(kCoin).size(), 3u);
}

TEST(Pool, ATemplateSpawnedBeforeItsPrewarmStillLetsLaterEntriesWarm) {
    TestWorld world{FixedFrame{0.05f}};
    Assets_ assets(world);
    auto* pool = GameObject::Create("Pool")->AddComponent<Pool>();
    pool->original = {{kCoin, 1}, {kLike, 1}};
    // No frame has run yet, so there is nothing parked and Spawn itself makes number 0.
    Transform* early = Pool::Spawn(kCoin, nullptr, {}, {1, 1, 1});
    EXPECT_EQ(early->gameObject().name, "Coin_number_0");
    world.RunFor(0.5f);
    EXPECT_EQ(Pool::Copies(kCoin).size(), 2u);  // the prewarmed copy joined the list Spawn made
    EXPECT_EQ(Pool::Copies(kLike).size(), 1u);
}
