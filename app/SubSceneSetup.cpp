/*
 * On waking, copies one value from the popup canvas's scaler to up to two scalers of the scene;
 * when the service, its canvas or its scaler is absent, the scene keeps its own resolutions.
 */
#include "app/SubSceneSetup.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"

void SubSceneSetup::Awake() {
    auto* popups = FindService<PopupController>();
    if (!popups || !popups->canvasPopup) return;
    auto* scaler = popups->canvasPopup->GetComponent<Engine::CanvasScaler>();
    if (!scaler) return;
    if (restaurantCanvasScaler) restaurantCanvasScaler->referenceResolution = scaler->referenceResolution;
    if (backgroundCanvasScaler) backgroundCanvasScaler->referenceResolution = scaler->referenceResolution;
}

ENGINE_COMPONENT(SubSceneSetup)
