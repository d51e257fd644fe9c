/*
 * Loads typed assets by address and checks when a load ends, what its handle then holds and how
 * long the asset stays loaded. AssetWorld writes a small asset folder and makes it the root, so
 * each test starts from known files. A load stays pending until a later frame, so tests step the
 * world before they read a result. Handles keep their assets loaded until they are released or
 * destroyed, and shared pointers held elsewhere protect registered ones.
 */
#include <gtest/gtest.h>

#include "engine/assets/Addressables.h"
#include "engine/assets/AddressablesJson.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {
struct Board {
    std::string title;
    int size = 0;
    ENGINE_FIELDS(Board, title, size)
};

// Assets written into the test's own folder: a catalogue, a record, a text and a prefab.
struct AssetWorld {
    TestWorld world;
    AssetWorld() {
        auto root = world.dataDir() / "assets";
        // The catalogue maps the address "Upgrade_Cafe" to the key "boards/cafe". The other
        // addresses used in the tests have no entry and serve as keys themselves, without a file
        // extension.
        Assets::WriteFileAtomic(root / "addressables.json", R"({ "Upgrade_Cafe": "boards/cafe" })");
        Assets::WriteFileAtomic(root / "boards/cafe.json", R"({ "title": "Cafe", "size": 3 })");
        Assets::WriteFileAtomic(root / "texts/NewYorkData.txt", "H4sI");
        Assets::WriteFileAtomic(root / "prefabs/Coin.json", R"({ "name": "Coin" })");
        Assets::SetRoot(root);
    }
};
}  // namespace

TEST(Addressables, ALoadEndsOnALaterFrameWithTheAssetOfItsKind) {
    AssetWorld w;
    auto board = Addressables::LoadAssetAsync<Board>("Upgrade_Cafe");  // through the catalogue
    auto text = Addressables::LoadAssetAsync<TextAsset>("texts/NewYorkData");
    auto coin = Addressables::LoadAssetAsync<Prefab>("prefabs/Coin");
    EXPECT_FALSE(board.IsDone());
    EXPECT_EQ(board.Status(), AsyncOperationStatus::None);
    w.world.Step();
    ASSERT_TRUE(board.IsDone());
    EXPECT_EQ(board.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(board.Result()->title, "Cafe");
    EXPECT_EQ(board.Result()->size, 3);
    EXPECT_EQ(text.Result()->text, "H4sI");
    EXPECT_EQ(coin.Result()->key, "prefabs/Coin");
    // Counted under the address that was asked for, not the key the catalogue turned it into.
    EXPECT_EQ(Addressables::LoadCount("Upgrade_Cafe"), 1);

    // The first loaded asset of a type, until it is released.
    EXPECT_EQ(Addressables::FindFirstLoaded<Board>(), board.Result());
    // Releasing also empties the caller's handle, so Result() gives null afterwards. The text and
    // the prefab keep their own handles and make up the count of 2 below.
    Addressables::Release(board);
    EXPECT_FALSE(board.IsValid());
    EXPECT_EQ(board.Result(), nullptr);
    EXPECT_EQ(Addressables::FindFirstLoaded<Board>(), nullptr);
    EXPECT_EQ(Addressables::LoadedCount(), 2u);
}

TEST(Addressables, AHeldLoadWaitsAndAFailingOneReportsWhy) {
    AssetWorld w;
    Addressables::Hold("Upgrade_Cafe");
    auto held = Addressables::LoadAssetAsync<Board>("Upgrade_Cafe");
    // An ordinary load is done after one step, so still waiting after five shows that the hold
    // works.
    w.world.Steps(5);
    EXPECT_FALSE(held.IsDone());
    Addressables::LetGo("Upgrade_Cafe");
    w.world.Step();
    EXPECT_EQ(held.Status(), AsyncOperationStatus::Succeeded);

    // Deliberate failures, each logged as an error.
    Addressables::Fail("Upgrade_Cafe", "no network");
    // Four causes follow: a forced failure, a file that does not exist, a key with a text file but
    // no board, and a path that leaves the asset root.
    auto failed = Addressables::LoadAssetAsync<Board>("Upgrade_Cafe");
    auto missing = Addressables::LoadAssetAsync<Board>("boards/none");
    auto wrongKind = Addressables::LoadAssetAsync<Board>("texts/NewYorkData");
    auto outside = Addressables::LoadAssetAsync<TextAsset>("../secret");
    w.world.Step();
    // "outside" is a handle to a TextAsset, a different type from these three, so it is checked
    // separately.
    for (auto* h : {&failed, &missing, &wrongKind}) {
        EXPECT_EQ(h->Status(), AsyncOperationStatus::Failed) << h->Key();
        EXPECT_EQ(h->Result(), nullptr);
    }
    EXPECT_EQ(outside.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(failed.OperationException(), "no network");
    w.world.ExpectLogged(LogLevel::Error, "addressable 'Upgrade_Cafe' could not be loaded: no network");
    w.world.ExpectLogged(LogLevel::Error, "addressable 'boards/none' could not be loaded");
    w.world.ExpectLogged(LogLevel::Error, "addressable 'texts/NewYorkData' could not be loaded");
    w.world.ExpectLogged(LogLevel::Error, "addressable '../secret' could not be loaded");
}

TEST(Addressables, AnAwaitingTaskResumesWhenTheLoadEnds) {
    AssetWorld w;
    std::string title;
    // The captured references are reached through the lambda object, so it must outlive the
    // suspended coroutine. That is why it has a name and is not called as a temporary.
    auto load = [&]() -> Task<> {
        auto handle = Addressables::LoadAssetAsync<Board>("Upgrade_Cafe");
        co_await handle;
        title = handle.Result()->title;
    };
    Engine::Run(load());
    // Run has taken the task as far as co_await and returned; the title is filled in only when the
    // next frame ends the load.
    EXPECT_EQ(title, "");
    w.world.Step();
    EXPECT_EQ(title, "Cafe");
}

TEST(Addressables, FreeingUnusedAssetsDropsOnlyThoseNothingHolds) {
    AssetWorld w;
    auto kept = Addressables::LoadAssetAsync<Board>("Upgrade_Cafe");
    {
        // The handle lives only in this block. Once it is gone, nothing holds the text, though the
        // text still counts as loaded.
        auto dropped = Addressables::LoadAssetAsync<TextAsset>("texts/NewYorkData");
        w.world.Step();
        ASSERT_TRUE(dropped.IsDone());
    }
    auto held = std::make_shared<const Board>(Board{"held", 1});
    Addressables::RegisterLoaded(held);
    // No pointer is kept here, so this board may be dropped, while the one above survives through
    // the local variable. With the cafe and the text that makes 4 loaded.
    Addressables::RegisterLoaded(std::make_shared<const Board>(Board{"let go", 2}));
    ASSERT_EQ(Addressables::LoadedCount(), 4u);
    EXPECT_EQ(Addressables::UnloadUnusedAssets(), 2u) << "the text whose handle is gone and the one let go";
    EXPECT_EQ(Addressables::LoadedCount(), 2u);
    EXPECT_EQ(Addressables::FindFirstLoaded<Board>()->title, "Cafe");
    EXPECT_EQ(Addressables::FindFirstLoaded<TextAsset>(), nullptr);
    EXPECT_EQ(Addressables::UnloadUnusedAssets(), 0u);
}
