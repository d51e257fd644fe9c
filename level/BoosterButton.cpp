/*
 * Joins a button to the booster service and the player's stock: the service says whether the
 * booster is unlocked, the user database gives the count, and the count last read decides what a
 * tap does. ShowBoosterValue therefore has to run before the first tap and after a stock change,
 * or TaskOnRelease acts on an old number.
 */
#include "level/BoosterButton.h"

#include <string>

#include "data/BridgeDataHandle.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Enum.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/ServiceLocator.h"
#include "level/BoosterController.h"

using Panterra::UserData::UserDatabaseController;

BoosterController* BoosterButton::Controller() const { return FindService<BoosterController>(); }

std::string BoosterButton::BoosterSprite(Panterra::GameData::EBooster booster) {
    const BridgeDataHandle* bridge = FindService<BridgeDataHandle>();
    // Value 1 reads entry 0, value 3 entry 2; a value of 0 becomes -1, wraps to a huge size_t and
    // fails the bounds check.
    const auto index = static_cast<std::size_t>(static_cast<int>(booster) - 1);
    return bridge && index < bridge->spriteBooster.data.size() ? bridge->spriteBooster.data[index] : std::string();
}

void BoosterButton::Initialized(const std::string& boosterSprite, const std::string& mat) {
    if (Engine::Image* image = icon.Get()) {
        // Without a picture in the booster table the authored one stays: never a blank button.
        if (!boosterSprite.empty()) image->sprite = boosterSprite;
        image->material = mat;
    }
    ShowBoosterValue();
}

void BoosterButton::ShowBoosterValue() {
    BoosterController* controller = Controller();
    if (!controller || !controller->IsBoosterUnlocked(booster)) {
        if (amount) amount->SetActive(false);
        if (plusObject) plusObject->SetActive(false);
        return;
    }
    currentUserAssetBoosterValue = UserDatabaseController::UserAssetBoosterValue(Engine::EnumName(booster));
    const bool inStock = currentUserAssetBoosterValue > 0;
    if (amount) amount->SetActive(inStock);
    if (inStock && amountText) amountText->SetText(std::to_string(currentUserAssetBoosterValue));
    if (plusObject) plusObject->SetActive(!inStock);
}

void BoosterButton::TaskOnRelease() {
    if (currentUserAssetBoosterValue <= 0) DoNotEnoughtValue();
    else DoTask();
}

void BoosterButton::DoNotEnoughtValue() {
    // The button may be gone when the popup answers, so both callbacks test this Ref before using
    // it.
    Engine::Ref<BoosterButton> self(this);
    BoosterController* controller = Controller();
    if (!controller) {
        // Without the service no offer can open; running the decline path keeps whoever waits for
        // an answer from hanging.
        DoContinue();
        return;
    }
    controller->ShowPopupConfirmBuyBooster(
        this, icon ? icon->sprite : std::string(),
        [self] {
            if (self) self->DoTask();
        },
        [self] {
            if (self) self->DoContinue();
        });
}

ENGINE_COMPONENT(BoosterButton)
