#include "data/BridgeDataHandle.h"

#include "data/userdata/UserDatabaseController.h"
#include "foundation/core/ServiceLocator.h"

void BridgeDataHandle::Awake() { ServiceLocator::Instance().Register<BridgeDataHandle>(this); }

void BridgeDataHandle::OnDestroy() { ServiceLocator::Instance().Remove<BridgeDataHandle>(this); }

std::string BridgeDataHandle::CountryCoinSprite() const {
    const std::string current = UserDatabaseController::UserAssetCurrentCountry();
    for (const auto& c : countrySpriteData)
        if (Engine::EnumName(c.country) == current) return c.sprite;
    return {};
}

std::string BridgeDataHandle::MissionSprite(int mission) const {
    return mission >= 0 && static_cast<std::size_t>(mission) < spriteMission.size()
               ? spriteMission[static_cast<std::size_t>(mission)]
               : std::string();
}

ENGINE_COMPONENT(BridgeDataHandle)
