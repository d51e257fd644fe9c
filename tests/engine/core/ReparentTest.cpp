/*
 * Checks what happens when the object tree or a component list changes: moves between active and
 * inactive parents, and hooks that create, add or destroy while the engine is still walking its
 * own lists. Probes append "name:hook" strings to one shared list, and Calls() hands that list
 * over and empties it, so an expectation covers just the calls since the last reading. World steps
 * separate the two kinds of effect: Awake, OnEnable and OnDisable run inside the call that causes
 * them, while Start and Update wait for the next step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/task/Routines.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/EngineProbes.h"

using namespace Engine;

namespace {
// A reference, not a copy: clearing it here empties the very list the hooks write to.
auto& g_calls = EngineProbes::HookRecorder::log;

// Records its wake, enable, start, update and disable; can run a frame routine that counts the frames it sees.
class Probe : public EngineProbes::HookRecorder {
public:
    Probe()
        : HookRecorder(EngineProbes::Hooks::Awake | EngineProbes::Hooks::OnEnable | EngineProbes::Hooks::Start |
                       EngineProbes::Hooks::Update | EngineProbes::Hooks::OnDisable) {}
    int ticks = 0;
    // Never returns by itself. Each resume adds one to ticks, so a stopped routine shows as a
    // number that stands still.
    Task<> Count() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
};

struct ReparentTest : ::testing::Test {
    TestWorld world;
    void SetUp() override { g_calls.clear(); }
    // Reading also resets. A bare Calls() with its result dropped is how the tests throw away what
    // their setup logged.
    std::vector<std::string> Calls() { return std::exchange(g_calls, {}); }
};
}  // namespace

TEST_F(ReparentTest, ActivityFollowsTheNewParentAsSetActiveWould) {
    struct Case {
        const char* name;
        bool fromInactiveParent;  // the mover starts under an inactive parent (so it never woke)
        bool toInactiveParent;    // nullptr parent when neither: to the root
        bool toRoot;
        std::vector<std::string> calls;  // during SetParent and the next frame
        bool routineTicks;               // the mover's routine (when it had one) still runs afterwards
    };
    const Case cases[] = {
        {"out of an inactive parent to the root",
         true,
         false,
         true,
         {"M:Awake", "M:OnEnable", "M:Start", "M:Update"},
         false},
        {"out of an inactive parent under an active one",
         true,
         false,
         false,
         {"M:Awake", "M:OnEnable", "M:Start", "M:Update"},
         false},
        {"under an inactive parent", false, true, false, {"M:OnDisable"}, false},
        {"between two active parents", false, false, false, {"M:Update"}, true},
        {"to the root from an active parent", false, false, true, {"M:Update"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.Restart();
        // Cleared after the restart, so that nothing the previous case's probe still logged counts
        // for this one.
        g_calls.clear();
        auto* from = GameObject::Create("From");
        auto* to = GameObject::Create("To");
        // The parents get their state before the mover exists, so under an inactive "From" the
        // probe has not woken when the move comes.
        if (c.fromInactiveParent) from->SetActive(false);
        if (c.toInactiveParent) to->SetActive(false);
        auto* mover = GameObject::Create("M", from);
        Ref<Probe> probe = mover->AddComponent<Probe>();
        TaskHandle routine;
        // Passing the probe ties the routine to it: once the probe goes inactive the routine has
        // to end, which the "under an inactive parent" case expects.
        if (!c.fromInactiveParent) routine = Routines::Run(probe->Count(), probe.Get());
        world.Step();
        // The step and the dropped list use up the first Awake, OnEnable, Start and Update of an
        // active mover. What remains is the effect of the move, e.g. a lone "M:Update" between two
        // active parents.
        Calls();
        int ticksBefore = probe->ticks;

        mover->transform().SetParent(c.toRoot ? nullptr : &to->transform());
        world.Step();
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(mover->activeInHierarchy(), !c.toInactiveParent);
        if (!c.fromInactiveParent) {
            EXPECT_EQ(routine.IsRunning(), c.routineTicks);
            // Compared with the count taken before the move, so a handle that claims to run while
            // its routine gets no frames would still be caught.
            EXPECT_EQ(probe->ticks > ticksBefore, c.routineTicks);
        }
    }
}

TEST_F(ReparentTest, ChildrenOfTheMovedObjectFollowAndAWokenObjectDoesNotWakeTwice) {
    auto* shelf = GameObject::Create("Shelf");
    shelf->SetActive(false);
    auto* box = GameObject::Create("Box", shelf);
    box->AddComponent<Probe>();
    auto* lid = GameObject::Create("Lid", box);
    lid->AddComponent<Probe>();
    EXPECT_TRUE(Calls().empty());

    box->transform().SetParent(nullptr);
    // No step lies in between, so these calls ran inside SetParent, the parent's before the
    // child's.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Box:Awake", "Box:OnEnable", "Lid:Awake", "Lid:OnEnable"}));
    box->transform().SetParent(&shelf->transform());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Box:OnDisable", "Lid:OnDisable"}));
    box->transform().SetParent(nullptr);
    // No Awake this time, as that comes once in a component's life. Start is still owed, because
    // no frame passed while the box was active.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Box:OnEnable", "Lid:OnEnable"}));
    world.Step();
    // Start runs once although the objects were enabled twice, and both Starts come before the
    // first Update.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Box:Start", "Lid:Start", "Box:Update", "Lid:Update"}));
}

TEST_F(ReparentTest, PlacementStaysAsItWas) {
    auto* parent = GameObject::Create("P");
    parent->transform().localPosition = {100, 0, 0};
    parent->SetActive(false);
    auto* a = GameObject::Create("A");
    a->transform().localPosition = {10, 0, 0};
    // With true the world position is kept: under a parent at 100 the object stays at 10, so its
    // local x has to become -90. With false, as for B, the local 10 is kept and the world x
    // becomes 100 + 10 = 110.
    a->transform().SetParent(&parent->transform(), true);
    EXPECT_FLOAT_EQ(a->transform().position().x, 10);
    auto* b = GameObject::Create("B");
    b->transform().localPosition = {10, 0, 0};
    b->transform().SetParent(&parent->transform(), false);
    EXPECT_FLOAT_EQ(b->transform().position().x, 110);
}

// ---- loops over the engine's lists, when what they call changes them ----------------------------

TEST_F(ReparentTest, ATimedDestroyWhoseHookAsksForMoreKeepsTheListValid) {
    std::vector<Ref<GameObject>> later;
    for (int i = 0; i < 40; ++i) {
        // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
        auto* g = GameObject::Create("T" + std::to_string(i));
#pragma GCC diagnostic pop
        // The hook asks for new timed destroys while the engine is working through the due ones,
        // so the list grows during that pass. 40 objects with 4 extras each make the 160 checked
        // below.
        g->AddLifeHook(LifeEvent::Destroyed, [&later] {
            for (int k = 0; k < 4; ++k) {
                auto* extra = GameObject::Create("Extra");
                later.emplace_back(extra);
                Destroy(extra, 0.05f);
            }
        });
        Destroy(g, 0.01f);
    }
    world.Step();
    EXPECT_EQ(later.size(), 160u);
    for (auto& r : later) EXPECT_TRUE(r.IsLive());  // asked during the pass: counted from the next frame
    // Five more steps outlast the delay of 0.05; each Ref then reads as empty because its object
    // is gone.
    world.Steps(5);
    for (auto& r : later) EXPECT_FALSE(r);
}

TEST_F(ReparentTest, AnOnDisableThatAddsComponentsDuringADeactivation) {
    auto* g = GameObject::Create("G");
    auto* first = g->AddComponent<Probe>();
    g->AddComponent<Probe>();
    // Runs while SetActive(false) is going through the components, so the list grows from 2 to 52
    // under that loop and may have to move its storage.
    first->onDisable = [](EngineProbes::HookRecorder& p) {
        for (int i = 0; i < 50; ++i) p.gameObject().AddComponent<Probe>();
    };
    Calls();
    g->SetActive(false);
    // One OnDisable for each of the two original probes. The fifty new ones log nothing: they
    // joined an object that was already going inactive, so they never woke and have nothing to
    // disable.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"G:OnDisable", "G:OnDisable"}));
    EXPECT_EQ(g->components().size(), 52u);
    g->SetActive(true);
    EXPECT_EQ(Calls().size(), 2u + 50 * 2);  // the two enable again; the fifty wake for the first time
}

TEST_F(ReparentTest, TearingDownWhileDestroyHooksMakeObjectsLeavesNothing) {
    for (int i = 0; i < 30; ++i) {
        // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
        auto* g = GameObject::Create("R" + std::to_string(i));
#pragma GCC diagnostic pop
        g->AddLifeHook(LifeEvent::Destroyed, [] { GameObject::Create("MadeWhileDying"); });
    }
    // A single pass over the first 30 objects would leave the 30 that their hooks make. Teardown
    // has to go on until none is left, and it does end because the new objects carry no hook.
    world.world().DestroyEverything();
    EXPECT_EQ(world.world().LiveObjectCount(), 0u);
}
