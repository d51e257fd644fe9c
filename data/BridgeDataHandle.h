#pragma once
// The scene service of pictures shared by the road map and the level: mission pictures by EMission value,
// booster pictures by EBooster value - 1, the booster table's JSON text and the coin picture of each
// country. Found in the long-lived table while it lives; it leaves the table when destroyed.
#include <string>
#include <vector>

#include "data/gamedata/ECountry.h"
#include "engine/core/GameObject.h"

struct CountrySptireModel {
    Panterra::GameData::ECountry country = Panterra::GameData::ECountry::NewYork;
    std::string sprite;
    ENGINE_FIELDS(CountrySptireModel, country, sprite)
};

class BridgeDataHandle : public Engine::Component {
public:
    std::vector<std::string> spriteMission;
    std::vector<std::string> spriteBooster;
    std::string boosterData;
    std::vector<CountrySptireModel> countrySpriteData;
    ENGINE_FIELDS(BridgeDataHandle, spriteMission, spriteBooster, boosterData, countrySpriteData)

    void Awake() override;
    void OnDestroy() override;

    // The coin picture of the current country; "" when it has none.
    std::string CountryCoinSprite() const;
    // The picture of a mission by its value; "" outside the list.
    std::string MissionSprite(int mission) const;
};
