// The popup controller's look-ups of services above the foundation: the level it pauses when the game loses
// focus, the tutorial and the advert that keep it running, and the map menu whose popup templates come first.
// They live with the catalogue, where the game is composed.
#include "engine/core/SceneManager.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "level/GameplayController.h"
#include "map/RealMenuController.h"
#include "shop/AppLovinManager.h"
#include "tutorial/TutorialController.h"

void PopupController::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;
    if (Engine::SceneManager::GetActiveScene().name() != "gameplay") return;
    if (auto* tutorial = FindService<TutorialController>(); tutorial && tutorial->isTutorialPlaying) return;
    if (AnyPopupActive()) return;
    if (IsAdShowing()) return;
    auto* level = FindCache<Panterra::Controller::GameplayController>();
    if (!level || level->IsDestroyed()) return;
    level->Pause();
}

bool PopupController::IsAdShowing() const {
    auto* ads = FindService<Panterra::Shop::AppLovinManager>();
    return ads && ads->IsShowingAd();
}

RealMenuController* PopupController::RegisteredMenu() const {
    auto* menu = FindService<RealMenuController>();
    return menu && !menu->IsDestroyed() ? menu : nullptr;
}
