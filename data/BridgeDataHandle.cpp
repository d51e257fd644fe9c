#include "data/BridgeDataHandle.h"

#include "foundation/core/ServiceLocator.h"
#include "engine/core/ComponentRegistrar.h"
#include "data/gamedata/DataAssetJson.h"

void BridgeDataHandle::Awake() { ServiceLocator::Instance().Register<BridgeDataHandle>(this); }

void BridgeDataHandle::OnDestroy() { ServiceLocator::Instance().Remove<BridgeDataHandle>(this); }

ENGINE_COMPONENT(BridgeDataHandle)
