/*
 * Runs country bundle downloads through AssetBundleManager in a test world stepped 0.05 s at a
 * time, from publishing a bundle pair to the merged menu objects and scene paths. BundleWorld sets
 * up the services, popups and manager, and counts the callbacks of requests made through its
 * Request. Scripted transfers fix how many frames a file takes, so a test can choose which file
 * comes in first; the failure test mostly uses real HTTP against a loopback server instead. A
 * download test publishes first, then requests, then steps the world until the manager's flags or
 * lists show the result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/AssetBundleManager.h"
#include "app/BundlePacker.h"
#include "app/PopupDownload.h"
#include "data/firebase/FirebaseStorageController.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Assets.h"
#include "engine/assets/BundleDownload.h"
#include "engine/assets/Md5.h"
#include "engine/base/Json.h"
#include "engine/net/WebDownload.h"
#include "engine/task/MainThread.h"
#include "engine/testing/ScriptedDownloads.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/language/LanguageManager.h"
#include "foundation/popup/PopupController.h"
#include "platform/backend/BackendServices.h"
#include "platform/backend/LocalBackend.h"
#include "platform/backend/LocalStorage.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/platform/backend/TestBackend.h"

namespace {

namespace fs = std::filesystem;
using Engine::Json;
using Engine::Testing::ScriptedDownloads;
using Panterra::App::BundlePacker;

ScriptedDownloads::Script Frames(int n) {
    ScriptedDownloads::Script s;
    s.frames = n;
    return s;
}
ScriptedDownloads::Script NeverAnswers() {
    ScriptedDownloads::Script s;
    s.neverAnswer = true;
    return s;
}

const fs::path kFixtures = fs::path(PANTERRA_SOURCE_DIR) / "tests/fixtures/bundles";

// The fixture folder's name is also the bundle's name, so it must match the name that the tests
// request.
std::string PackFixture(const std::string& name, Engine::BundleKind kind) {
    return BundlePacker::PackChecked(BundlePacker::PackFolder(kFixtures / name, name, kind));
}

// Japan's pair, written here: its menu object and two scenes, one of them a path Paris has too.
Json JapanAssets() {
    return Json{{"format", "panterra-bundle"},
                {"version", 1},
                {"name", "japanbundle"},
                {"kind", "assets"},
                {"objects", Json::array({{{"name", "JapanMenu"}, {"document", {{"name", "JapanMenu"}}}}})}};
}
Json JapanScenes() {
    auto scene = [](const char* path) { return Json{{"path", path}, {"scene", {{"objects", Json::array()}}}}; };
    return Json{{"format", "panterra-bundle"},
                {"version", 1},
                {"name", "japanbundlescene"},
                {"kind", "scenes"},
                {"scenes", Json::array({scene("japan/Bento"), scene("paris/Cafe")})}};
}

// The game's pieces a country download needs: the popup system, the storage stand-in on the test's own
// cloud folder (or another storage), scripted downloads, and the manager.
struct BundleWorld {
    Engine::TestWorld world{Engine::FixedFrame{0.05f}};
    std::shared_ptr<ScriptedDownloads> downloads;
    PopupController* popups = nullptr;
    AssetBundleManager* manager = nullptr;
    int finished = 0;
    int failed = 0;

    BundleWorld() { Boot(); }
    // Also runs again after a restart, so everything a test reaches through this struct is made
    // anew here. The backend is configured in the world's data folder before its storage is taken;
    // a null argument means that storage.
    void Boot(Platform::Backend::IStorage* storage = nullptr) {
        TestBackend::ConfigureIn(world.dataDir());
        downloads = ScriptedDownloads::Install();
        Engine::GameObject::Create("Language")->AddComponent<LanguageManager>();
        auto* system = Engine::Instantiate(Engine::Prefab{"prefabs/popup/PopupSystem"});
        popups = system->FindChild("Popups")->GetComponent<PopupController>();
        auto* controller = Engine::GameObject::Create("Storage")->AddComponent<FirebaseStorageController>();
        controller->storage = storage ? storage : &Platform::Backend::Instance().Storage();
        manager = Engine::GameObject::Create("Bundles")->AddComponent<AssetBundleManager>();
        world.Step();  // Start
    }
    // The counters go back to zero, so a test counts callbacks per run. Boot then replaces
    // downloads, popups and manager; pointers copied from them before the restart must not be used
    // afterwards.
    void Restart() {
        world.Restart();
        finished = failed = 0;
        Boot();
    }
    fs::path Cloud() const { return world.dataDir() / "cloud"; }
    void Publish(const std::string& packed) { BundlePacker::Publish(packed, Cloud()); }
    void PublishParis() {
        Publish(PackFixture("parisbundle", Engine::BundleKind::Assets));
        Publish(PackFixture("parisbundlescene", Engine::BundleKind::Scenes));
    }
    void PublishJapan() {
        Publish(BundlePacker::PackChecked(JapanAssets()));
        Publish(BundlePacker::PackChecked(JapanScenes()));
    }
    // Both callbacks capture this struct, so it has to stay in place while a request is running.
    void Request(const std::string& name) {
        manager->StartLoadAssetBundle(
            name, [this] { ++finished; }, true, [this] { ++failed; });
    }
    // The limit is in the world's time, not real time: 60 s are 1200 steps of 0.05 s. The result
    // tells whether the condition came true, so callers assert it.
    bool Until(const std::function<bool()>& pred, float seconds = 60) { return world.RunUntil(pred, seconds); }
    std::vector<std::string> MenuObjects() const {
        std::vector<std::string> names;
        for (const auto& o : manager->list_object_LoadFromAssetBundle) names.push_back(o.name);
        return names;
    }
    // Counts the started addresses that contain the fragment. "japanbundle" matches both of
    // Japan's files, while "parisbundlescene" matches only the scene file.
    int StartedHolding(const std::string& fragment) const {
        int n = 0;
        for (const auto& url : downloads->started) n += url.find(fragment) != std::string::npos;
        return n;
    }
};

}  // namespace

TEST(AssetBundleManager, ALoadedBundleAnswersAtOnceAndAnUnknownNameIsAFailure) {
    BundleWorld w;
    w.PublishParis();
    w.Request("parisbundle");
    ASSERT_TRUE(w.Until([&] { return w.manager->isFinishLoadAll; }));
    w.world.RunFor(0.2f);  // the popup's delayed close
    // Taken after the first request has finished, so an unchanged count below proves that the
    // repeated request started no transfer.
    const auto startedBefore = w.downloads->started.size();

    bool called = false;
    w.manager->StartLoadAssetBundle(
        "parisbundle", [&] { called = true; }, true);
    // No step of the world lies between the call and this check, so the callback cannot have come
    // from a later frame.
    EXPECT_TRUE(called);  // within the call
    EXPECT_TRUE(w.manager->isFinishLoadAll);
    EXPECT_FALSE(w.popups->popupDownload);
    EXPECT_EQ(w.downloads->started.size(), startedBefore);

    // An empty name takes the failure path and also clears the finished flag that the earlier
    // success had set. The finished count stays at 1, from the first request.
    w.Request("");
    w.world.ExpectLogged(Engine::LogLevel::Error, "Bundle is null");
    EXPECT_FALSE(w.manager->isFinishLoadAll);
    EXPECT_TRUE(w.manager->isFailedLoad);
    EXPECT_EQ(w.failed, 1);
    EXPECT_EQ(w.finished, 1);
}

TEST(AssetBundleManager, TwoFilesFeedThePopupAndTheRequestCompletesOnlyWithTheSecond) {
    BundleWorld w;
    w.PublishParis();
    w.PublishJapan();
    w.downloads->Set("AssetBundle_Android/parisbundle", Frames(10));  // also the scene file's address
    // With 10 frames for the menu file and 40 for the scene file, there is a stretch in which only
    // the first one is in. The checks after the first wait look at that stretch.
    w.downloads->Set("parisbundlescene", Frames(40));
    w.Request("parisbundle");
    std::vector<float> seen;  // the popup's first entry, frame by frame
    ASSERT_TRUE(w.Until([&] {
        // The condition runs as the world steps, so it doubles as a sampler of the popup's
        // progress.
        if (auto* p = w.popups->popupDownload.Get()) seen.push_back(p->percentDownloadEachFile[0]);
        return w.manager->list_object_LoadFromAssetBundle.size() == 1;
    }));
    EXPECT_FALSE(w.manager->isFinishLoadAll);  // the scene file is still coming
    EXPECT_EQ(w.finished, 0);
    // Progress may stand still between frames but must not fall back. Asking for more than 5
    // samples keeps the check from passing on a nearly empty list.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.size(), 5u);
    ASSERT_TRUE(w.popups->popupDownload);
    EXPECT_EQ(w.popups->popupDownload->percentDownloadEachFile[0], 1.0f);
    EXPECT_LT(w.popups->popupDownload->percentDownloadEachFile[1], 1.0f);

    ASSERT_TRUE(w.Until([&] { return w.manager->isFinishLoadAll; }));
    EXPECT_EQ(w.finished, 1);
    EXPECT_EQ(w.MenuObjects(), std::vector<std::string>{"ParisMenu"});
    EXPECT_EQ(w.manager->scenePaths, std::vector<std::string>{"paris/Cafe"});
    // Instantiating the menu object shows that its whole document came through the bundle,
    // children and component values included, and not just its name.
    auto* menu = w.manager->list_object_LoadFromAssetBundle[0].Instantiate();
    ASSERT_NE(menu->FindChild("Title"), nullptr);
    EXPECT_EQ(menu->FindChild("Title")->GetComponent<Engine::Text>()->text, "Paris");
    w.world.RunFor(0.2f);
    EXPECT_FALSE(w.popups->popupDownload);  // closed at 100 %, gone 0.1 s later

    // Scene paths exist now, but Japan has no menu object yet: both its files come down.
    EXPECT_FALSE(w.manager->CheckCache("japanbundle"));
    w.Request("japanbundle");
    ASSERT_TRUE(w.Until([&] { return w.manager->isFinishLoadAll; }));
    EXPECT_EQ(w.StartedHolding("japanbundle"), 2);
    EXPECT_EQ(w.MenuObjects(), (std::vector<std::string>{"ParisMenu", "JapanMenu"}));
    // Japan's scene file lists "japan/Bento" and then "paris/Cafe". The second path is already
    // known from Paris, so only the first is appended.
    EXPECT_EQ(w.manager->scenePaths, (std::vector<std::string>{"paris/Cafe", "japan/Bento"}));
}

// Feeds the popup by hand, without any transfer, so each value can be checked exactly.
TEST(AssetBundleManager, ThePopupShowsTheAverageAboveItsFloorAndClosesAtTheFullSum) {
    BundleWorld w;
    w.popups->ShowPopupDownload(1);
    auto* one = w.popups->popupDownload.Get();
    ASSERT_NE(one, nullptr);
    one->UpdateSliderValue(0, 0.1f);
    // The floor applies to the bar alone: at 0.1 it is filled to 0.184 while the text says 10%. At
    // 0.5 the bar is above the floor and shows the real value.
    EXPECT_FLOAT_EQ(one->progressSlider->fillAmount, 0.184f);
    EXPECT_EQ(one->txtProgress->text, "10%");
    one->UpdateSliderValue(0, 0.5f);
    EXPECT_FLOAT_EQ(one->progressSlider->fillAmount, 0.5f);

    w.popups->ShowPopupDownload(2);
    auto* two = w.popups->popupDownload.Get();
    ASSERT_EQ(two, one);  // the same popup, found by its name
    two->UpdateSliderValue(0, 0.5f);
    two->UpdateSliderValue(1, 0.5f);
    // Two files at 0.5 add up to 1.0, which is full for one file but only half for two. The popup
    // must therefore stay open until the sum reaches 2.0.
    EXPECT_EQ(two->txtProgress->text, "50%");
    EXPECT_FALSE(two->IsClosing());
    two->UpdateSliderValue(3, 1.0f);  // no such file: nothing changes
    EXPECT_EQ(two->txtProgress->text, "50%");
    two->UpdateSliderValue(0, 1.0f);
    two->UpdateSliderValue(1, 1.0f);
    EXPECT_EQ(two->txtProgress->text, "100%");
    EXPECT_TRUE(two->IsClosing());
    // A new download meanwhile gets a popup of its own, not the closing one.
    w.popups->ShowPopupDownload(2);
    EXPECT_NE(w.popups->popupDownload.Get(), two);
    // The Ref turns false once the popup is destroyed, which a raw pointer could not show. After
    // one step, 0.05 s, the popup still exists; after 0.15 s more, its delay of 0.1 s has passed.
    Engine::Ref<PopupDownload> closing(two);
    w.world.Step();
    EXPECT_TRUE(closing);
    w.world.RunFor(0.15f);
    EXPECT_FALSE(closing);
}

TEST(AssetBundleManager, ALateFileOfAnOverriddenRequestMergesButNeverCompletesTheNewOne) {
    BundleWorld w;
    w.PublishParis();
    w.PublishJapan();
    // Paris needs 30 frames and is overridden after 5. Japan's menu then takes 5 frames and its
    // scenes 80, so both Paris files arrive between Japan's two.
    w.downloads->Set("parisbundle", Frames(30));  // both Paris files
    w.downloads->Set("AssetBundle_Android/japanbundle", Frames(5));
    w.downloads->Set("japanbundlescene", Frames(80));
    w.Request("parisbundle");
    w.world.Steps(5);
    w.Request("japanbundle");
    // This state is reached when both menus and only the Paris scene path are in, with Japan's
    // scene file still on its way.
    ASSERT_TRUE(w.Until([&] { return w.manager->scenePaths.size() == 1 && w.MenuObjects().size() == 2; }));
    EXPECT_EQ(w.MenuObjects(), (std::vector<std::string>{"JapanMenu", "ParisMenu"}));
    EXPECT_EQ(w.manager->scenePaths, std::vector<std::string>{"paris/Cafe"});
    EXPECT_TRUE(w.manager->CheckCache("parisbundle"));
    // Three files have come in by now, but the two from Paris do not count towards Japan's
    // request. Counting them would finish it before its scenes were there.
    EXPECT_EQ(w.manager->countFileFinishDownload, 1);  // Japan's menu only
    EXPECT_FALSE(w.manager->isFinishLoadAll);
    EXPECT_EQ(w.finished, 0);
    ASSERT_TRUE(w.Until([&] { return w.manager->isFinishLoadAll; }));
    // Both requests share this counter, so 1 also shows that the overridden Paris request never
    // reported success.
    EXPECT_EQ(w.finished, 1);
    EXPECT_EQ(w.manager->countFileFinishDownload, 2);
}

namespace {

// Storage whose links point at the loopback server; each answer comes on the main loop.
class ServedStorage : public Platform::Backend::IStorage {
public:
    struct File {
        std::string url, md5;
    };
    // Keyed by storage path, such as "AssetBundle_Android/parisbundle". A non-empty failWith takes
    // precedence and fails every lookup, whether the path is listed or not.
    std::map<std::string, File> files;
    std::string failWith;
    void GetDownloadUrl(const std::string& path,
                        std::function<void(const Platform::Backend::UrlResult&)> done) override {
        Platform::Backend::UrlResult r;
        if (!failWith.empty()) {
            r.error = failWith;
        } else if (auto it = files.find(path); it != files.end()) {
            r = {true, it->second.url, {}, it->second.md5};
        } else {
            r.error = "no stored file";
        }
        // The callback and the result are captured by value, because this call has returned by the
        // time the main loop runs them.
        Engine::MainThread::Post([done, r] { done(r); });
    }
};

}  // namespace

// Takes each failure through the same two steps: the request must fail exactly once and leave no
// scenes behind, and once the cause is removed the same request must succeed in the same world.
TEST(AssetBundleManager, EveryFailureEndsTheRequestOnceAndARetryAfterItSucceeds) {
    const std::string assets = PackFixture("parisbundle", Engine::BundleKind::Assets);
    const std::string scenes = PackFixture("parisbundlescene", Engine::BundleKind::Scenes);
    // Packs a changed copy of the Paris scene manifest. It uses AssetBundle::Pack instead of the
    // PackChecked used for the good bundles, since the changes are meant to be refused on loading.
    auto scenesWith = [&](auto change) {
        Json m =
            BundlePacker::PackFolder(kFixtures / "parisbundlescene", "parisbundlescene", Engine::BundleKind::Scenes);
        change(m);
        return Engine::AssetBundle::Pack(m);
    };
    struct Case {
        const char* what;
        std::function<void(ServedStorage&, NetTesting::LoopbackServer&, BundleWorld&)> cause;
        const char* logHolds;
        bool scenesOnly = true;  // only the scene file fails (the menu object may come in)
    };
    const std::vector<Case> cases = {
        {"storage fails", [](ServedStorage& s, auto&, auto&) { s.failWith = "quota exceeded"; },
         "Fetch Firebase fail: quota exceeded", false},
        {"404", [](ServedStorage& s, auto&, auto&) { s.files["AssetBundle_Android/parisbundlescene"].url += "-gone"; },
         "WWW download had an error: HTTP 404"},
        {"cut body",
         [&](auto&, NetTesting::LoopbackServer& server, auto&) {
             // The header promises the full length but only half of the bytes follow before the
             // connection closes, so the transfer itself has to notice the loss.
             server.Answer("/parisbundlescene", "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(scenes.size()) +
                                                    "\r\nConnection: close\r\n\r\n" +
                                                    scenes.substr(0, scenes.size() / 2));
         },
         "partial file"},
        {"bad gzip",
         [&](ServedStorage& s, NetTesting::LoopbackServer& server, auto&) {
             server.Answer("/parisbundlescene", NetTesting::LoopbackServer::Ok("not gzip at all"));
             // The MD5 is made to match the bad body, so the checksum cannot be the reason for the
             // failure. The two changed-manifest cases below do the same.
             s.files["AssetBundle_Android/parisbundlescene"].md5 = Engine::Md5Hex("not gzip at all");
         },
         "damaged gzip stream"},
        {"other MD5",
         [](ServedStorage& s, auto&, auto&) { s.files["AssetBundle_Android/parisbundlescene"].md5[0] ^= 1; },
         "is not the stored file's"},
        {"parent path",
         [&](ServedStorage& s, NetTesting::LoopbackServer& server, auto&) {
             const auto bad = scenesWith([](Json& m) { m["scenes"][0]["path"] = "../x"; });
             server.Answer("/parisbundlescene", NetTesting::LoopbackServer::Ok(bad));
             s.files["AssetBundle_Android/parisbundlescene"].md5 = Engine::Md5Hex(bad);
         },
         "has a '..' segment"},
        {"unknown component",
         [&](ServedStorage& s, NetTesting::LoopbackServer& server, auto&) {
             const auto bad = scenesWith([](Json& m) {
                 m["scenes"][0]["scene"]["objects"].push_back({{"name", "X"}, {"components", {{{"type", "Script"}}}}});
             });
             server.Answer("/parisbundlescene", NetTesting::LoopbackServer::Ok(bad));
             s.files["AssetBundle_Android/parisbundlescene"].md5 = Engine::Md5Hex(bad);
         },
         "unknown component type \"Script\""},
        {"oversize", [&](auto&, auto&, auto&) { Engine::Net::Limits().maxBytes = scenes.size() - 1; }, "longer than"},
        {"stall",
         [](auto&, auto&, BundleWorld& w) {
             // Scripted downloads replace the real downloader here, as the loop installs that one
             // before it applies the cause.
             w.downloads = ScriptedDownloads::Install();
             w.downloads->Set("parisbundlescene", NeverAnswers());
             w.manager->downloadTimeoutSeconds = 2;
         },
         "no progress for 2 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The server and storage are declared before the world and so are destroyed after it; the
        // manager keeps a plain pointer to the storage.
        NetTesting::LoopbackServer server;
        ServedStorage storage;
        BundleWorld w;
        w.manager->storage = &storage;
        Engine::Net::InstallDownloader(nullptr);  // libcurl against the loopback server
        server.Answer("/parisbundle", NetTesting::LoopbackServer::Ok(assets));
        server.Answer("/parisbundlescene", NetTesting::LoopbackServer::Ok(scenes));
        storage.files["AssetBundle_Android/parisbundle"] = {server.Url("/parisbundle"), Engine::Md5Hex(assets)};
        storage.files["AssetBundle_Android/parisbundlescene"] = {server.Url("/parisbundlescene"),
                                                                 Engine::Md5Hex(scenes)};
        // Copied before the cause is applied, so the retry can restore every address and MD5 at
        // once.
        const auto files = storage.files;
        c.cause(storage, server, w);
        if (std::string(c.what) == "stall") {
            // The scripted transfers read the same bytes from the storage stand-in's folder.
            w.Publish(assets);
            w.Publish(scenes);
            w.manager->storage = &Platform::Backend::Instance().Storage();
        }

        w.Request("parisbundle");
        ASSERT_TRUE(w.Until([&] {
            // The world's clock does not wait for real transfers. Letting the workers finish at
            // each check keeps the 60 s limit from running out while the network is still busy.
            Engine::Net::WaitForWorkers();
            return w.manager->isFailedLoad;
        }));
        w.world.RunFor(0.5f);  // every answer of the request is in
        // Answers of the second file may still arrive after the request has failed. The waits on
        // both sides let them in before the callbacks are counted.
        Engine::Net::WaitForWorkers();
        w.world.RunFor(0.5f);
        w.world.ExpectLogged(Engine::LogLevel::Error, c.logHolds);
        // When the storage fails, neither file gets a link, yet the request may report only one
        // failure.
        EXPECT_EQ(w.failed, 1);
        EXPECT_EQ(w.finished, 0);
        EXPECT_FALSE(w.manager->isFinishLoadAll);
        EXPECT_FALSE(w.popups->popupDownload);
        EXPECT_TRUE(w.manager->scenePaths.empty());
        if (!c.scenesOnly) {
            EXPECT_TRUE(w.manager->list_object_LoadFromAssetBundle.empty());
        }
        EXPECT_FALSE(Engine::AssetBundle::Loaded("parisbundlescene"));

        // The cause cleared, the same request goes through.
        storage.failWith.clear();
        storage.files = files;
        server.Answer("/parisbundlescene", NetTesting::LoopbackServer::Ok(scenes));
        Engine::Net::Limits() = {};
        w.downloads->Clear();
        w.Request("parisbundle");
        ASSERT_TRUE(w.Until([&] {
            Engine::Net::WaitForWorkers();
            // Waiting for either flag ends a failed retry at once instead of running to the time
            // limit.
            return w.manager->isFinishLoadAll || w.manager->isFailedLoad;
        }));
        EXPECT_TRUE(w.manager->isFinishLoadAll);
        EXPECT_EQ(w.finished, 1);
        EXPECT_EQ(w.manager->scenePaths, std::vector<std::string>{"paris/Cafe"});
        // The failed attempt may already have brought in the menu object, so this also checks that
        // the retry does not list it twice.
        EXPECT_EQ(w.MenuObjects(), std::vector<std::string>{"ParisMenu"});
    }
}

TEST(AssetBundleManager, ANewRunTakesTheCacheAndFetchesADamagedCachedFileAgain) {
    BundleWorld w;
    w.PublishParis();
    w.Request("parisbundle");
    ASSERT_TRUE(w.Until([&] { return w.manager->isFinishLoadAll; }));
    EXPECT_EQ(w.downloads->started.size(), 2u);

    w.Restart();
    w.Request("parisbundle");
    ASSERT_TRUE(w.Until([&] { return w.manager->isFinishLoadAll; }));
    // Boot installed a new download list, so an empty one means that this run fetched nothing and
    // took both files from the cache.
    EXPECT_TRUE(w.downloads->started.empty());
    EXPECT_EQ(w.manager->scenePaths, std::vector<std::string>{"paris/Cafe"});

    w.Restart();
    const auto cached = Engine::BundleDownload::CachePath("parisbundlescene", 0);
    // Overwrites only the cached scene file. The menu file stays good, so exactly one download is
    // expected.
    Engine::Assets::WriteFileAtomic(cached, "damaged");
    w.Request("parisbundle");
    ASSERT_TRUE(w.Until([&] { return w.manager->isFinishLoadAll; }));
    w.world.ExpectLogged(Engine::LogLevel::Error, "parisbundlescene.v0");
    EXPECT_EQ(w.downloads->started.size(), 1u);
    EXPECT_EQ(w.StartedHolding("parisbundlescene"), 1);
    // The damaged file is kept beside the cache under a new name, while the fresh copy supplies
    // the scene path.
    EXPECT_TRUE(fs::exists(cached.string() + ".damaged-1"));
    EXPECT_EQ(w.manager->scenePaths, std::vector<std::string>{"paris/Cafe"});
}
