/*
 * Pays rewards in two steps: icons fly to a counter, then the amount is credited to the player.
 * Coins, diamonds and tickets share FlyCurrency, while CollectBooster gathers its own icons and
 * credits. Init starts CreatCoinsGems, which waits for the road, reads the carried values,
 * schedules their flights and then chooses the map's next step without waiting for them to land.
 */
#include "map/MenuCreatCoinGemHandle.h"

#include <exception>

#include "data/gamedata/DataAssetJson.h"
#include "data/gamedata/EBooster.h"
#include "data/remote/FirebaseEvents.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/core/ServiceLocator.h"
#include "level/BoosterController.h"
#include "map/CountryMenu.h"
#include "map/LevelButtonContainer.h"
#include "map/MapLevelHandle.h"
#include "map/RealMenuController.h"
#include "map/RewardFlight.h"
#include "retention/CupcakeShopButton.h"

using Panterra::GameData::EBooster;
using Panterra::GameData::StringIntSerialize;
using Panterra::UserData::UserDatabaseController;

namespace {
// FlyCurrency takes these as int, because the header does not know this enum.
enum Kind { kCoin, kDiamond, kTicket };

void ClearCarried(MenuCreatCoinGemHandle::Carried carried) {
    using C = MenuCreatCoinGemHandle::Carried;
    switch (carried) {
        case C::Coins: UserDatabaseController::SetUserTempSecondaryCurrency(0); break;
        case C::Diamonds: UserDatabaseController::SetUserTempPrimaryCurrency(0); break;
        case C::Tickets: UserDatabaseController::SetTempTicket(0); break;
        case C::BonusCoins: UserDatabaseController::SetUserTempBonusLevelSecondaryCurrency(0); break;
        case C::None: break;
    }
}

// Gives a position by value, taken before the flight's task is created, so the flight does not
// need the start object afterwards. Without a start it uses content, and without that the zero
// vector.
Engine::Vector3 Origin(Engine::Transform* start, const Engine::Ref<Engine::GameObject>& content) {
    if (start) return start->position();
    return content ? content->transform().position() : Engine::Vector3{};
}
}  // namespace

void MenuCreatCoinGemHandle::FlyCurrency(int kind, Engine::Transform* start, std::int64_t addAmount, int num,
                                         Carried carried) {
    const std::string& sprite = kind == kCoin ? coin : kind == kDiamond ? gem : ticket;
    Engine::Ref<Engine::GameObject> target = kind == kCoin ? coinUI : gemUI;
    // A negative num is raised to 0 first, since the cast to an unsigned size would turn it into a
    // huge count. The credit does not depend on the number of icons.
    std::vector<RewardFlight::Icon> icons(static_cast<std::size_t>(std::max(num, 0)), {sprite, target});
    // Captures nothing and takes its inputs as parameters: a coroutine keeps its parameters in its
    // own frame, while captures would end with this lambda when FlyCurrency returns.
    auto flight = [](MenuCreatCoinGemHandle* self, int kind, Engine::Vector3 from, std::int64_t amount,
                     std::vector<RewardFlight::Icon> icons, Carried carried) -> Engine::Task<> {
        auto fly = RewardFlight::Fly(self->collectItem, self->content, from, std::move(icons), kind != kTicket);
        co_await fly;
        // The player may have gone during the flight. Leaving here skips the clear and the credit
        // together.
        if (!Panterra::UserData::MainPlayerData::currentPlayer) co_return;
        // The clear rides in the credit's save: a crash leaves either both or neither.
        ClearCarried(carried);
        if (kind == kCoin) UserDatabaseController::UpdateUserAssetSecondaryCurrency(amount);
        else if (kind == kDiamond) UserDatabaseController::UpdateUserAssetPrimaryCurrency(amount);
        else UserDatabaseController::UpdateUserAssetCurrentTicket(amount);
    };
    Engine::Run(flight(this, kind, Origin(start, content), addAmount, std::move(icons), carried), this);
}

