#include "tutorial/TutorialData.h"

#include "engine/base/Log.h"
#include "foundation/core/ServiceLocator.h"
#include "tutorial/StepScripts.h"
#include "tutorial/TutorialController.h"

namespace Root::Scripts {

void TutorialData::NextStep(const std::string& key) {
    auto* director = ServiceLocator::Instance().Resolve<VeloraModule::Tutorial::TutorialController>();
    if (!director) {
        Engine::LogError("TutorialData: no tutorial director to show '" + key + "'");
        return;
    }
    director->ShowTutorial(key, nullptr);
}

void TutorialData::ClearAllEvent() {
    messageClickEvent.RemoveAllListeners();
    highLightClickEvent.RemoveAllListeners();
    skipEvent.RemoveAllListeners();
}

void TutorialData::resumeSpawnCustomer() {
    if (auto* director = ServiceLocator::Instance().Resolve<VeloraModule::Tutorial::TutorialController>())
        director->resumeSpawnCustomer();
}

void TutorialData::RemoveSpecialEvent() {}

TUTORIAL_STEP_SCRIPT(RemoveSpecialEvent)
TUTORIAL_STEP_SCRIPT(resumeSpawnCustomer)

}  // namespace Root::Scripts
