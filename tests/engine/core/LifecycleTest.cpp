/*
 * Pins down when and in which order components get their callbacks, and what the object lists hold
 * after destruction. A recorder component writes "Name:Callback" entries into one shared log, a
 * step runs one frame, and the test compares the log with the expected sequence. Tests about a
 * later frame step once and clear the log first, so that Awake and Start are out of the way.
 * Destroy marks its target at once, while OnDisable, OnDestroy and the freeing come at the end of
 * the frame, so several tests hold a Ref across the step to see the object go. The rest covers
 * life hooks, reparenting, copies and exceptions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/EngineProbes.h"

using namespace Engine;

namespace {
// The log is a static of the recorder class and outlives a test, hence the clearing in SetUp.
auto& g_log = EngineProbes::HookRecorder::log;
using Recorder = EngineProbes::HookRecorder;

struct LifecycleTest : ::testing::Test {
    TestWorld world;
    void SetUp() override { g_log.clear(); }
};
}  // namespace

TEST_F(LifecycleTest, AwakeAndEnableRunInsideAddComponentStartBeforeFirstUpdate) {
    auto* g = GameObject::Create("A");
    g->AddComponent<Recorder>();
    // No frame has run yet: both callbacks happened inside AddComponent.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:Awake", "A:OnEnable"}));
    world.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectsMadeDuringUpdateJoinFromTheNextFrame) {
    auto* a = GameObject::Create("A")->AddComponent<Recorder>();
    bool made = false;
    a->onUpdate = [&](Recorder&) {
        // The callback runs in each frame, so without the flag the second step would make another
        // B.
        if (made) return;
        made = true;
        GameObject::Create("B")->AddComponent<Recorder>();
    };
    world.Step();
    // B has not started yet, so it gets no LateUpdate in the frame that made it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:Start", "A:Update", "B:Awake", "B:OnEnable",
                                               "A:LateUpdate"}));
    g_log.clear();
    world.Step();
    // B's Start comes before A's Update: pending starts run ahead of the whole update pass, not
    // just before the component's own first update.
    EXPECT_EQ(g_log, (std::vector<std::string>{"B:Start", "A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedDuringUpdateIsSkippedAtOnceAndStaysReadableToFrameEnd) {
    auto* a = GameObject::Create("A")->AddComponent<Recorder>();
    auto* b = GameObject::Create("B")->AddComponent<Recorder>();
    Ref<Recorder> bref = b;
    world.Step();
    g_log.clear();
    std::string readBack;
    // A was made first and updates first, so B is destroyed before its turn has come in this pass.
    a->onUpdate = [&](Recorder&) {
        Destroy(&b->gameObject());
        readBack = bref->name();  // destroy then use in the same call
        EXPECT_TRUE(bref);
        // The two answers differ until the frame ends: the Ref still reaches the object, although
        // the object already counts as destroyed.
        EXPECT_TRUE(bref->IsDestroyed());
    };
    world.Step();
    EXPECT_EQ(readBack, "B");
    // B gets neither Update nor LateUpdate, and its OnDisable and OnDestroy wait until after A's
    // LateUpdate.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:Update", "A:LateUpdate", "B:OnDisable", "B:OnDestroy"}));
    EXPECT_FALSE(bref);
    EXPECT_THROW(bref->name(), DeadReference);
    g_log.clear();
    // The callback uses the raw pointer b, which is dangling by now, so it must be taken off
    // before the next frame.
    a->onUpdate = nullptr;
    world.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:Update", "A:LateUpdate"}));
}

TEST_F(LifecycleTest, DisableInsideUpdateStopsCallbacksAndEnableResumes) {
    auto* a = GameObject::Create("A")->AddComponent<Recorder>();
    auto* b = GameObject::Create("B")->AddComponent<Recorder>();
    world.Step();
    g_log.clear();
    a->onUpdate = [&](Recorder&) { b->gameObject().SetActive(false); };
    world.Step();
    // Unlike Destroy, SetActive(false) calls OnDisable on the spot, in the middle of the update
    // pass.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:Update", "B:OnDisable", "A:LateUpdate"}));
    g_log.clear();
    a->onUpdate = nullptr;
    b->gameObject().SetActive(true);
    world.Step();
    // Waking up again gives OnEnable alone; Awake and Start are not repeated.
    EXPECT_EQ(g_log, (std::vector<std::string>{"B:OnEnable", "A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"}));
}

TEST_F(LifecycleTest, ChildrenOfADestroyedParentGoFirstAndInactiveObjectsWakeWhenActivated) {
    auto* parent = GameObject::Create("P");
    parent->AddComponent<Recorder>();
    auto* child = GameObject::Create("C", parent);
    child->AddComponent<Recorder>();
    g_log.clear();
    // Destroyed before its first frame: a component that woke but never started still gets
    // OnDisable and OnDestroy, the child's before the parent's.
    Destroy(parent);
    world.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"C:OnDisable", "C:OnDestroy", "P:OnDisable", "P:OnDestroy"}));

    g_log.clear();
    auto* sleeper = GameObject::Create("S");
    sleeper->SetActive(false);
    // Awake is put off while the object is inactive; it runs inside the SetActive(true) below,
    // without waiting for a frame.
    sleeper->AddComponent<Recorder>();
    EXPECT_TRUE(g_log.empty());
    sleeper->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"S:Awake", "S:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyHooksRunAtOnceAndDisabledComponentGetsNoUpdate) {
    auto* g = GameObject::Create("A");
    auto* r = g->AddComponent<Recorder>();
    int hooks = 0;
    // One hook on the component and one on its object: destroying the object must reach both.
    r->AddLifeHook(LifeEvent::Destroyed, [&] { ++hooks; });
    g->AddLifeHook(LifeEvent::Destroyed, [&] { ++hooks; });
    r->SetEnabled(false);
    world.Step();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "A:Update"), 0);
    Destroy(g);
    // Both ran inside Destroy, before any frame end. The count is still 2 after the step, so the
    // actual freeing does not run them again.
    EXPECT_EQ(hooks, 2);
    world.Step();
    EXPECT_EQ(hooks, 2);
}

TEST_F(LifecycleTest, RemovedHooksDoNotPileUpAndAHookMayRemoveAnother) {
    auto* g = GameObject::Create("Long-lived");
    for (int i = 0; i < 1000; ++i) g->RemoveLifeHook(g->AddLifeHook(LifeEvent::Destroyed, [] {}));
    EXPECT_EQ(g->LifeHookCount(), 0u);
    int ran = 0;
    // Declared ahead of the first hook, which captures it by reference; the id is filled in once
    // the second hook has been added.
    Object::HookId second = 0;
    g->AddLifeHook(LifeEvent::Deactivated, [&] {
        ++ran;
        g->RemoveLifeHook(second);
    });
    second = g->AddLifeHook(LifeEvent::Deactivated, [&] { ran += 100; });
    g->SetActive(false);
    // The first hook removed the second during the same round, so the second must not run;
    // otherwise the count would be 101.
    EXPECT_EQ(ran, 1);
    // The first hook is still registered: having run does not use it up.
    EXPECT_EQ(g->LifeHookCount(), 1u);
}

TEST_F(LifecycleTest, TransformKeepsWorldPlacementOnReparent) {
    auto* a = GameObject::Create("A");
    a->transform().localPosition = {100, 50};
    a->transform().localScale = {2, 2, 1};
    auto* b = GameObject::Create("B");
    b->transform().localPosition = {10, 10};
    b->transform().SetParent(&a->transform(), true);
    EXPECT_FLOAT_EQ(b->transform().position().x, 10);
    // Keeping the world position under a parent at 100 with scale 2 gives (10 - 100) / 2 = -45;
    // the local scale becomes a half, so the world scale stays 1.
    EXPECT_FLOAT_EQ(b->transform().localPosition.x, -45);
    EXPECT_FLOAT_EQ(b->transform().lossyScale().x, 1);
    auto* c = GameObject::Create("C");
    c->transform().localPosition = {1, 2};
    c->transform().SetParent(&a->transform(), false);
    // With the local values kept, the world position follows the parent: 100 + 1 * 2 = 102.
    EXPECT_FLOAT_EQ(c->transform().position().x, 102);
    EXPECT_EQ(c->transform().GetSiblingIndex(), 1);
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(a->transform().GetChild(0), &c->transform());
}

namespace {
struct Counter : Component {
    int value = 3;
    Ref<GameObject> self;
    // Left out of the bound fields, so a copy does not inherit it: true on a copy means that its
    // own Awake ran.
    bool woke = false;
    void Awake() override { woke = true; }
    ENGINE_FIELDS(Counter, value, self)
};
ENGINE_COMPONENT(Counter)  // a copy carries its fields through their JSON binding
}  // namespace

TEST_F(LifecycleTest, InstantiateCopyHasWokenAndIsIndependent) {
    auto* g = GameObject::Create("Orig");
    auto* c = g->AddComponent<Counter>();
    c->value = 7;
    c->self = g;
    // Copying a component copies its whole object and returns the matching component on the new
    // one.
    auto* copy = Instantiate(*c);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->woke);
    EXPECT_EQ(copy->value, 7);
    EXPECT_EQ(copy->gameObject().name, "Orig(Clone)");
    EXPECT_EQ(copy->self.Get(), &copy->gameObject());  // a reference inside the copy points into the copy
    copy->value = 9;
    EXPECT_EQ(c->value, 7);
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    auto* a = GameObject::Create("A")->AddComponent<Recorder>();
    GameObject::Create("B")->AddComponent<Recorder>();
    // A updates before B, so B's entry in the log proves that the pass went on after the throw.
    a->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    world.Step();
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "B:Update"), g_log.end());
    world.ExpectLogged(LogLevel::Exception, "boom");
}

TEST_F(LifecycleTest, SiblingsDestroyedTogetherGoOnceEachChildrenFirstAndTheRestKeepTheirOrder) {
    auto* parent = GameObject::Create("P");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 6; ++i) {
        kids.push_back(GameObject::Create("C" + std::to_string(i), parent));
        kids.back()->AddComponent<Recorder>();
    }
    auto* grandchild = GameObject::Create("G", kids[2]);
    grandchild->AddComponent<Recorder>();
    // The raw pointers to these three dangle after the step; the Refs can still be asked.
    Ref<GameObject> gone1 = kids[1], gone2 = kids[2], goneG = grandchild;
    g_log.clear();
    Destroy(kids[1]);
    Destroy(grandchild);  // before its parent, in the same frame
    Destroy(kids[2]);
    Destroy(kids[4]->GetComponent<Recorder>());  // a component alone; its object stays
    Destroy(kids[5]);
    Destroy(kids[5]);  // twice: nothing more
    world.Step();
    // Picks the entries that begin with "C1:On" and the like, so Start and Update are left out.
    // The log was cleared after the objects woke, which leaves OnDisable and OnDestroy, and a
    // second round would show as extra entries.
    auto callbacks = [&](const std::string& n) {
        std::vector<std::string> out;
        for (auto& e : g_log)
            if (e.rfind(n + ":On", 0) == 0) out.push_back(e);
        return out;
    };
    for (const char* n : {"C1", "G", "C2", "C5"})
        EXPECT_EQ(callbacks(n),
                  (std::vector<std::string>{std::string(n) + ":OnDisable", std::string(n) + ":OnDestroy"}))
            << n;
    EXPECT_EQ(callbacks("C4"), (std::vector<std::string>{"C4:OnDisable", "C4:OnDestroy"}));
    // A missing entry gives the log's size, which is past each real position.
    auto at = [&](const std::string& e) { return std::find(g_log.begin(), g_log.end(), e) - g_log.begin(); };
    EXPECT_LT(at("G:OnDestroy"), at("C2:OnDisable"));
    EXPECT_FALSE(gone1);
    EXPECT_FALSE(gone2);
    EXPECT_FALSE(goneG);
    std::vector<std::string> left;
    for (std::size_t i = 0; i < parent->transform().childCount(); ++i)
        left.push_back(parent->transform().GetChild(i)->gameObject().name);
    EXPECT_EQ(left, (std::vector<std::string>{"C0", "C3", "C4"}));
    EXPECT_EQ(kids[4]->GetComponent<Recorder>(), nullptr);
    // C3 was at index 3; with C1 and C2 gone it has moved up to 1.
    EXPECT_EQ(kids[3]->transform().GetSiblingIndex(), 1);
}

TEST_F(LifecycleTest, AnOnDestroyThatDestroysASiblingFreesItInTheSameFrame) {
    auto* parent = GameObject::Create("P");
    auto* a = GameObject::Create("A", parent)->AddComponent<Recorder>();
    auto* b = GameObject::Create("B", parent)->AddComponent<Recorder>();
    GameObject::Create("C", parent);
    Ref<Recorder> bref = b;
    struct DestroysOnDestroy : Component {
        GameObject* other = nullptr;
        void OnDestroy() override { Destroy(other); }
    };
    // Sits on the same object as A's recorder. B is therefore destroyed while the end-of-frame
    // destruction is already under way, after B's own Update and LateUpdate.
    a->gameObject().AddComponent<DestroysOnDestroy>()->other = &b->gameObject();
    world.Step();
    g_log.clear();
    Destroy(&a->gameObject());
    world.Step();
    // B's callbacks follow A's in the same step, so the destruction goes on until nothing is
    // pending, including what was added meanwhile.
    EXPECT_EQ(g_log, (std::vector<std::string>{"B:Update", "B:LateUpdate", "A:OnDisable", "A:OnDestroy", "B:OnDisable",
                                               "B:OnDestroy"}));
    EXPECT_FALSE(bref);
    ASSERT_EQ(parent->transform().childCount(), 1u);
    EXPECT_EQ(parent->transform().GetChild(0)->gameObject().name, "C");
}

TEST_F(LifecycleTest, WhenEverySiblingGoesTheListEmptiesAndWhatAnOnDestroyMadeStays) {
    // Every root and every child of one parent destroyed in one frame, while an OnDestroy makes a new child
    // and a new root: the lists keep only what was made meanwhile.
    struct MakesOnDestroy : Component {
        GameObject* parent = nullptr;
        void OnDestroy() override {
            GameObject::Create("late child", parent);
            GameObject::Create("late root");
        }
    };
    auto* parent = GameObject::Create("P");
    std::vector<Ref<GameObject>> kids;
    for (int i = 0; i < 5; ++i) kids.emplace_back(GameObject::Create("C" + std::to_string(i), parent));
    // Placed on a middle child, so the new child and the new root arrive while siblings on both
    // sides are also going.
    kids[3]->AddComponent<MakesOnDestroy>()->parent = parent;
    std::vector<Ref<GameObject>> roots;
    for (int i = 0; i < 4; ++i) roots.emplace_back(GameObject::Create("R" + std::to_string(i)));
    for (auto& k : kids) Destroy(k.Get());
    for (auto& r : roots) Destroy(r.Get());
    world.Step();
    for (auto& k : kids) EXPECT_FALSE(k);
    for (auto& r : roots) EXPECT_FALSE(r);
    ASSERT_EQ(parent->transform().childCount(), 1u);
    EXPECT_EQ(parent->transform().GetChild(0)->gameObject().name, "late child");
    std::vector<std::string> rootNames;
    for (GameObject* g : world.world().ActiveScene().GetRootGameObjects()) rootNames.push_back(g->name);
    // P was never destroyed and keeps its place in front; the root made during the destruction
    // comes after it.
    EXPECT_EQ(rootNames, (std::vector<std::string>{"P", "late root"}));
}

TEST_F(LifecycleTest, AnObjectMovedAfterItsOnDestroyIsFreedFromItsNewParentInTheSameFrame) {
    // A's OnDestroy has run when B's moves A under a live parent: A still goes at the end of the frame, from
    // the list it is in by then, and the siblings it left keep their order.
    struct MovesOnDestroy : Component {
        GameObject* moved = nullptr;
        GameObject* to = nullptr;
        void OnDestroy() override { moved->transform().SetParent(&to->transform(), false); }
    };
    auto* from = GameObject::Create("From");
    auto* to = GameObject::Create("To");
    auto* a = GameObject::Create("A", from);
    auto* b = GameObject::Create("B", from);
    GameObject::Create("C", from);
    GameObject::Create("D", to);
    auto* mover = b->AddComponent<MovesOnDestroy>();
    mover->moved = a;
    mover->to = to;
    Ref<GameObject> aref = a, bref = b;
    // The order matters: A is destroyed first, so its OnDestroy is over by the time B's moves it.
    Destroy(a);
    Destroy(b);
    world.Step();
    EXPECT_FALSE(aref);
    EXPECT_FALSE(bref);
    ASSERT_EQ(from->transform().childCount(), 1u);
    EXPECT_EQ(from->transform().GetChild(0)->gameObject().name, "C");
    // A went under To after D, and must be gone from that list too, leaving D alone.
    ASSERT_EQ(to->transform().childCount(), 1u);
    EXPECT_EQ(to->transform().GetChild(0)->gameObject().name, "D");
}

TEST_F(LifecycleTest, ComponentsLeftAfterAMassDestroyKeepUpdatingInOrderAndLeaveCleanly) {
    // Enough destroyed at once that the world compacts its lists: the ones left must still be found at
    // their new places, by the update pass and when they go in turn.
    struct Ticks : Component {
        int id = 0;
        std::vector<int>* seen = nullptr;
        void Update() override { seen->push_back(id); }
    };
    std::vector<int> seen;
    std::vector<Ticks*> all;
    for (int i = 0; i < 300; ++i) {
        auto* t = GameObject::Create("T")->AddComponent<Ticks>();
        t->id = i;
        t->seen = &seen;
        all.push_back(t);
    }
    world.Step();
    // Two of each three go, 200 in all, which leaves the 100 ids 0, 3, 6 up to 297.
    for (int i = 0; i < 300; ++i)
        if (i % 3 != 0) Destroy(&all[i]->gameObject());
    world.Step();
    // The step that destroyed them also ran an update pass; clearing here makes the list hold
    // exactly one later frame.
    seen.clear();
    world.Step();
    std::vector<int> expected;
    for (int i = 0; i < 300; i += 3) expected.push_back(i);
    EXPECT_EQ(seen, expected);
    // Multiples of 6 are also multiples of 3, so these pointers still belong to survivors. Fifty
    // go, and the ids 3, 9, 15 up to 297 remain.
    for (int i = 0; i < 300; i += 6) Destroy(all[i]);  // components alone: their objects stay
    world.Step();
    seen.clear();
    world.Step();
    expected.clear();
    for (int i = 3; i < 300; i += 6) expected.push_back(i);
    EXPECT_EQ(seen, expected);
    // Fifty components for a hundred live objects: those whose component was destroyed alone add
    // nothing to the count.
    EXPECT_EQ(world.world().AllComponents(true).size(), expected.size());
}
