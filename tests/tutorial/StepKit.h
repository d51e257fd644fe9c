#pragma once
// Tutorial steps for the director's tests: the step assets of tests/fixtures/tutorial under keys of their
// own, on an asset folder that is the game's plus those files (so the overlay and the level still load), and
// the recording step scripts they bind. Every script writes what it saw into the probe.
//
//   StepKit::Steps steps(world);                     // after the world (and the overlay) exist
//   director->ShowTutorial(StepKit::kFull, nullptr);
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Addressables.h"
#include "engine/assets/Assets.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/ServiceLocator.h"
#include "tutorial/StepScripts.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialData.h"

namespace StepKit {

// Spelt as the game's keys may be: with spaces and capitals.
inline const std::string kFull = "Test Steps/Full Step";
inline const std::string kBare = "test/bare";
inline const std::string kInvisible = "test/invisible";
inline const std::string kSkipNext = "test/skip_next";
inline const std::string kUnknownScript = "test/unknown_script";
inline const std::string kDefaults = "test/defaults";

// What the scripts saw, in order: "start <key-free name>: playing=<0|1> canvas=<0|1>", "tap", "skip".
struct Probe {
    std::vector<std::string> calls;
    int taps = 0;
};
inline Probe& Recorded() {
    static Probe probe;
    return probe;
}

inline VeloraModule::Tutorial::TutorialController* Director() {
    return FindService<VeloraModule::Tutorial::TutorialController>();
}

inline std::string StateLine(const std::string& name) {
    auto* d = Director();
    const bool canvas = d && d->canvasTransform && d->canvasTransform->GetComponent<Engine::Canvas>()->enabled();
    return name + ": playing=" + (d && d->isTutorialPlaying ? "1" : "0") + " canvas=" + (canvas ? "1" : "0");
}

inline void RegisterScripts() {
    using Root::Scripts::RegisterStepScript;
    using Root::Scripts::TutorialData;
    RegisterStepScript("Test_Record", [](TutorialData&) { Recorded().calls.push_back(StateLine("start")); });
    // Rewrites the asset from "live" objects, as a real step does, and makes the highlight tap record.
    RegisterStepScript("Test_PointAtTheGrill", [](TutorialData& step) {
        step.ClearAllEvent();
        Recorded().calls.push_back(StateLine("start full"));
        step.highLightPosition = {3, 4, 0};
        step.handPosition = step.highLightPosition;
        step.highLightClickEvent.AddListener([] { Recorded().calls.push_back("tap"); });
    });
    RegisterStepScript("Test_CountTaps", [](TutorialData& step) {
        step.ClearAllEvent();
        step.highLightClickEvent.AddListener([] {
            ++Recorded().taps;
            Recorded().calls.push_back("tap total=" + std::to_string(Director()->GetTotalClick()));
        });
    });
    // "skip: next step": the skip moves the chain on to the bare step.
    RegisterStepScript("Test_SkipToTheNextStep", [](TutorialData& step) {
        step.ClearAllEvent();
        Recorded().calls.push_back(StateLine("start skip_next"));
        step.skipEvent.AddListener([&step] {
            Recorded().calls.push_back("skip");
            step.NextStep(kBare);
        });
    });
}

struct Steps {
    explicit Steps(Engine::TestWorld& world) {
        namespace fs = std::filesystem;
        Recorded() = {};
        RegisterScripts();
        const fs::path game = Engine::Assets::Root();
        const fs::path root = world.dataDir() / "step-assets";
        fs::create_directories(root);
        for (const auto& entry : fs::directory_iterator(game))
            fs::create_symlink(entry.path(), root / entry.path().filename());
        fs::create_directory_symlink(fs::path(PANTERRA_SOURCE_DIR) / "tests/fixtures/tutorial",
                                     root / "tutorial_fixtures");
        Engine::Assets::SetRoot(root);
        Engine::Addressables::Map(kFull, "tutorial_fixtures/step_full");
        Engine::Addressables::Map(kBare, "tutorial_fixtures/step_bare");
        Engine::Addressables::Map(kInvisible, "tutorial_fixtures/step_invisible");
        Engine::Addressables::Map(kSkipNext, "tutorial_fixtures/step_skip_next");
        Engine::Addressables::Map(kUnknownScript, "tutorial_fixtures/step_unknown_script");
        Engine::Addressables::Map(kDefaults, "tutorial_fixtures/step_defaults");
    }
};

}  // namespace StepKit
