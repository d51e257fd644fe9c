/*
 * Opens the settings popup on release, passing it the stored sound and effects values and one
 * shared callback for two of its actions; without a popup controller the tap does nothing.
 */
#include "map/SettingButton.h"

#include "data/userdata/UserDatabaseController.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "map/RealMenuController.h"

using Panterra::UserData::UserDatabaseController;

void SettingButton::TaskOnRelease() {
    auto* popups = FindService<PopupController>();
    if (!popups) return;
    // The callback runs later, so it holds a reference it can test instead of the raw pointer.
    Engine::Ref<PopupController> p(popups);
    auto release = [p] {
        if (p) p->ReleaseStack();
    };
    popups->ShowSetting(realMenuController.Get(), UserDatabaseController::UserAssetSound(),
                        UserDatabaseController::UserAssetSfx(), nullptr, nullptr, release, release);
}

ENGINE_COMPONENT(SettingButton)
