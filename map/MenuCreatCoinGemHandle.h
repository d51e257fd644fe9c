#pragma once
// The road map's reward fly-in: flies what the last level earned (and other rewards of the map) from where
// they came from into the counters, and then starts the map's after-win flow. Each operation is recorded
// here and does nothing else yet: the flights come with the reward fly-ins. The width of this object's
// rectangle is the screen width the road's scrolling centres on.
#include <string>
#include <vector>

#include "data/gamedata/ArraySpriteData.h"
#include "data/gamedata/StringIntSerialize.h"
#include "engine/core/GameObject.h"

class MenuCreatCoinGemHandle : public Engine::Component {
public:
    Engine::Prefab collectItem;                                // one flying icon
    Engine::Ref<Engine::GameObject> content;                   // icons are created under it
    std::string coin, gem, ticket;                             // icon pictures
    Engine::Ref<Engine::GameObject> coinUI, gemUI;             // the coin and diamond counters
    Engine::Ref<Engine::GameObject> boosterUI, infinityLife;   // booster and infinite-life targets
    VeloraModule::DataStorage::ArraySpriteData boosterSprite;  // by EBooster value - 1
    ENGINE_FIELDS(MenuCreatCoinGemHandle, collectItem, content, coin, gem, ticket, coinUI, gemUI, boosterUI,
                  infinityLife, boosterSprite)

    // The names of the operations called so far, in order ("Init", "CollectCoin", ...).
    std::vector<std::string> calls;

    virtual void Init();
    virtual void CollectCoin(Engine::Transform* start, int addAmount, int num);
    virtual void CollectDiamond(Engine::Transform* start, int addAmount, int num);
    virtual void CollectTicket(Engine::Transform* start, int addAmount, int num);
    virtual void CollectBooster(Engine::Transform* start, std::vector<Panterra::GameData::StringIntSerialize> list,
                                bool add);
    virtual void CreatCoinBonusLevel(Engine::Transform* transform, int amountCoin);
    virtual void CreateRewardMove(int gemAmount, int coinAmount, Engine::Transform* transform);
    virtual void ClearTempData();
};
