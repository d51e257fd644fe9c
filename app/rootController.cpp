/*
 * Loads the "intro" scene on click and registers the component.
 */
#include "app/rootController.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/core/SceneManager.h"

void rootController::StartClick() { Engine::SceneManager::LoadScene("intro"); }

ENGINE_COMPONENT(rootController)
