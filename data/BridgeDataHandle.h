#pragma once
// The pictures and the booster table that the level, the map and the booster logic show, set in the
// editor and found in the registry. It has no behaviour of its own.
#include <string>

#include "data/gamedata/ArraySpriteData.h"
#include "data/gamedata/CountrySpriteData.h"
#include "data/gamedata/StringData.h"
#include "engine/core/GameObject.h"

class BridgeDataHandle : public Engine::Component {
public:
    VeloraModule::DataStorage::ArraySpriteData spriteMission;        // by EMission value
    VeloraModule::DataStorage::ArraySpriteData spriteBooster;        // by EBooster value - 1
    VeloraModule::DataStorage::StringData boosterData;               // JSON array of BoosterBase
    VeloraModule::DataStorage::CountrySpriteData countrySpriteData;  // a coin picture per country

    ENGINE_FIELDS(BridgeDataHandle, spriteMission, spriteBooster, boosterData, countrySpriteData)

    void Awake() override;
    void OnDestroy() override;

    // The coin picture of the current country; "" when it has none.
    std::string CountryCoinSprite() const;
    // The picture of a mission by its value; "" outside the list.
    std::string MissionSprite(int mission) const;
};
