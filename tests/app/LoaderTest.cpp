#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Loader.h"
#include "app/LoadingRef.h"
#include "data/MenuController.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"

namespace {

using Panterra::Controller::MenuController;
using VeloraModule::Loading::ECompleteType;
using VeloraModule::Loading::ELoadingType;

// The loading screen as the game makes it, a country-data holder kept across loads, and scenes built by
// builders that record the frame they were built in.
struct LoaderRig {
    explicit LoaderRig(ELoadingType type) {
        for (const char* name : {"level_scene", "restaurant_scene", "single_scene", "menu"})
            Engine::SceneManager::RegisterBuilder(name, [this, name](Engine::Scene&) {
                built.push_back(name);
                builtAt.push_back(Engine::Time::frameCount);
            });
        auto* holder = Engine::GameObject::Create("Menu");
        Engine::DontDestroyOnLoad(holder);
        menu = holder->AddComponent<MenuController>();
        menu->isLoaded = true;
        loader = Engine::Instantiate(Engine::Prefab{"prefabs/loading/Loader"})->GetComponent<Loader>();
        loader->loadingType = type;
    }
    int Built(const std::string& name) const { return static_cast<int>(std::count(built.begin(), built.end(), name)); }
    // Frames until the predicate holds (checked after each frame), at most `limit`.
    int FramesUntil(const std::function<bool()>& pred, int limit = 5000) {
        for (int n = 1; n <= limit; ++n) {
            world.Step();
            if (pred()) return n;
        }
        return -1;
    }

