/*
 * These tests check three things around a kitchen's trays: how a compact layout description is
 * expanded into an engine scene, how trays take and release food, and how kitchen timers report to
 * their handlers. The layout tests need no running world: they parse text, pass it to ToScene and
 * inspect the resulting JSON or the error. The tray tests load a burger kitchen through the shared
 * fixture and drive it with taps on a dispenser. The timer tests build a bare world with fixed 0.1
 * s frames, so each Step gives a predictable remaining time.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "kitchen/KitchenTimer.h"
#include "kitchen/machine/PanMachine.h"
#include "tests/kitchen/KitchenWorld.h"

namespace KitchenTesting {
namespace {

using Engine::Json;

// Parts are found by position: children[0] of the kitchen holds the machines, children[1] the
// dispensers and children[2] the food templates. References in the result are full scene paths, so
// changing the order or naming of generated groups breaks these lookups.
TEST(KitchenLayoutTest, TheCompactDescriptionBecomesASceneOfTheEngine) {
    Json layout = Engine::ParseJson(R"({
        "name": "Tiny",
        "machines": [ { "name": "Pan", "type": "FrogLegsPan", "machineType": "FrogLegsPan",
                        "trays": ["TrayContainer", { "name": "Side", "fields": { "scaleValue": [2, 2, 2] } }],
                        "fields": { "pan": ["~/P0"] }, "children": [ { "name": "P0" } ] } ],
        "dispensers": [ { "name": "Legs", "foodType": "FrogLegs", "machineDestination": "FrogLegsPan" } ],
        "foods": [ { "name": "Legs", "type": "FoodProductCook", "foodType": "FrogLegs", "dish": true } ],
        "objects": [ { "name": "Extra" } ] })",
                                    "tiny");
    Json scene = Brasswick::Panterra::Core::KitchenLayout::ToScene(layout, "tiny");
    EXPECT_EQ(scene["name"], "Tiny");
    ASSERT_EQ(scene["objects"].size(), 2u);
    const Json& kitchen = scene["objects"][0];
    // The three kitchen components list what was described by path, so each machine, food and
    // dispenser must appear here as well as in the tree.
    EXPECT_EQ(kitchen["components"][0]["fields"]["machines"], Json::array({"Kitchen/Machines/Pan"}));
    EXPECT_EQ(kitchen["components"][1]["fields"]["foods"], Json::array({"Kitchen/Templates/Legs"}));
    EXPECT_EQ(kitchen["components"][2]["fields"]["spawnFoods"], Json::array({"Kitchen/Dispensers/Legs"}));
    const Json& pan = kitchen["children"][0]["children"][0];
    // A leading "~" stands for the described object's own path, so "~/P0" on the machine Pan
    // becomes "Kitchen/Machines/Pan/P0".
    EXPECT_EQ(pan["components"][0]["fields"]["pan"], Json::array({"Kitchen/Machines/Pan/P0"}));
    // A tray given only as a type gets its name from its index, Tray0, while the second keeps its
    // given name Side instead of becoming Tray1.
    EXPECT_EQ(pan["components"][0]["fields"]["listTray"],
              Json::array({"Kitchen/Machines/Pan/Tray0", "Kitchen/Machines/Pan/Side"}));
    // The machine's own part draws under its trays, which sit in a row centred on it.
    ASSERT_EQ(pan["children"].size(), 3u);
    EXPECT_EQ(pan["children"][0]["name"], "P0");
    EXPECT_EQ(pan["children"][2]["components"][0]["fields"]["foodContainer"], "Kitchen/Machines/Pan/Side/Food");
    // Trays without a position stand 100 apart around the machine's origin: two of them land at
    // -50 and 50.
    EXPECT_EQ(pan["children"][1]["position"], Json::array({-50, 0}));
    EXPECT_EQ(pan["children"][2]["position"], Json::array({50, 0}));
    const Json& food = kitchen["children"][2]["children"][0];
    // The templates' group is inactive, so the foods in it are there to be copied and not to be
    // played with directly.
    EXPECT_EQ(kitchen["children"][2]["active"], false);
    // Neither picture field is written in the description: the cook type brings the burning
    // overlay, and "dish": true brings the dish picture, each wired to a generated child.
    EXPECT_EQ(food["components"][0]["fields"]["objectImageBurning"], "Kitchen/Templates/Legs/Burning");
    EXPECT_EQ(food["components"][0]["fields"]["dishImage"], "Kitchen/Templates/Legs/Dish");
}

// Covers trays written as full objects, with their own position, components and children, and a
// machine whose "release" gives it a button.
TEST(KitchenLayoutTest, TraysCarryTheirOwnPartsAndAMachineNamesWhatItsButtonRuns) {
    Json layout = Engine::ParseJson(R"({
        "machines": [ { "name": "Oven", "type": "ClickSpawnMachineOneClock", "machineType": "CroissantOven",
                        "release": "SpawnFood", "tray": "TrayCook",
                        "trays": [ { "position": [5, 7], "fields": { "imageGreenClock": "~/Clock/Fill" },
                                     "components": [ { "type": "Animator" } ],
                                     "children": [ { "name": "Clock", "children": [ { "name": "Fill" } ] } ] } ] } ] })",
                                    "oven");
    Json scene = Brasswick::Panterra::Core::KitchenLayout::ToScene(layout, "oven");
    const Json& oven = scene["objects"][0]["children"][0]["children"][0];
    EXPECT_EQ(oven["components"].back()["type"], "BaseButton");
    const Json& tray = oven["children"][0];
    // A written position wins over the generated row, which would have placed the tray elsewhere.
    EXPECT_EQ(tray["position"], Json::array({5, 7}));
    // Inside a tray "~" means the tray and not its machine, so the path runs through Tray0.
    EXPECT_EQ(tray["components"][0]["fields"]["imageGreenClock"], "Kitchen/Machines/Oven/Tray0/Clock/Fill");
    // Components from the description are appended after the tray's own, which keeps index 0 for
    // the tray component checked above.
    EXPECT_EQ(tray["components"].back()["type"], "Animator");
    ASSERT_EQ(tray["children"].size(), 2u);
    // The generated Food holder comes before the described children, so adding children to a tray
    // does not move it.
    EXPECT_EQ(tray["children"][0]["name"], "Food");
    EXPECT_EQ(tray["children"][1]["name"], "Clock");
}

// What a finger taps is touchable, once: an area of its own is kept, and a machine's button keeps the
// machine's origin clear of its trays.
TEST(KitchenLayoutTest, TraysDispensersAndMachineButtonsGetOneTouchAreaEach) {
    Json layout = Engine::ParseJson(R"({
        "machines": [ { "name": "Plate", "trays": 2 },
                      { "name": "Oven", "type": "ClickSpawnMachineOneClock", "release": "SpawnFood", "trays": 1 } ],
        "dispensers": [ { "name": "Buns" },
                        { "name": "Cheese", "components": [ { "type": "PointerArea", "fields": { "size": [40, 40] } } ] } ] })",
                                    "touch");
    Json scene = Brasswick::Panterra::Core::KitchenLayout::ToScene(layout, "touch");
    const Json& kitchen = scene["objects"][0];
    // Collects copies of the PointerArea components directly on an object. It does not look into
    // children, so a machine's count leaves out the areas of its trays.
    auto areas = [](const Json& object) {
        std::vector<Json> found;
        for (const auto& c : object["components"])
            if (c["type"] == "PointerArea") found.push_back(c);
        return found;
    };
    const Json& plate = kitchen["children"][0]["children"][0];
    const Json& oven = kitchen["children"][0]["children"][1];
    EXPECT_TRUE(areas(plate).empty()) << "a machine with no button takes no tap";
    EXPECT_EQ(areas(plate["children"][1]).size(), 1u);
    EXPECT_EQ(areas(oven).size(), 1u);
    // A lone tray would be centred at 0, but this machine has a button there, so its row starts at
    // 100.
    EXPECT_EQ(oven["children"][0]["position"], Json::array({100, 0})) << "the button keeps the origin";
    EXPECT_EQ(plate["children"][1]["position"], Json::array({50, 0})) << "a row centred on the machine";
    const Json& dispensers = kitchen["children"][1]["children"];
    EXPECT_EQ(areas(dispensers[0]).size(), 1u);
    ASSERT_EQ(areas(dispensers[1]).size(), 1u);
    // The dispenser already described an area of 40 by 40; exactly one area with that size shows
    // that no default was added beside it or written over it.
    EXPECT_EQ(areas(dispensers[1])[0]["fields"]["size"], Json::array({40, 40}));
}

// Each case is well-formed JSON with one mistake in the description. The error has to name both
// the asset and the offending entry, so that an author can find the mistake from the message
// alone.
TEST(KitchenLayoutTest, ABrokenDescriptionNamesTheAssetAndThePlace) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // The tray counts separate two refusals: -2 and 5555555553, which is too large for a 32-bit
    // int, are no count at all, while 65 is a count just past the limit and gets the range
    // message.
    for (Case c : {Case{R"({"machines": [{"machineType": "Juicer"}]})", "machines[0]: needs a \"name\""},
                   Case{R"({"machines": [{"name": "A", "tray": 3}]})", "\"tray\" must be a text"},
                   Case{R"({"machines": [{"name": "A", "trays": -2}]})", "\"trays\" must be a count"},
                   Case{R"({"machines": [{"name": "A", "trays": 5555555553}]})", "\"trays\" must be a count"},
                   Case{R"({"machines": [{"name": "A", "trays": 65}]})", "from 0 to 64"},
                   Case{R"({"dispensers": [{"name": "A/B"}]})", "no '/'"},
                   Case{R"({"foods": [{"name": "A", "colour": 1}]})", "unknown key 'colour'"},
                   Case{R"({"stations": []})", "unknown key 'stations'"},
                   Case{R"({"machines": [{"name": "A", "release": "Bake"}]})", "names no operation"},
                   Case{R"({"machines": [{"name": "A", "trays": [{"lid": 1}]}]})", "trays[0]: unknown key 'lid'"},
                   Case{R"({"machines": [{"name": "A", "trays": [{"name": 7}]}]})", "\"name\" must be a text"},
                   Case{R"({"machines": [{"name": "A", "trays": [{"type": 7}]}]})", "\"type\" must be a text"},
                   Case{R"({"foods": [{"name": "A", "dish": 1}]})", "\"dish\" must be true or false"},
                   Case{R"({"name": 5})", "\"name\" must be a text"}}) {
        try {
            // The text is parsed under the name "bad" but converted under "kitchen/bad", so
            // finding the longer name in the message shows that ToScene put it there.
            Brasswick::Panterra::Core::KitchenLayout::ToScene(Engine::ParseJson(c.text, "bad"), "kitchen/bad");
            ADD_FAILURE() << c.text;
        } catch (const Engine::FieldError& e) {
            EXPECT_NE(std::string(e.what()).find("kitchen/bad"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

// 200000 nested arrays would exhaust the stack of a reader that recurses without a limit. Both
// calls stand inside the check, so the refusal may come from either, as long as it is a
// FieldError.
TEST(KitchenLayoutTest, ADescriptionNestedTooDeepIsRefusedUnread) {
    std::string deep = R"({"name": "deep", "objects": [)";
    for (int i = 0; i < 200000; ++i) deep += "[";
    for (int i = 0; i < 200000; ++i) deep += "]";
    deep += "]}";
    EXPECT_THROW(
        Brasswick::Panterra::Core::KitchenLayout::ToScene(Engine::ParseJson(deep, "kitchen/deep"), "kitchen/deep"),
        Engine::FieldError);
}

// Gives each test a freshly loaded burger kitchen with the level already begun, so that taps take
// effect.
class TrayTest : public BurgerKitchen {
protected:
    void SetUp() override {
        LoadKitchen("burger_kitchen.json");
        Begin();
    }
};

// Follows one bun through a tray: placement with offset and scale, the punch animation, the notice
// to the listener, and release.
TEST_F(TrayTest, PlacingAFoodOffsetsScalesPunchesAndTellsTheTray) {
    auto* tray = Tray("Plate", 1);
    tray->offsetValue = {3, -2, 9};
    tray->scaleValue = {0.8f, 0.8f, 1};
    std::vector<FoodBase*> told;
    tray->onSetFoodAction = [&](FoodBase* f) { told.push_back(f); };
    // The first bun goes to tray 0 and the second to tray 1. The listener sits on tray 1 only, so
    // it hears of one bun.
    Tap("Buns");
    Tap("Buns");
    auto* bun = FoodOn("Plate", 1);
    ASSERT_NE(bun, nullptr);
    EXPECT_EQ(told, (std::vector<FoodBase*>{bun}));
    // The offset's z of 9 is dropped: only x and y move the food.
    EXPECT_EQ(bun->transform().localPosition, (Engine::Vector3{3, -2, 0}));
    EXPECT_EQ(bun->transform().localScale, (Engine::Vector3{0.8f, 0.8f, 1}));
    EXPECT_TRUE(tray->pressSequence);
    world.RunFor(1.0f);
    EXPECT_FALSE(tray->pressSequence);  // killed and cleared once it played

    // Removing only empties the tray's slot. The bun stays alive, so its address cannot be reused
    // and the comparison after the next tap is meaningful.
    tray->RemoveFood(bun);
    EXPECT_EQ(tray->Food(), nullptr);
    EXPECT_FALSE(bun->IsDestroyed());  // the food itself is the caller's
    Tap("Buns");
    EXPECT_NE(FoodOn("Plate", 1), bun);
}

// The plate has two trays, so the third tap must create nothing. Once tray 0 is emptied, the next
// tap fills that tray again.
TEST_F(TrayTest, TheBunDispenserStopsWhenThePlateIsFullAndStartsAgainWhenATrayEmpties) {
    Tap("Buns");
    Tap("Buns");
    Tap("Buns");
    EXPECT_EQ(Engine::FindObjectsOfType<FoodProduct>().size(), 2u);
    auto* first = FoodOn("Plate", 0);
    Tray("Plate", 0)->RemoveFood(first);
    // RemoveFood leaves the bun in the scene, so the test destroys it itself.
    Engine::Destroy(&first->gameObject());
    Tap("Buns");
    ASSERT_NE(FoodOn("Plate", 0), nullptr);
    EXPECT_NE(FoodOn("Plate", 0), first);
}

}  // namespace
}  // namespace KitchenTesting

namespace KitchenTesting {
namespace {

// A component that owns its timer, as trays and machines do.
class TimerTray : public Engine::Component {
public:
    VeloraModule::Timer::Timer timer;
};

// Pins the order of calls over a 0.3 s timer: "started" comes before StartKitchenTimer returns,
// and no remain is heard until a frame passes.
TEST(KitchenTimerTest, StartIsHeardInsideTheStartAndTheFirstTickAtTheNextFrame) {
    Engine::TestWorld world{Engine::FixedFrame{0.1f}};
    auto* level = Engine::GameObject::Create("Gameplay")->AddComponent<GameplayController>();
    auto* tray = Engine::GameObject::Create("Tray")->AddComponent<TimerTray>();
    std::vector<std::string> heard;
    Brasswick::Panterra::Core::KitchenTimerHandlers h;
    h.started = [&] { heard.push_back("started"); };
    // Records tenths of a second, rounded to absorb float error: after one frame about 0.2 s is
    // left, and 0.2 * 10 + 0.5 cuts to 2.
    h.remain = [&](float r) { heard.push_back("remain " + std::to_string(static_cast<int>(r * 10 + 0.5f))); };
    h.finished = [&] { heard.push_back("finished"); };
    Brasswick::Panterra::Core::StartKitchenTimer(tray->timer, 0.3f, *tray, std::move(h), level);
    EXPECT_EQ(heard, (std::vector<std::string>{"started"}));
    EXPECT_EQ(level->ListTimer.Count(), 1u);
    world.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"started", "remain 2"}));
    // Frames two and three bring the elapsed time to 0.3 s, so the finish falls in the third frame
    // and is the last thing heard in it.
    world.Steps(2);
    EXPECT_EQ(heard.back(), "finished");
    // The level's pause holds it; the subscriptions end with the tray.
    Brasswick::Panterra::Core::LeaveLevelTimers(tray->timer, level);
    EXPECT_EQ(level->ListTimer.Count(), 0u);
    // The table in the next test shows a remain of 0 still arriving on the frame after a finish,
    // so these later frames would reveal a subscription that outlived the tray.
    const auto count = heard.size();
    Engine::Destroy(&tray->gameObject());
    world.Steps(3);
    EXPECT_EQ(heard.size(), count);
}

// What a remain handler does at a tick decides whether the finish of that tick is heard: ending the
// subscriptions silences it, lengthening the timer puts it off, throwing (logged) leaves it on time.
TEST(KitchenTimerTest, TheFinishOfATickFollowsWhatTheRemainHandlerDidInIt) {
    enum class Act { Nothing, EndRun, Lengthen, Throw };
    struct Case {
        Act act;
        std::vector<std::string> heard;  // 0.25 s at 0.1 s frames: its remains, then what came
    };
    // With 0.25 s, the frames leave 0.15, 0.05 and 0, recorded as 2, 1 and 0; the finish follows
    // in the third frame and a last 0 in the fourth. Lengthening by 0.1 s at the first 0 makes the
    // total 0.35 s, so the finish waits for the fourth frame. A handler that throws is called once
    // and not again, yet the finish still comes.
    const Case cases[] = {
        {Act::Nothing, {"2", "1", "0", "finished", "0"}},
        {Act::EndRun, {"2", "1", "0"}},
        {Act::Lengthen, {"2", "1", "0", "0", "finished", "0"}},
        {Act::Throw, {"throw", "finished"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.act));
        Engine::TestWorld world{Engine::FixedFrame{0.1f}};
        auto* level = Engine::GameObject::Create("Gameplay")->AddComponent<GameplayController>();
        auto* tray = Engine::GameObject::Create("Tray")->AddComponent<TimerTray>();
        // Passed to the start so that the remain handler can end the subscriptions from inside a
        // tick, before that tick's finish is sent.
        Engine::CompositeDisposable subscriptions;
        std::vector<std::string> heard;
        bool lengthened = false;
        Brasswick::Panterra::Core::KitchenTimerHandlers h;
        h.remain = [&](float r) {
            if (c.act == Act::Throw) {
                heard.push_back("throw");
                throw std::runtime_error("broken clock");
            }
            heard.push_back(std::to_string(static_cast<int>(r * 10 + 0.5f)));
            // The acts below matter only at the tick that reaches zero, where the finish is about
            // to follow.
            if (r > 0) return;
            if (c.act == Act::EndRun) subscriptions.Dispose();
            // The flag limits this to one extension; without it each further 0 would add time and
            // put the finish off again.
            if (c.act == Act::Lengthen && !lengthened) {
                lengthened = true;
                tray->timer.IncreaseTime(0.1f);
            }
        };
        h.finished = [&] { heard.push_back("finished"); };
        Brasswick::Panterra::Core::StartKitchenTimer(tray->timer, 0.25f, *tray, std::move(h), level, subscriptions);
        // The lengthened timer finishes one frame later, so it needs a fifth frame to show the 0
        // that follows its finish.
        world.Steps(c.act == Act::Lengthen ? 5 : 4);
        // The exception is logged by the engine and does not escape from Steps, so the test has to
        // expect the log entry.
        if (c.act == Act::Throw) world.ExpectLogged(Engine::LogLevel::Exception, "broken clock");
        EXPECT_EQ(heard, c.heard);
    }
}

}  // namespace
}  // namespace KitchenTesting
