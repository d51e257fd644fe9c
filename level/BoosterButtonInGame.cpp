/*
 * Settles once, at Start, whether the level shows this button, and spends a booster on each use.
 */
#include "level/BoosterButtonInGame.h"

#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Enum.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/BoosterController.h"

void BoosterButtonInGame::Start() {
    if (!boosterController) boosterController = Controller();
    const bool unlocked = boosterController && boosterController->IsBoosterUnlocked(booster);
    if (unlocked) Initialized(BoosterSprite(booster), "");
    gameObject().SetActive(unlocked);
}

void BoosterButtonInGame::DoTask() {
    // The -1 is a change, not a new total; it comes before the refresh, so the badge reads the
    // reduced stock.
    Panterra::UserData::UserDatabaseController::SetUserAssetBooster(Engine::EnumName(booster), -1);
    ShowBoosterValue();
}

ENGINE_COMPONENT(BoosterButtonInGame)
