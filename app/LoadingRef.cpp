/*
 * Publishes itself through the service locator from Awake to OnDestroy, with the flag lowered
 * before it registers.
 */
#include "app/LoadingRef.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"

void LoadingRef::Awake() {
    IsShowOffer = false;
    ServiceLocator::Instance().Register<LoadingRef>(this);
    Engine::DontDestroyOnLoad(&gameObject());
}

void LoadingRef::OnDestroy() { ServiceLocator::Instance().Remove<LoadingRef>(this); }

ENGINE_COMPONENT(LoadingRef)
