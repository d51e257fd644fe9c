/*
 * Keeps the button's visibility, count and grey look in step with the cupcake stock and spends a
 * cupcake on an accepted tap. ShowBoosterValue copies the stock into currentUserAssetBoosterValue,
 * which TaskOnRelease then tests and lowers.
 */
#include "level/CupcakeBooster.h"

#include <fmt/format.h>

#include "data/userdata/UserDatabaseController.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/ServiceLocator.h"
#include "level/BoosterController.h"

using Panterra::UserData::UserDatabaseController;

// The service is looked up until it is found and then kept; without it the cupcake counts as
// locked.
bool CupcakeBooster::Unlocked() {
    if (!boosterController) {
        boosterController = FindService<BoosterController>();
    }
    return boosterController && boosterController->IsBoosterUnlocked(booster);
}

void CupcakeBooster::Start() {
    if (!Unlocked() && UserDatabaseController::UserAssetCurrentCupcake() <= 0) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    ShowBoosterValue();
}

void CupcakeBooster::ShowBoosterValue() {
    currentUserAssetBoosterValue = UserDatabaseController::UserAssetCurrentCupcake();
    gameObject().SetActive(Unlocked() || currentUserAssetBoosterValue > 0);
    if (amountText) amountText->SetText(fmt::format("{0}/{1}", currentUserAssetBoosterValue, kShownMax));
    const std::string material = currentUserAssetBoosterValue <= 0 ? grayscale : std::string();
    if (auto* image = GetComponent<Engine::Image>()) image->material = material;
    if (icon) icon->material = material;
}

void CupcakeBooster::TaskOnRelease() {
    if (currentUserAssetBoosterValue <= 0) return;
    Unlocked();  // finds the booster service
    if (!boosterController || boosterController->IsUsingLollipop()) return;
    // The stock falls only after the controller accepts the use, so a refused tap costs nothing.
    // With 3 in stock, an accepted tap stores 2 and shows 2/25.
    if (!boosterController->UseCupcakeBooster()) return;
    UserDatabaseController::SetUserAssetCurrentCupcake(currentUserAssetBoosterValue - 1);
    ShowBoosterValue();
}

ENGINE_COMPONENT(CupcakeBooster)