    Engine::TestWorld world;
    MenuController* menu = nullptr;
    Loader* loader = nullptr;
    std::vector<std::string> built;
    std::vector<int> builtAt;
};

// A worker task that runs until the test lets it go; let go at the latest when it is destroyed, so a failing
// test never leaves the worker waiting.
struct HeldTask {
    std::promise<void> release;
    std::shared_future<void> gate{release.get_future().share()};
    bool released = false;
    Loader::WorkerTask Task() {
        return [gate = gate]() -> std::function<void()> {
            gate.wait();
            return nullptr;
        };
    }
    void Release() {
        if (released) return;
        released = true;
        release.set_value();
        Engine::WaitForWorkers();
    }
    ~HeldTask() { Release(); }
};

TEST(Loader, ALevelLoadActivatesGameplayFirstAndNothingWhileTheCountryDataAreMissing) {
    LoaderRig rig(ELoadingType::Async);
    rig.menu->isLoaded = false;
    bool continuationRan = false;
    rig.loader->Load("level_scene", "restaurant_scene", nullptr, [&continuationRan]() -> std::function<void()> {
        return [&continuationRan] { continuationRan = true; };
    });
    EXPECT_TRUE(rig.built.empty());  // never inside the call
    Engine::WaitForWorkers();
    rig.world.Steps(120);
    EXPECT_TRUE(continuationRan);
    EXPECT_TRUE(rig.built.empty());
    EXPECT_FALSE(rig.loader->IsLoad);  // a level load leaves it alone
    EXPECT_TRUE(rig.loader->IsScreenShowing());

    rig.menu->isLoaded = true;
    ASSERT_GT(rig.FramesUntil([&] { return rig.built.size() == 2; }), 0);
    EXPECT_EQ(rig.built, (std::vector<std::string>{"level_scene", "restaurant_scene"}));
    EXPECT_LT(rig.builtAt[0], rig.builtAt[1]);
}

TEST(Loader, ASingleSceneActivatesAtOnceWhileItsScreenWaitsForTheCountryData) {
    LoaderRig rig(ELoadingType::Async);
    rig.menu->isLoaded = false;
    rig.loader->Load("single_scene", nullptr);
    EXPECT_TRUE(rig.loader->IsLoad);
    rig.world.Steps(3);
    EXPECT_EQ(rig.Built("single_scene"), 1);
    rig.world.Steps(200);
    EXPECT_TRUE(rig.loader->IsScreenShowing());
    EXPECT_TRUE(rig.loader->IsLoad);

    rig.menu->isLoaded = true;
    // The finishing steps start at the next frame; the dismissal tears the screen down 30 frames after the
    // frame that follows them, and IsLoad clears 0.2 s after they allowed activation.
    const int gone = rig.FramesUntil([&] { return !rig.loader->IsScreenShowing(); });
    EXPECT_EQ(gone, 32);
    EXPECT_FALSE(rig.loader->IsLoad);
    EXPECT_FALSE(rig.loader->loadCanvas()->activeSelf());
}

TEST(Loader, IsLoadIsRaisedForASingleSceneLoadOnlyAndClearsAFifthOfASecondAfterActivation) {
    LoaderRig rig(ELoadingType::Async);
    rig.loader->Load("level_scene", "restaurant_scene", nullptr, nullptr);
    EXPECT_FALSE(rig.loader->IsLoad);
    rig.world.Steps(60);
    EXPECT_FALSE(rig.loader->IsLoad);
    EXPECT_EQ(rig.built.size(), 2u);

    rig.loader->Load("single_scene", nullptr);
    EXPECT_TRUE(rig.loader->IsLoad);
    // 0.2 s counted in frames of the frame time sampled at wake: 12 frames after the finishing frame.
    const int cleared = rig.FramesUntil([&] { return !rig.loader->IsLoad; });
    EXPECT_GE(cleared, 12);
    EXPECT_LE(cleared, 14);
}

TEST(Loader, AFakeLevelLoadHoldsTheBarAtNinetyFivePercentWhileItsTaskRuns) {
    LoaderRig rig(ELoadingType::Fake);
    HeldTask task;
    rig.loader->Load("level_scene", "restaurant_scene", nullptr, task.Task());
    // Held: a fifth, a twelfth, then a twentieth of the unheld step, at 1/60 s and a fake time of 3.
    const int reached = rig.FramesUntil([&] { return rig.loader->_lerpValue >= 0.95f; });
    EXPECT_NEAR(reached, 1739, 2);
    rig.world.Steps(600);
    EXPECT_NEAR(rig.loader->_lerpValue, 0.95f, 1e-3f);
    EXPECT_TRUE(rig.built.empty());

    task.Release();
    // Let go, the bar runs on at full speed and the scenes activate only once it reaches the end.
    bool activatedEarly = false;
    const int done = rig.FramesUntil([&] {
        if (!rig.built.empty() && rig.loader->_lerpValue < 1) activatedEarly = true;
        return rig.built.size() == 2;
    });
    EXPECT_GT(done, 0);
    EXPECT_FALSE(activatedEarly);
    EXPECT_GE(rig.loader->_lerpValue, 1.0f);
}

TEST(Loader, AFailingTaskIsLoggedAndTheLoadGoesBackToTheMenu) {
    LoaderRig rig(ELoadingType::Async);
    rig.loader->Load("level_scene", "restaurant_scene", nullptr,
                     []() -> std::function<void()> { throw std::runtime_error("the level's data are broken"); });
    Engine::WaitForWorkers();
    ASSERT_GT(rig.FramesUntil([&] { return rig.Built("menu") == 1 && !rig.loader->IsScreenShowing(); }), 0);
    rig.world.Steps(10);
    EXPECT_EQ(rig.built, (std::vector<std::string>{"menu"}));  // the level's loads never activate
    EXPECT_TRUE(Engine::LogSink::Contains(Engine::LogLevel::Error, "the level's data are broken"));
    rig.world.ExpectLogged(Engine::LogLevel::Error, "the level's data task failed: the level's data are broken");
}

TEST(Loader, ALoaderWokenBeforeTheFirstFrameMovesItsFakeProgress) {
    LoaderRig rig(ELoadingType::Fake);  // woken in the rig, before any frame ran
    EXPECT_GT(rig.loader->_deltaTime, 0.0f);
    rig.loader->Load("single_scene", nullptr);
    // Unheld: 1/180 a frame up to 0.9, then a twelfth of that.
    const int to90 = rig.FramesUntil([&] { return rig.loader->_lerpValue >= 0.9f; });
    EXPECT_NEAR(to90, 162, 1);
    const int to100 = rig.FramesUntil([&] { return rig.loader->_lerpValue >= 1.0f; });
    EXPECT_NEAR(to100, 217, 2);
}

TEST(Loader, ThePercentageStopsAtAHundredAndTheDotsCycleFromEmptyOnEveryLoad) {
    LoaderRig rig(ELoadingType::Async);
    HeldTask task;
    rig.loader->Load("level_scene", "restaurant_scene", nullptr, task.Task());
    auto* text = rig.loader->processText->GetComponent<LanguageTextManager>();
    ASSERT_NE(text, nullptr);
    auto shown = [text] {
        return Engine::FormatList("{0}", std::span<const Engine::FormatArg>(text->param.data(), 1));
    };
    std::vector<std::string> dots{rig.loader->_tempStorageDot};
    int changedAt = 0;
    for (int i = 1; i <= 300; ++i) {
        rig.world.Step();
        if (rig.loader->_tempStorageDot == dots.back()) continue;
        dots.push_back(rig.loader->_tempStorageDot);
        if (!changedAt) changedAt = i;
    }
    EXPECT_EQ(dots, (std::vector<std::string>{"", ".", "..", "...", ".", ".."}));
    EXPECT_NEAR(changedAt, 55, 1);  // 0.3 of fake time at 1/60 s and a fake time of 3
    // A held load's engine progress is 0.9; the bar heads for 0.9 + 0.1.
    EXPECT_EQ(text->languageId, "loading_text");
    EXPECT_EQ(shown(), "100");
    rig.loader->_lerpValue = 1.3f;  // past the end, as a finished Async load's bar goes
    rig.world.Step();
    EXPECT_EQ(shown(), "100");

    task.Release();
    ASSERT_TRUE(rig.world.RunUntil([&] { return rig.built.size() == 2 && !rig.loader->IsScreenShowing(); }));
    rig.loader->Load("single_scene", nullptr);
    EXPECT_EQ(rig.loader->_tempStorageDot, "");
    EXPECT_EQ(text->param.at(1).asString(), "");
}

TEST(Loader, AnAnyKeyScreenStaysUntilItsSkipButtonIsPressed) {
    LoaderRig rig(ELoadingType::Async);
    rig.loader->completeType = ECompleteType::AnyKey;
    rig.loader->Load("single_scene", nullptr);
    auto* skip = rig.loader->buttonSkip.Get();
    rig.world.Step();
    EXPECT_FALSE(skip->interactable);
    rig.world.Steps(300);
    EXPECT_TRUE(rig.loader->IsScreenShowing());
    EXPECT_TRUE(skip->interactable);
    skip->onClick.Invoke();
    EXPECT_EQ(rig.FramesUntil([&] { return !rig.loader->IsScreenShowing(); }), 31);
    EXPECT_FALSE(skip->interactable);
}

TEST(Loader, ALaterLoaderReplacesTheRegisteredOneAndLoadingRefClearsItsFlagWhenItWakes) {
    LoaderRig rig(ELoadingType::Fake);
    auto* second = Engine::Instantiate(Engine::Prefab{"prefabs/loading/Loader"})->GetComponent<Loader>();
    EXPECT_EQ(ServiceLocator::Instance().Resolve<Loader>(), second);
    auto* ref = Engine::GameObject::Create("LoadingRef")->AddComponent<LoadingRef>();
    ref->IsShowOffer = true;
    auto* copy = Engine::Instantiate(ref->gameObject())->GetComponent<LoadingRef>();
    EXPECT_FALSE(copy->IsShowOffer);
    EXPECT_EQ(ServiceLocator::Instance().Resolve<LoadingRef>(), copy);
}

}  // namespace

