#pragma once
// The road map's reward fly-in: flies what the last level earned (and other rewards of the map) from where
// they came from into the counters, credits each amount when its icons have landed, and then starts the
// map's after-win flow. The width of this object's rectangle is the screen width the road's scrolling
// centres on. Flights die with the map scene: one cut short credits nothing and clears nothing, so what a
// level carried stays stored and the next opening of the map flies it again.
#include <cstdint>
#include <string>
#include <vector>

#include "data/gamedata/ArraySpriteData.h"
#include "data/gamedata/StringIntSerialize.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

class MenuCreatCoinGemHandle : public Engine::Component {
public:
    Engine::Prefab collectItem;                                // one flying icon, with a CollectItemUI
    Engine::Ref<Engine::GameObject> content;                   // icons are created under it
    std::string coin, gem, ticket;                             // icon pictures
    Engine::Ref<Engine::GameObject> coinUI, gemUI;             // the coin and diamond counters
    Engine::Ref<Engine::GameObject> boosterUI, infinityLife;   // booster and infinite-life targets
    VeloraModule::DataStorage::ArraySpriteData boosterSprite;  // by EBooster value - 1
    ENGINE_FIELDS(MenuCreatCoinGemHandle, collectItem, content, coin, gem, ticket, coinUI, gemUI, boosterUI,
                  infinityLife, boosterSprite)

    static constexpr float AfterLevelDelay = 1;  // from Init's reading of the carry to the flights

    // The after-level flight: once the road exists, from the button of the current map level, 1 s later
    // the carried coins (6/10/13 icons), diamonds (one icon each, "win" analytics) and tickets (one icon
    // each, no credit: the level end counted them) fly; each credit clears its own carried value in the
    // same save. Unless nothing was carried: the cupcake shop comes into view when the tickets just reached
    // its unlock (once, "unlock_cupcake" 0), else the after-win flow starts. No "UserTemp" or no button:
    // nothing.
    virtual void Init();
    // Coin flight to coinUI, icons 0.05 s apart; then + addAmount coins (the carry untouched).
    virtual void CollectCoin(Engine::Transform* start, int addAmount, int num);
    // Diamond flight to gemUI, icons 0.05 s apart; then + addAmount diamonds.
    virtual void CollectDiamond(Engine::Transform* start, int addAmount, int num);
    // Ticket flight to gemUI, all at once; then + addAmount tickets.
    virtual void CollectTicket(Engine::Transform* start, int addAmount, int num);
    // `value` icons per pair to boosterUI ("InfinityLive" to infinityLife), all at once; then with `add`
    // each pair credited in order under its booster's name. A key naming no booster (by name or number)
    // ends the flight at that pair, logged, crediting nothing.
    virtual void CollectBooster(Engine::Transform* start, std::vector<Panterra::GameData::StringIntSerialize> list,
                                bool add);
    // The bonus level's coins (the map's icon count, even for none; the carried bonus coins cleared with
    // the credit), and at once the after-win flow in its bonus form.
    virtual void CreatCoinBonusLevel(Engine::Transform* transform, int amountCoin);
    // The map's sign-in reward: coins (the map's icon count) and diamonds (gemAmount / 5 icons), both
    // credited as they land; no after-win flow.
    virtual void CreateRewardMove(int gemAmount, int coinAmount, Engine::Transform* transform);
    // The four carried values to 0, unsaved (the next save carries it).
    virtual void ClearTempData();

    // Which carried value a flight pays: cleared just before its credit, in the credit's save.
    enum class Carried { None, Coins, Diamonds, Tickets, BonusCoins };

protected:
    void FlyCurrency(int kind, Engine::Transform* start, std::int64_t addAmount, int num, Carried carried);
    Engine::Task<> CreatCoinsGems();
};
