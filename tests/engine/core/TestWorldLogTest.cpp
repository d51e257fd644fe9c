#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {
// The faults a test world must not let pass: a component that throws in every Update, and one that
// reads a handle whose object is gone.
class ThrowsEveryFrame : public Component {
public:
    void Update() override { throw std::runtime_error("the oven is on fire"); }
};

class ReadsADeadHandle : public Component {
public:
    Ref<GameObject> other;
    void Update() override { other->name = "touched"; }
};

GameObject* RunThrowing(TestWorld& world) {
    auto* oven = GameObject::Create("Oven");
    oven->AddComponent<ThrowsEveryFrame>();
    world.Steps(2);
    return oven;
}

void RunDeadHandle(TestWorld& world) {
    auto* gone = GameObject::Create("Gone");
    GameObject::Create("Reader")->AddComponent<ReadsADeadHandle>()->other = gone;
    Destroy(gone);
    world.Step();  // freed at the end of this frame: the reader's next Update reads an empty handle
    world.Step();
}
}  // namespace

TEST(TestWorldLog, AnErrorNobodyExpectedFailsTheTestWithItsText) {
    EXPECT_NONFATAL_FAILURE(
        {
            TestWorld world;
            RunThrowing(world);
        },
        "Update of ThrowsEveryFrame on 'Oven': the oven is on fire");
    EXPECT_NONFATAL_FAILURE(
        {
            TestWorld world;
            RunDeadHandle(world);
        },
        "Update of ReadsADeadHandle on 'Reader': use of an empty object handle");
    EXPECT_NONFATAL_FAILURE(
        {
            TestWorld world;
            LogError("the fryer lost its tray");
            LogSink::ClearRecords();  // a clear hides nothing
        },
        "unexpected logged error: the fryer lost its tray");
}

TEST(TestWorldLog, ExpectedRecordsAreConsumedOneEach) {
    TestWorld world;
    Destroy(RunThrowing(world));
    world.ExpectLogged(LogLevel::Exception, "the oven is on fire");
    world.ExpectLogged(LogLevel::Exception, "the oven is on fire");  // once a frame
    EXPECT_NONFATAL_FAILURE(world.ExpectLogged(LogLevel::Exception, "the oven is on fire"),
                            "expected a logged exception holding \"the oven is on fire\"");
    EXPECT_NONFATAL_FAILURE(world.ExpectLogged(LogLevel::Error, "the oven is on fire"), "but none was logged");

    RunDeadHandle(world);
    world.ExpectLogged(LogLevel::Exception, "use of an empty object handle");
}