namespace {

TEST(Loader, ATipFadesInStaysOneAndAHalfSecondsFadesOutAndTheNextFollowsAfterABlank) {
    LoaderRig rig(ELoadingType::Fake);
    rig.menu->isLoaded = false;  // the screen stays up
    rig.loader->InitializeTips({"tip2"});
    rig.loader->Load("single_scene", nullptr);
    auto* tip = rig.loader->tipText.Get();
    auto* key = tip->GetComponent<LanguageTextManager>();
    EXPECT_EQ(key->languageId, "tip2");
    // Alpha 2 a second: 30 frames in, 90 held, 30 out, 45 blank.
    const int in = rig.FramesUntil([&] { return tip->color.a >= 1; });
    EXPECT_NEAR(in, 30, 1);
    const int out = rig.FramesUntil([&] { return tip->color.a <= 0; });
    EXPECT_NEAR(out, 90 + 30, 2);
    rig.world.Step();  // the step that saw it reach 0 empties the text
    EXPECT_TRUE(key->languageId.empty());
    const int next = rig.FramesUntil([&] { return key->languageId == "tip2"; });
    EXPECT_NEAR(next, 45, 2);

    rig.loader->isTips = false;
    rig.loader->InitializeTips({});
    const std::string before = tip->text;
    rig.world.Steps(400);
    EXPECT_EQ(tip->text, before);  // an empty tip list shows nothing new
}

}  // namespace