void MenuCreatCoinGemHandle::CollectCoin(Engine::Transform* start, int addAmount, int num) {
    FlyCurrency(kCoin, start, addAmount, num, Carried::None);
}
void MenuCreatCoinGemHandle::CollectDiamond(Engine::Transform* start, int addAmount, int num) {
    FlyCurrency(kDiamond, start, addAmount, num, Carried::None);
}
void MenuCreatCoinGemHandle::CollectTicket(Engine::Transform* start, int addAmount, int num) {
    FlyCurrency(kTicket, start, addAmount, num, Carried::None);
}

// Icons and credits are gathered before anything flies. With pairs of 2, a bad key and 1, the
// first 2 icons still fly, the third pair is never reached, and nothing is credited because `add`
// is dropped for the whole list.
void MenuCreatCoinGemHandle::CollectBooster(Engine::Transform* start, std::vector<StringIntSerialize> list, bool add) {
    std::vector<RewardFlight::Icon> icons;
    std::vector<std::pair<EBooster, int>> credits;
    for (const auto& pair : list) {
        const auto booster = Engine::EnumParseNameOrNumber<EBooster>(pair.key);
        if (!booster || !Engine::EnumIsDefined(*booster)) {
            Engine::LogError("MenuCreatCoinGemHandle: '" + pair.key + "' names no booster; the flight ends there");
            add = false;
            break;
        }
        // Booster value 1 takes picture 0. A value of 0 wraps to a huge index, so like a value
        // beyond the list it gets an empty picture name.
        const auto i = static_cast<std::size_t>(static_cast<int>(*booster) - 1);
        const std::string sprite = i < boosterSprite.data.size() ? boosterSprite.data[i] : std::string();
        const auto target = *booster == EBooster::InfinityLive ? infinityLife : boosterUI;
        // A pair with a value of 0 or less adds no icon but is still kept as a credit.
        for (int n = 0; n < pair.value; ++n) icons.push_back({sprite, target});
        credits.emplace_back(*booster, pair.value);
    }
    auto flight = [](MenuCreatCoinGemHandle* self, Engine::Vector3 from, std::vector<RewardFlight::Icon> icons,
                     std::vector<std::pair<EBooster, int>> credits, bool add) -> Engine::Task<> {
        auto fly = RewardFlight::Fly(self->collectItem, self->content, from, std::move(icons), false);
        co_await fly;
        if (!add || !Panterra::UserData::MainPlayerData::currentPlayer) co_return;
        for (const auto& [booster, value] : credits)
            UserDatabaseController::SetUserAssetBooster(Engine::EnumName(booster), value);
    };
    Engine::Run(flight(this, Origin(start, content), std::move(icons), std::move(credits), add), this);
}

void MenuCreatCoinGemHandle::CreatCoinBonusLevel(Engine::Transform* transform, int amountCoin) {
    FlyCurrency(kCoin, transform, amountCoin, RewardFlight::MapCoinIcons(amountCoin), Carried::BonusCoins);
    if (auto* menu = FindService<RealMenuController>()) menu->CallbackPassToLevel(true);
}

void MenuCreatCoinGemHandle::CreateRewardMove(int gemAmount, int coinAmount, Engine::Transform* transform) {
    CollectCoin(transform, coinAmount, RewardFlight::MapCoinIcons(coinAmount));
    // Whole-number division: 12 diamonds fly as 2 icons, and 4 fly as none, yet the full amount is
    // credited in both cases.
    CollectDiamond(transform, gemAmount, gemAmount / 5);
}

// Covers the same four values that ClearCarried clears one at a time; a new carried value has to
// be added in both places.
void MenuCreatCoinGemHandle::ClearTempData() {
    if (!UserDatabaseController::UserTempData()) return;
    UserDatabaseController::SetUserTempSecondaryCurrency(0);
    UserDatabaseController::SetUserTempPrimaryCurrency(0);
    UserDatabaseController::SetTempTicket(0);
    UserDatabaseController::SetUserTempBonusLevelSecondaryCurrency(0);
}

