/*
 * Keeps the scheduler registered with ServiceLocator from Awake to OnDestroy, so that FindService
 * callers such as PopupShop can reach it. Its entry points run the given continuation before they
 * return, and skip an empty one.
 */
#include "shop/OfferScheduler.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"

void SpecialOfferController::Awake() { ServiceLocator::Instance().Register<SpecialOfferController>(this); }

void SpecialOfferController::OnDestroy() { ServiceLocator::Instance().Remove<SpecialOfferController>(this); }

void SpecialOfferController::Initialized(std::function<void()> continuation) {
    if (continuation) continuation();
}

void SpecialOfferController::ShowOffer(std::function<void()> continuation) {
    if (continuation) continuation();
}

void SpecialOfferController::DisplayOfferPopup(std::function<void()> callback) {
    if (callback) callback();
}

ENGINE_COMPONENT(SpecialOfferController)
