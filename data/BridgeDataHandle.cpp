#include "data/BridgeDataHandle.h"

#include "data/gamedata/DataAssetJson.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"

void BridgeDataHandle::Awake() { ServiceLocator::Instance().Register<BridgeDataHandle>(this); }

void BridgeDataHandle::OnDestroy() { ServiceLocator::Instance().Remove<BridgeDataHandle>(this); }

std::string BridgeDataHandle::CountryCoinSprite() const {
    const std::string current = UserDatabaseController::UserAssetCurrentCountry();
    for (const auto& c : countrySpriteData.data)
        if (Engine::EnumName(c.country) == current) return c.sprite;
    return {};
}

std::string BridgeDataHandle::MissionSprite(int mission) const {
    const auto& pictures = spriteMission.data;
    return mission >= 0 && static_cast<std::size_t>(mission) < pictures.size()
               ? pictures[static_cast<std::size_t>(mission)]
               : std::string();
}

ENGINE_COMPONENT(BridgeDataHandle)
