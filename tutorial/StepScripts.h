#pragma once
// The step-script registry: the names a step asset's events may bind, each run on the asset (a member
// function of TutorialData, or a function of one for test steps). The files of the step scripts fill it at
// start-up:
//
//   void TutorialData::Combo_Step1() { ClearAllEvent(); ... }
//   TUTORIAL_STEP_SCRIPT(Combo_Step1)
#include <string>
#include <string_view>

namespace Root::Scripts {

class TutorialData;
using StepScript = void (*)(TutorialData& step);

// A second registration of a name replaces the first.
void RegisterStepScript(std::string name, StepScript script);
// Null for a name never registered.
StepScript FindStepScript(std::string_view name);

struct StepScriptRegistrar {
    StepScriptRegistrar(const char* name, StepScript script) { RegisterStepScript(name, script); }
};

}  // namespace Root::Scripts

#define TUTORIAL_STEP_PP_CAT_(a, b) a##b
#define TUTORIAL_STEP_PP_CAT(a, b) TUTORIAL_STEP_PP_CAT_(a, b)
// Registers TutorialData::Method under its own name (in one .cpp, at namespace scope).
#define TUTORIAL_STEP_SCRIPT(Method)                                                                     \
    static const ::Root::Scripts::StepScriptRegistrar TUTORIAL_STEP_PP_CAT(tutorial_step_, __COUNTER__){ \
        #Method, [](::Root::Scripts::TutorialData& step) { step.Method(); }};
