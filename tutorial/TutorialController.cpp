#include "tutorial/TutorialController.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/ServiceLocator.h"
#include "tutorial/IconMessage.h"
#include "tutorial/TutorialFocus.h"
#include "tutorial/TutorialHand.h"

namespace VeloraModule::Tutorial {

void TutorialController::Awake() { ServiceLocator::Instance().Register<TutorialController>(this); }

void TutorialController::OnDestroy() { ServiceLocator::Instance().Remove<TutorialController>(this); }

void TutorialController::CheckShowTutorialAfterActiveStartLevelPopUp(int) {}
void TutorialController::CheckShowTutorialBurn(Engine::Vector3, std::function<void()>) {}

void TutorialController::CheckShowTutorialLoseBurn(Engine::Vector3, std::function<void()> callback) {
    if (callback) callback();
}

void TutorialController::CheckShowTutorialLoseTrash(Engine::Vector3, std::function<void()> callback) {
    if (callback) callback();
}

void TutorialController::CheckShowTutorialLoseAngry(Engine::Vector3, std::function<void()> callback) {
    if (callback) callback();
}

void TutorialController::CheckShowTutorialLose(int, const std::string&, std::function<void()> callback) {
    if (callback) callback();
}

void TutorialController::CheckCallTutorialSecondChance(std::function<void()> callback) {
    if (callback) callback();
}

ENGINE_COMPONENT(TutorialController)

}  // namespace VeloraModule::Tutorial
