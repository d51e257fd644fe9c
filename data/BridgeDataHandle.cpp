#include "data/BridgeDataHandle.h"

#include "data/gamedata/DataAssetJson.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"

void BridgeDataHandle::Awake() { ServiceLocator::Instance().Register<BridgeDataHandle>(this); }

void BridgeDataHandle::OnDestroy() { ServiceLocator::Instance().Remove<BridgeDataHandle>(this); }

ENGINE_COMPONENT(BridgeDataHandle)
