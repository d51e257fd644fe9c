/*
 * Turns a release of the escape key into a pause, a popup close or a quit question. Update picks
 * one of two handlers by the active scene's name, and both handlers give way to loading and
 * tutorials before they act. Start launches a coroutine that supplies the popup controller both of
 * them use.
 */
#include "app/BackButtonController.h"

#include <string>

#include "app/Loader.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "level/GameplayController.h"
#include "tutorial/TutorialController.h"

using Panterra::Controller::EGameplayState;
using Panterra::Controller::GameplayController;

namespace {

// With no loader registered this is false, so the key still works.
bool Loading() {
    const Loader* loader = FindService<Loader>();
    return loader && loader->IsLoad;
}

bool TutorialShowing() {
    const TutorialController* tutorial = FindService<TutorialController>();
    return tutorial && tutorial->isTutorialPlaying;
}
}  // namespace

void BackButtonController::Start() {
    Engine::DontDestroyOnLoad(&gameObject());
    Engine::Run(FindPopupController(), this);
}

Engine::Task<> BackButtonController::FindPopupController() {
    auto registered = Engine::WaitUntil([] { return FindService<PopupController>() != nullptr; });
    co_await registered;
    _popupController = FindService<PopupController>();
}

void BackButtonController::Update() {
    if (!_popupController || !Engine::Input::GetKeyUp(Engine::KeyCode::Escape)) return;
    const std::string& scene = Engine::SceneManager::GetActiveScene().name();
    // In a scene with any other name the key does nothing.
    if (scene == "gameplay") BackOnGamePlay();
    else if (scene == "menu" || scene == "worldmap" || scene == "intro") BackOnOtherScene();
}

void BackButtonController::BackOnGamePlay() {
    if (Loading()) return;
    GameplayController* level = FindCache<GameplayController>();
    if (!level || level->IsDestroyed() || TutorialShowing()) return;
    // Only NotPlaying leads to closing a popup; every other state goes on to Pause.
    if (level->GameState == EGameplayState::NotPlaying) {
        if (PopupController* popups = _popupController.Get()) popups->CloseLatestPopup();
        return;
    }
    level->Pause();
}

void BackButtonController::BackOnOtherScene() {
    PopupController* popups = _popupController.Get();
    if (!popups || Loading() || TutorialShowing()) return;
    // The quit question needs an empty stack. With popups open, isForceUpdate blocks the key, so
    // the top popup stays.
    if (popups->stackPopup.empty()) popups->ShowQuit();
    else if (!popups->isForceUpdate) popups->CloseLatestPopup();
}

ENGINE_COMPONENT(BackButtonController)
