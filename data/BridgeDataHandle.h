#pragma once
// The scene's pictures and booster table that the level and the map show, set in the editor and found in
// the long-lived table once it wakes.
#include "data/gamedata/ArraySpriteData.h"
#include "data/gamedata/CountrySpriteData.h"
#include "data/gamedata/StringData.h"
#include "engine/core/GameObject.h"

class BridgeDataHandle : public Engine::Component {
public:
    VeloraModule::DataStorage::ArraySpriteData spriteMission;        // by EMission value
    VeloraModule::DataStorage::ArraySpriteData spriteBooster;        // by EBooster value - 1
    VeloraModule::DataStorage::StringData boosterData;               // JSON array of BoosterBase
    VeloraModule::DataStorage::CountrySpriteData countrySpriteData;  // each country's coin
    ENGINE_FIELDS(BridgeDataHandle, spriteMission, spriteBooster, boosterData, countrySpriteData)

    void Awake() override;
    void OnDestroy() override;
};
