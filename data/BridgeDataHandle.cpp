/*
 * Publishes the component in the service registry on Awake and withdraws it on OnDestroy, unless
 * another instance has taken the entry by then.
 */
#include "data/BridgeDataHandle.h"

#include "data/gamedata/DataAssetJson.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"

void BridgeDataHandle::Awake() { ServiceLocator::Instance().Register<BridgeDataHandle>(this); }

void BridgeDataHandle::OnDestroy() {
    auto& registry = ServiceLocator::Instance();
    if (registry.Contains<BridgeDataHandle>() && registry.Resolve<BridgeDataHandle>() == this)
        registry.Remove<BridgeDataHandle>();
}

ENGINE_COMPONENT(BridgeDataHandle)
