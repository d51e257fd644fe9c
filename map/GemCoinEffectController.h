#pragma once
// The game-wide reward fly-in: icons burst out of where a reward came from, hang for a moment and fly into
// their counter, on its own overlay canvas that follows each new scene's camera. Found in the long-lived
// table once it has started; kept across scene changes with the object that carries it.
#include <string>
#include <vector>

#include "data/gamedata/ArraySpriteData.h"
#include "data/gamedata/StringIntSerialize.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/task/Task.h"

namespace Engine {
class Canvas;
}

class GemCoinEffectController : public Engine::Component {
public:
    Engine::Prefab collectItem;                                    // one flying icon, with an Image
    Engine::Ref<Engine::GameObject> content;                       // icons are created under it
    std::string coin, gem;                                         // the coin and diamond pictures
    Engine::Ref<Engine::GameObject> coinUI, gemUI, infinityLife;   // flight targets
    VeloraModule::DataStorage::ArraySpriteData spriteBoosterData;  // booster pictures by EBooster value - 1
    Engine::Ref<Engine::Canvas> canvas;
    ENGINE_FIELDS(GemCoinEffectController, collectItem, content, coin, gem, coinUI, gemUI, infinityLife,
                  spriteBoosterData, canvas)

    static constexpr float BurstSeconds = 0.5f;  // out to the burst point, and on to the target
    static constexpr float HangSeconds = 0.6f;   // before leaving, and after the last one left

    // These flights pay rewards other than a level's carry, so none clears a carried value.
    // Coin flight to coinUI, all icons at once; then + addAmount coins.
    void CollectCoin(Engine::Transform* start, int addAmount, int num);
    // + addAmount diamonds at once (the counter moves before the icons appear), then the diamond flight.
    void CollectDiamond(Engine::Transform* start, int addAmount, int num);
    // Coins with 3/5/10 icons; diamonds with gemAmount / 5 icons (10 from 55 on; one for 1 to 4, which
    // are credited too).
    void CreateRewardMove(int gemAmount, int coinAmount, Engine::Transform* transform);
    // A coin flight with the game-wide icon count.
    void CreatCoinBonusLevel(Engine::Transform* transform, int amountCoin);
    // The four carried values to 0, unsaved.
    void ClearTempData();

    void Start() override;
    void OnDestroy() override;

    // Returns at once. For each pair in order, `value` icons with the booster's picture burst from `start`
    // (nullptr: the content's origin) and, 0.6 s later, all fly together to the diamond counter
    // (infinite-life icons to their own); 0.6 s after that, with `add`, every pair is credited to the stock
    // in list order under its booster's name (a key may be the name or its number, "3" for Cupcake). A key
    // that names no booster is logged and ends the flight there, crediting nothing.
    void CollectBooster(Engine::Transform* start, std::vector<Panterra::GameData::StringIntSerialize> boosterList,
                        bool add);
    // Gives the canvas the scene's camera when it has none (the previous scene's camera is gone).
    void OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);

private:
    Engine::Vector3 Origin(Engine::Transform* start) const;
    void BindCamera();
    std::uint64_t sceneLoadedId_ = 0;
};
