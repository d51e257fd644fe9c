/*
 * Looks up the purchase service, asks it to restore, then saves the flag and hides the button
 * without waiting for the store's answer.
 */
#include "shop/IAPRestore.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/core/ServiceLocator.h"
#include "shop/IAPManager.h"

namespace Panterra::Shop {

void IAPRestore::Start() { ShowHideRestoreButton(); }

// Only hides, by deactivating the whole game object; nothing here activates it again.
void IAPRestore::ShowHideRestoreButton() { gameObject().SetActive(false); }

void IAPRestore::Restore() {
    if (auto* iap = FindService<IAPManager>()) iap->RestorePurchase();
    else Engine::LogError("No purchase service runs: nothing to restore");
    Engine::PlayerPrefs::SetInt(kRestoredKey, 1);
    Engine::PlayerPrefs::Save();
    ShowHideRestoreButton();
}

}  // namespace Panterra::Shop

ENGINE_COMPONENT(Panterra::Shop::IAPRestore)
