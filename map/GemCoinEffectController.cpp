/*
 * Pays out rewards with flying icons: the Collect methods build an icon list and RewardFlight
 * moves it to the counters. Coins and boosters are credited by a coroutine once the flight has
 * ended, diamonds before it starts, and without a current player nothing is credited. Start
 * registers the controller and subscribes to scene loads so that the canvas can get a new camera;
 * OnDestroy undoes both.
 */
#include "map/GemCoinEffectController.h"

#include <memory>

#include "data/gamedata/DataAssetJson.h"
#include "data/gamedata/EBooster.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "foundation/core/ServiceLocator.h"
#include "map/RewardFlight.h"

using Panterra::GameData::EBooster;
using Panterra::GameData::StringIntSerialize;
using Panterra::UserData::UserDatabaseController;

void GemCoinEffectController::Start() {
    ServiceLocator::Instance().Register<GemCoinEffectController>(this);
    // The handler holds a Ref and tests it, so that a scene event does not reach a destroyed
    // controller.
    Engine::Ref<GemCoinEffectController> self(this);
    sceneLoadedId_ =
        Engine::SceneManager::sceneLoaded.Subscribe([self](Engine::Scene& scene, Engine::LoadSceneMode mode) {
            if (self) self->OnSceneLoaded(scene, mode);
        });
    // The subscription covers later loads only, so the current scene's camera is bound here.
    BindCamera();
}

void GemCoinEffectController::OnDestroy() {
    // The id stays 0 when Start never ran, and then there is nothing to unsubscribe.
    if (sceneLoadedId_) Engine::SceneManager::sceneLoaded.Unsubscribe(sceneLoadedId_);
    ServiceLocator::Instance().Remove<GemCoinEffectController>(this);
}

void GemCoinEffectController::OnSceneLoaded(Engine::Scene&, Engine::LoadSceneMode) { BindCamera(); }

void GemCoinEffectController::BindCamera() {
    if (Engine::Canvas* c = canvas.Get(); c && !c->worldCamera) c->worldCamera = Engine::Camera::main();
}

// Callers take the position at launch, so the flight does not need start to live on.
Engine::Vector3 GemCoinEffectController::Origin(Engine::Transform* start) const {
    if (start) return start->position();
    return content ? content->transform().position() : Engine::Vector3{};
}

void GemCoinEffectController::CollectBooster(Engine::Transform* start, std::vector<StringIntSerialize> boosterList,
                                             bool add) {
    std::vector<RewardFlight::Icon> icons;
    std::vector<std::pair<EBooster, int>> credits;
    for (const auto& pair : boosterList) {
        const auto booster = Engine::EnumParseNameOrNumber<EBooster>(pair.key);
        // A key may parse as a number that no enumerator has, hence the second test.
        if (!booster || !Engine::EnumIsDefined(*booster)) {
            Engine::LogError("GemCoinEffectController: '" + pair.key + "' names no booster; the flight ends there");
            // Icons gathered before the bad key still fly, but clearing add drops the credit of
            // the earlier pairs too.
            add = false;
            break;
        }
        // Value 3 reads picture 2. Value 0 would give -1, which becomes a huge index in the cast,
        // fails the bounds test and leaves the sprite name empty.
        const auto i = static_cast<std::size_t>(static_cast<int>(*booster) - 1);
        const std::string sprite = i < spriteBoosterData.data.size() ? spriteBoosterData.data[i] : std::string();
        const auto target = *booster == EBooster::InfinityLive ? infinityLife : gemUI;
        for (int n = 0; n < pair.value; ++n) icons.push_back({sprite, target});
        credits.emplace_back(*booster, pair.value);
    }
    // The lambda captures nothing and takes its data as parameters: those are kept in the
    // coroutine's frame, while captures would die with the lambda object before the flight ends.
    auto flight = [](GemCoinEffectController* self, Engine::Vector3 from, std::vector<RewardFlight::Icon> icons,
                     std::vector<std::pair<EBooster, int>> credits, bool add) -> Engine::Task<> {
        auto fly = RewardFlight::Fly(self->collectItem, self->content, from, std::move(icons), false);
        co_await fly;
        if (!add || !Panterra::UserData::MainPlayerData::currentPlayer) co_return;
        for (const auto& [booster, value] : credits)
            UserDatabaseController::SetUserAssetBooster(Engine::EnumName(booster), value);
    };
    Engine::Run(flight(this, Origin(start), std::move(icons), std::move(credits), add), this);
}

void GemCoinEffectController::CollectCoin(Engine::Transform* start, int addAmount, int num) {
    // A negative num would turn into a huge size in the cast, so it is raised to 0. It sets only
    // the number of icons; the credit is addAmount.
    std::vector<RewardFlight::Icon> icons(static_cast<std::size_t>(std::max(num, 0)), {coin, coinUI});
    auto flight = [](GemCoinEffectController* self, Engine::Vector3 from, std::vector<RewardFlight::Icon> icons,
                     int amount) -> Engine::Task<> {
        auto fly = RewardFlight::Fly(self->collectItem, self->content, from, std::move(icons), false);
        co_await fly;
        // The player is tested after the wait, since the state at launch may no longer hold.
        if (Panterra::UserData::MainPlayerData::currentPlayer)
            UserDatabaseController::UpdateUserAssetSecondaryCurrency(amount);
    };
    Engine::Run(flight(this, Origin(start), std::move(icons), addAmount), this);
}

void GemCoinEffectController::CollectDiamond(Engine::Transform* start, int addAmount, int num) {
    if (Panterra::UserData::MainPlayerData::currentPlayer)
        UserDatabaseController::UpdateUserAssetPrimaryCurrency(addAmount);
    std::vector<RewardFlight::Icon> icons(static_cast<std::size_t>(std::max(num, 0)), {gem, gemUI});
    // Nothing is left to do after this flight, so Fly runs directly without a wrapping coroutine.
    Engine::Run(RewardFlight::Fly(collectItem, content, Origin(start), std::move(icons), false), this);
}

void GemCoinEffectController::CreateRewardMove(int gemAmount, int coinAmount, Engine::Transform* transform) {
    if (coinAmount > 0) CollectCoin(transform, coinAmount, RewardFlight::GameWideCoinIcons(coinAmount));
    // The icon count decides whether diamonds are paid, but the full amount is credited: 12
    // diamonds fly as 2 icons and add 12.
    if (const int m = RewardFlight::GameWideDiamondIcons(gemAmount); m > 0) CollectDiamond(transform, gemAmount, m);
}

void GemCoinEffectController::CreatCoinBonusLevel(Engine::Transform* transform, int amountCoin) {
    CollectCoin(transform, amountCoin, RewardFlight::GameWideCoinIcons(amountCoin));
}

void GemCoinEffectController::ClearTempData() {
    // Without temporary data there are no carried values to reset, so the setters are not reached.
    if (!UserDatabaseController::UserTempData()) return;
    UserDatabaseController::SetUserTempSecondaryCurrency(0);
    UserDatabaseController::SetUserTempPrimaryCurrency(0);
    UserDatabaseController::SetTempTicket(0);
    UserDatabaseController::SetUserTempBonusLevelSecondaryCurrency(0);
}

ENGINE_COMPONENT(GemCoinEffectController)
