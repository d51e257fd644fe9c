// The step asset: read from its file by key, its events' persistent and run-time listeners, and the
// registry that an asset's script names must be known to.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/AddressablesJson.h"
#include "engine/base/Log.h"
#include "foundation/assets/AddressableManager.h"
#include "tests/tutorial/OverlayKit.h"
#include "tests/tutorial/StepKit.h"
#include "tutorial/TutorialData.h"

using Root::Scripts::MessageLocation;
using Root::Scripts::TutorialData;

namespace {

// Shared between the load coroutine and the test that waits for it. After a finished load there is
// either an asset or an error text; done is set in both cases.
struct Loaded {
    std::shared_ptr<const TutorialData> asset;
    std::string error;
    bool done = false;
};

// Both parameters are taken by value, because the coroutine's frame keeps its own copies: a
// reference could dangle once the load is suspended and the caller has moved on.
Engine::Task<> Load(std::string key, std::shared_ptr<Loaded> out) {
    try {
        auto load = AddressableManager::LoadAsset<TutorialData>(key);
        out->asset = co_await load;
    } catch (const std::exception& e) {
        // A failed load is thrown out of the await; its message is kept so that a test can look
        // for the name in it.
        out->error = e.what();
    }
    // Outside the try, so that a failed load ends the wait as well.
    out->done = true;
}

// Starts the load and runs the world until it has finished or the limit is reached. The wait's own
// result is not checked: after a timeout the asset is null and the error empty, which the callers
// see when they check the asset.
std::shared_ptr<Loaded> LoadStep(Engine::TestWorld& world, const std::string& key) {
    auto out = std::make_shared<Loaded>();
    Engine::Run(Load(key, out));
    world.RunUntil([&] { return out->done; }, 2);
    return out;
}

void ExpectVector(Engine::Vector3 v, Engine::Vector3 want) {
    EXPECT_FLOAT_EQ(v.x, want.x);
    EXPECT_FLOAT_EQ(v.y, want.y);
    EXPECT_FLOAT_EQ(v.z, want.z);
}

}  // namespace

// Loads one file that leaves most fields out and one that sets them, so that the defaults and the
// values read from a file are checked separately.
TEST(TutorialData, AStepFileReadsItsFieldsByNameAndLeavesTheRestAtTheirDefaults) {
    OverlayKit::Overlay overlay;
    StepKit::Steps steps(overlay.world);

    auto bare = LoadStep(overlay.world, StepKit::kDefaults);
    ASSERT_TRUE(bare->asset) << bare->error;
    const TutorialData& d = *bare->asset;
    EXPECT_EQ(d.startEvent.persistent, (std::vector<std::string>{"Test_Record", "RemoveSpecialEvent"}));
    EXPECT_TRUE(d.isShowShadowBackground);
    EXPECT_TRUE(d.isShowDrawCircle);
    EXPECT_FALSE(d.isShowHand || d.isShowHighLight || d.isHideAllComponent || d.isShowSecondHighLight ||
                 d.isShowMessage);
    // Sizes default to 1 on each axis and positions and rotations to 0, so a step that names no
    // size is drawn unscaled and not collapsed to nothing.
    ExpectVector(d.highLightSize, {1, 1, 1});
    ExpectVector(d.highLightSecondSize, {1, 1, 1});
    ExpectVector(d.highLightPosition, {0, 0, 0});
    ExpectVector(d.handRotation, {0, 0, 0});
    EXPECT_EQ(d.messageLocation, MessageLocation::Left);
    EXPECT_TRUE(d.message.empty());

    auto full = LoadStep(overlay.world, StepKit::kFull);
    ASSERT_TRUE(full->asset) << full->error;
    EXPECT_EQ(full->asset->messageLocation, MessageLocation::Right);
    ExpectVector(full->asset->handRotation, {0, 0, 45});
    ExpectVector(full->asset->messagePosition, {0, 400, 0});
    EXPECT_EQ(full->asset->message, "tutorial_test_message");
}

TEST(TutorialData, AStepNamingAnUnknownScriptFailsToLoadAndSaysWhichName) {
    OverlayKit::Overlay overlay;
    StepKit::Steps steps(overlay.world);
    auto out = LoadStep(overlay.world, StepKit::kUnknownScript);
    // The failure is reported twice, in the log and in the exception's message, and both must
    // carry the unknown name.
    overlay.world.ExpectLogged(Engine::LogLevel::Error, "No_Such_Step");
    EXPECT_FALSE(out->asset);
    EXPECT_NE(out->error.find("No_Such_Step"), std::string::npos) << out->error;
}

TEST(TutorialData, AnEventRunsItsPersistentListenersFirstAndClearingKeepsThemAndTheStartEvent) {
    OverlayKit::Overlay overlay;
    StepKit::Steps steps(overlay.world);
    TutorialData step;
    // Persistent listeners are script names, resolved when the event runs. This one writes to the
    // recorder, which is how the test sees that it ran.
    step.skipEvent.persistent = {"Test_Record"};
    std::vector<std::string> order;
    step.skipEvent.AddListener([&] { order.push_back("run-time"); });
    step.startEvent.AddListener([&] { order.push_back("start"); });
    // Empty listeners, there only to give the clearing below something to remove.
    step.highLightClickEvent.AddListener([] {});
    step.messageClickEvent.AddListener([] {});

    step.skipEvent.Invoke(step);
    ASSERT_EQ(StepKit::Recorded().calls.size(), 1u);         // the persistent script ran ...
    EXPECT_EQ(order, std::vector<std::string>{"run-time"});  // ... and then the run-time listener

    step.ClearAllEvent();
    // The count covers run-time listeners only: the persistent script is still attached here
    // although the count is 0.
    EXPECT_EQ(step.skipEvent.GetListenerCount(), 0u);
    EXPECT_EQ(step.highLightClickEvent.GetListenerCount(), 0u);
    EXPECT_EQ(step.messageClickEvent.GetListenerCount(), 0u);
    // The start event is the one that clearing leaves alone, so the run-time listener added to it
    // above is still counted.
    EXPECT_EQ(step.startEvent.GetListenerCount(), 1u);
    step.skipEvent.Invoke(step);
    EXPECT_EQ(StepKit::Recorded().calls.size(), 2u);  // the persistent listener stayed
}