void MenuCreatCoinGemHandle::Init() { Engine::Run(CreatCoinsGems(), this); }

Engine::Task<> MenuCreatCoinGemHandle::CreatCoinsGems() {
    // The road may come up after this object, so the test looks the menu up anew each time. The
    // lookup after the wait relies on this test having passed and does not check for null.
    auto roadUp = Engine::WaitUntil([] {
        auto* menu = FindService<RealMenuController>();
        return menu && menu->CountryMenu.IsLive();
    });
    co_await roadUp;
    auto* menu = FindService<RealMenuController>();
    LevelButtonContainer* container = menu->CountryMenu->levelButtonContainer.Get();
    if (!Panterra::UserData::MainPlayerData::currentPlayer || !UserDatabaseController::UserTempData() || !container)
        co_return;
    const int current = UserDatabaseController::UserAssetCurrentMapLevel();
    MapLevelHandle* button = nullptr;
    for (const auto& b : container->mapLevelButton)
        if (b.IsLive() && b->level == current) {
            button = b.Get();
            break;
        }
    if (!button) co_return;
    // Read once and passed on by value. The test for an empty carry further down uses these same
    // numbers, as the stored ones fall to 0 when the flights land.
    const std::int64_t coins = UserDatabaseController::UserTempSecondaryCurrency();
    const std::int64_t diamonds = UserDatabaseController::UserTempPrimaryCurrency();
    const int tickets = UserDatabaseController::GetTempTicket();

    auto delayed = [](MenuCreatCoinGemHandle* self, Engine::Ref<MapLevelHandle> button, std::int64_t coins,
                      std::int64_t diamonds, int tickets) -> Engine::Task<> {
        auto wait = Engine::Delay(AfterLevelDelay);
        co_await wait;
        // The button may be gone after the delay; then nothing flies and the stored values stay as
        // they are.
        if (!button) co_return;
        Engine::Transform* from = &button->transform();
        if (coins > 0) self->FlyCurrency(kCoin, from, coins, RewardFlight::MapCoinIcons(coins), Carried::Coins);
        if (diamonds > 0) {
            self->FlyCurrency(kDiamond, from, diamonds, static_cast<int>(diamonds), Carried::Diamonds);
            Panterra::GameData::FirebaseEvents::EarnDiamond(static_cast<int>(diamonds), "win");
        }
        // The credit of 0 is still made, because its save is what stores the cleared ticket carry.
        if (tickets > 0) self->FlyCurrency(kTicket, from, 0, tickets, Carried::Tickets);
    };
    // Not awaited: the choice below is made while the flights are still waiting out their delay.
    Engine::Run(delayed(this, Engine::Ref<MapLevelHandle>(button), coins, diamonds, tickets), this);

    if (coins + diamonds + tickets == 0) co_return;
    auto* boosters = FindService<BoosterController>();
    // The count must match exactly: with an unlock at 10 tickets, 10 moves the view to the shop
    // and 11 does not. The total can be read before the ticket flight lands, because that flight
    // adds 0. The preference is only read here, not set.
    if (boosters && menu->CountryMenu->cupcakeShopButton.IsLive() &&
        boosters->IsBoosterUnlockedByTicket(EBooster::Cupcake) &&
        UserDatabaseController::UserAssetCurrentTicket() == boosters->TicketToUnlockBooster(EBooster::Cupcake) &&
        Engine::PlayerPrefs::GetInt("unlock_cupcake") == 0) {
        menu->MoveCameraFocusOnObject(menu->TruckScrollObj.Get(), &menu->CountryMenu->cupcakeShopButton->gameObject(),
                                      nullptr);
        co_return;
    }
    menu->CallbackPassToLevel(false);
}

ENGINE_COMPONENT(MenuCreatCoinGemHandle)
