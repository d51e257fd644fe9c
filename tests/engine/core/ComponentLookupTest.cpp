// What the component look-ups and the world's finds return, and in which order: by exact type, by a base
// class, by an interface a component implements (a second base, so its pointer is not the component's),
// with inactive objects left out or taken in, up and down the hierarchy, and for a component destroyed
// this frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

struct ITappable {
    virtual ~ITappable() = default;
    virtual int Taps() const = 0;
};

struct Shape : Component {};
struct Circle : Shape {};
struct Square : Shape {};
struct Unused : Component {};
// The interface second, so that its subobject sits after the component's own.
struct Button : Component, ITappable {
    int id = 0;
    int Taps() const override { return id; }
};
struct Knob : Circle, ITappable {
    int id = 0;
    int Taps() const override { return id; }
};

// "Object#index" of the component a look-up returned; an interface's pointer also says whose Taps() it
// calls, so a pointer that is not the interface's own subobject shows.
template <class T>
std::string Id(T* p) {
    if (!p) return "none";
    const Component* c = dynamic_cast<const Component*>(p);
    if (!c) return "not a component";
    const auto& list = c->gameObject().components();
    std::size_t i = 0;
    while (i < list.size() && list[i].get() != c) ++i;
    std::string id = c->name() + "#" + std::to_string(i);
    // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
    if constexpr (std::is_same_v<T, ITappable>) id += ":" + std::to_string(p->Taps());
#pragma GCC diagnostic pop
    return id;
}
template <class T>
std::vector<std::string> Ids(const std::vector<T*>& list) {
    std::vector<std::string> out;
    for (T* p : list) out.push_back(Id(p));
    return out;
}

// Root [Circle, Button 1]
//   A [Square, Knob 2]
//     Deep [Button 3]
//     Doomed [Square, destroyed this frame]
//   Hidden (inactive) [Circle, Button 4]
struct ComponentLookup : ::testing::Test {
    TestWorld world;
    GameObject *root = nullptr, *a = nullptr, *deep = nullptr, *doomed = nullptr, *hidden = nullptr;

    void SetUp() override {
        root = GameObject::Create("Root");
        root->AddComponent<Circle>();
        root->AddComponent<Button>()->id = 1;
        a = GameObject::Create("A", root);
        a->AddComponent<Square>();
        a->AddComponent<Knob>()->id = 2;
        deep = GameObject::Create("Deep", a);
        deep->AddComponent<Button>()->id = 3;
        doomed = GameObject::Create("Doomed", a);
        doomed->AddComponent<Square>();
        hidden = GameObject::Create("Hidden", root);
        hidden->AddComponent<Circle>();
        hidden->AddComponent<Button>()->id = 4;
        hidden->SetActive(false);
        world.Step();
        Destroy(doomed->GetComponent<Square>());
    }
};

TEST_F(ComponentLookup, EachLookUpGivesTheComponentsItGaveBeforeInTheSameOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> got, expected;
    };
    const std::vector<Case> cases{
        {"exact type", {Id(root->GetComponent<Circle>())}, {"Root#0"}},
        {"base class", {Id(root->GetComponent<Shape>())}, {"Root#0"}},
        {"the component base", {Id(a->GetComponent<Component>())}, {"A#0"}},
        {"an interface", {Id(root->GetComponent<ITappable>())}, {"Root#1:1"}},
        {"an interface on a subclass", {Id(a->GetComponent<ITappable>())}, {"A#1:2"}},
        {"a subclass by its base", {Id(a->GetComponent<Circle>())}, {"A#1"}},
        {"a type the object lacks", {Id(deep->GetComponent<Shape>())}, {"none"}},
        {"on an inactive object", {Id(hidden->GetComponent<ITappable>())}, {"Hidden#1:4"}},
        {"destroyed this frame, still readable", {Id(doomed->GetComponent<Square>())}, {"Doomed#0"}},
        {"first in children", {Id(root->GetComponentInChildren<Square>())}, {"A#0"}},
        {"interface in children", {Id(a->GetComponentInChildren<ITappable>())}, {"A#1:2"}},
        {"in children of an inactive object", {Id(hidden->GetComponentInChildren<Circle>())}, {"none"}},
        {"in children of an inactive object, inactive taken",
         {Id(hidden->GetComponentInChildren<Circle>(true))},
         {"Hidden#0"}},
        {"all in children", Ids(root->GetComponentsInChildren<Shape>()), {"Root#0", "A#0", "A#1", "Doomed#0"}},
        {"all in children, inactive taken",
         Ids(root->GetComponentsInChildren<Shape>(true)),
         {"Root#0", "A#0", "A#1", "Doomed#0", "Hidden#0"}},
        {"all interfaces in children",
         Ids(root->GetComponentsInChildren<ITappable>()),
         {"Root#1:1", "A#1:2", "Deep#0:3"}},
        {"in parent: itself first", {Id(deep->GetComponentInParent<ITappable>())}, {"Deep#0:3"}},
        {"in parent: a base class above", {Id(deep->GetComponentInParent<Circle>())}, {"A#1"}},
        {"in parent: the root", {Id(a->GetComponentInParent<Button>())}, {"Root#1"}},
        {"in parent: none", {Id(root->GetComponentInParent<Square>())}, {"none"}},
        {"find one by interface", {Id(FindObjectOfType<ITappable>())}, {"Root#1:1"}},
        {"find all by base class, destroyed left out", Ids(FindObjectsOfType<Shape>()), {"Root#0", "A#0", "A#1"}},
        {"find all by interface, inactive taken",
         Ids(FindObjectsOfType<ITappable>(true)),
         {"Root#1:1", "A#1:2", "Deep#0:3", "Hidden#1:4"}},
        {"find one by exact type",
         {Id(FindObjectOfType<Button>()), Id(FindObjectOfType<Knob>(true))},
         {"Root#1", "A#1"}},
        {"find a type nobody has",
         {Id(FindObjectOfType<Unused>(true)), Id(FindObjectOfType<Object>())},
         {"none", "Root#0"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;

    // Asked again (an answer a look-up may have kept), the same.
    EXPECT_EQ(Id(root->GetComponent<ITappable>()), "Root#1:1");
    EXPECT_EQ(Ids(root->GetComponentsInChildren<ITappable>(true)),
              (std::vector<std::string>{"Root#1:1", "A#1:2", "Deep#0:3", "Hidden#1:4"}));
}

TEST_F(ComponentLookup, AComponentAddedLaterAndOneDestroyedAtTheFrameEndAreSeenAsTheyStandNow) {
    world.Step();  // the destroyed square is freed
    EXPECT_EQ(doomed->GetComponent<Shape>(), nullptr);
    auto* late = doomed->AddComponent<Knob>();
    late->id = 5;
    EXPECT_EQ(Id(doomed->GetComponent<Shape>()), "Doomed#0");
    EXPECT_EQ(Id(doomed->GetComponent<ITappable>()), "Doomed#0:5");
    EXPECT_EQ(Ids(FindObjectsOfType<Knob>()), (std::vector<std::string>{"A#1", "Doomed#0"}));
}

}  // namespace
