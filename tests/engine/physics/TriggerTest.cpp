/*
 * Checks when overlapping 2D colliders report an enter or an exit, to which side and in what
 * order. The fixture makes named boxes whose probes write into one shared log; a test then moves,
 * scales, switches off or destroys a box, steps the world and compares the log. A change is
 * expected in the log only after the next step, so the checks follow one. The last test stands
 * apart and reads the frame clock before and after a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

// Records what its object hears, with the other object's name.
class Probe : public Component, public ITriggerListener2D {
public:
    // Borrowed from the fixture and null until Box sets it, which happens before the world steps
    // and events can arrive.
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter2D(Collider2D& other) override { log->push_back(name() + "+" + other.name()); }
    void OnTriggerExit2D(Collider2D& other) override { log->push_back(name() + "-" + other.name()); }
};

struct Triggers : ::testing::Test {
    TestWorld world;
    std::vector<std::string> log;

    // The position is the box's centre, so a width of 10 at x = 100 covers 95..105. Each box gets
    // its own probe on the same log, so one overlap between two of them adds two lines.
    BoxCollider2D* Box(const std::string& name, Vector3 at, Vector2 size, bool trigger) {
        auto* g = GameObject::Create(name);
        g->transform().localPosition = at;
        auto* box = g->AddComponent<BoxCollider2D>();
        box->size = size;
        box->isTrigger = trigger;
        g->AddComponent<Probe>()->log = &log;
        return box;
    }
};

TEST_F(Triggers, OneEnterPerOverlapAndAnExitWhenItEnds) {
    Box("Wall", {100, 0, 0}, {10, 100}, true);
    BoxCollider2D* walker = Box("Walker", {0, 0, 0}, {10, 10}, false);
    world.Step();
    EXPECT_TRUE(log.empty());
    walker->transform().localPosition.x = 92;  // edges touch: 97 against 95..105
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Wall+Walker", "Walker+Wall"}));
    walker->transform().localPosition.x = 100;
    world.Steps(3);
    EXPECT_EQ(log.size(), 2u);  // still inside: no second enter
    EXPECT_EQ(Physics2D::ContactCount(), 1u);
    walker->transform().localPosition.x = 200;
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Wall+Walker", "Walker+Wall", "Wall-Walker", "Walker-Wall"}));
}

TEST_F(Triggers, TwoSolidsNeverTriggerAndOffsetAndScaleCount) {
    Box("A", {0, 0, 0}, {10, 10}, false);
    Box("B", {0, 0, 0}, {10, 10}, false);
    // Covers 25..35 on x at first, well clear of A and B, which end at 5.
    BoxCollider2D* scaled = Box("Scaled", {30, 0, 0}, {10, 10}, true);
    world.Step();
    EXPECT_TRUE(log.empty());
    scaled->transform().localScale = {3, 1, 1};  // 15..45 on x: reaches A and B at 5
    world.Step();
    EXPECT_TRUE(log.empty());
    scaled->offset = {-4, 0};  // centre at 30 - 12 = 18, half width 15: 3..33
    world.Step();
    // Pairs in the creation order of their colliders; the older one hears first.
    EXPECT_EQ(log, (std::vector<std::string>{"A+Scaled", "Scaled+A", "B+Scaled", "Scaled+B"}));
}

TEST_F(Triggers, ADeactivatedColliderLeavesItsOverlapsAndEntersAnewWhenActive) {
    Box("Wall", {0, 0, 0}, {10, 10}, true);
    // Lies wholly inside the wall, -2..2 within -5..5, so switching it off or on is the only thing
    // that can end or begin the overlap.
    BoxCollider2D* customer = Box("Customer", {0, 0, 0}, {4, 4}, false);
    world.Step();
    ASSERT_EQ(log.size(), 2u);
    customer->gameObject().SetActive(false);  // returned to a pool at the wall
    world.Step();
    // The inactive side hears nothing; the wall hears the exit.
    EXPECT_EQ(log, (std::vector<std::string>{"Wall+Customer", "Customer+Wall", "Wall-Customer"}));
    customer->gameObject().SetActive(true);  // spawned again, in the same place
    world.Step();
    EXPECT_EQ(log.back(), "Customer+Wall");
    EXPECT_EQ(log[log.size() - 2], "Wall+Customer");
    customer->SetEnabled(false);  // the object stays active: both hear the exit
    world.Step();
    EXPECT_EQ(log[log.size() - 2], "Wall-Customer");
    EXPECT_EQ(log.back(), "Customer-Wall");
}

TEST_F(Triggers, AHandlerThatDestroysItsObjectStopsTheRestOfThePass) {
    // Sits on the wall beside its probe and destroys the other object while the events of that
    // step are still being handed out.
    class Remover : public Component, public ITriggerListener2D {
    public:
        void OnTriggerEnter2D(Collider2D& other) override {
            if (other.name() == "First") Destroy(&other.gameObject());
        }
    };
    BoxCollider2D* wall = Box("Wall", {0, 0, 0}, {10, 10}, true);
    wall->gameObject().AddComponent<Remover>();
    Box("First", {0, 0, 0}, {2, 2}, false);
    // Covers 0..2 on x and so overlaps First as well as the wall, but both are solid and that pair
    // reports nothing.
    Box("Second", {1, 0, 0}, {2, 2}, false);
    world.Step();
    // First's enter went to the wall, whose remover destroyed First before First heard anything.
    EXPECT_EQ(log, (std::vector<std::string>{"Wall+First", "Wall+Second", "Second+Wall"}));
    world.Step();
    // Only the pair of Wall and Second is left; the one with First went with its object.
    EXPECT_EQ(Physics2D::ContactCount(), 1u);
}

TEST_F(Triggers, EventsComeAfterTheUpdatePassAndBeforeLateUpdate) {
    struct Order : Component, ITriggerListener2D {
        std::vector<std::string>* log = nullptr;
        void Update() override { log->push_back("Update"); }
        void LateUpdate() override { log->push_back("LateUpdate"); }
        void OnTriggerEnter2D(Collider2D&) override { log->push_back("Enter"); }
    };
    Box("Wall", {0, 0, 0}, {10, 10}, true);
    // Made without Box and so without a probe: only the Order component speaks for it.
    auto* g = GameObject::Create("Mover");
    g->AddComponent<BoxCollider2D>();
    g->AddComponent<Order>()->log = &log;
    world.Step();
    std::vector<std::string> mine;
    // The wall's probe shares this log and adds its own line for the overlap, so just the three
    // words of Order are kept before comparing.
    for (auto& e : log)
        if (e == "Update" || e == "Enter" || e == "LateUpdate") mine.push_back(e);
    EXPECT_EQ(mine, (std::vector<std::string>{"Update", "Enter", "LateUpdate"}));
}

TEST(FrameTime, ReadsOneStepBeforeTheFirstFrame) {
    TestWorld world;
    EXPECT_FLOAT_EQ(Time::deltaTime, 1.0f / 60);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f / 60);
    EXPECT_EQ(Time::frameCount, 0);
    EXPECT_FLOAT_EQ(Time::time, 0);
    // A step given its own length reports that length, not the usual 1/60.
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.25f);
}

}  // namespace
