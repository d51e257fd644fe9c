#include "map/RewardFlight.h"

#include "data/gamedata/EBooster.h"
#include "data/gamedata/StringIntSerialize.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/ui/Image.h"
#include "foundation/tween/SequenceExtension.h"
#include "map/CollectItemUI.h"

namespace RewardFlight {

namespace {
Engine::SequenceRef Move(Engine::Transform* t, Engine::Vector3 to, Engine::Ease ease) {
    return Panterra::Utility::SequenceExtension::CreateSequence(t, to, BurstSeconds, 2, 0.5f, 1, ease,
                                                                Panterra::GameData::ESequenceType::Move);
}
}  // namespace

BoosterIcons BoostersToFly(const std::string& who, const std::vector<Panterra::GameData::StringIntSerialize>& list,
                           const std::vector<std::string>& sprites, Engine::Ref<Engine::GameObject> target,
                           Engine::Ref<Engine::GameObject> infinityLife) {
    using Panterra::GameData::EBooster;
    BoosterIcons out;
    for (const auto& pair : list) {
        const auto booster = Engine::EnumParseNameOrNumber<EBooster>(pair.key);
        if (!booster || !Engine::EnumIsDefined(*booster)) {
            Engine::LogError(who + ": '" + pair.key + "' names no booster; the flight ends there");
            out.ok = false;
            break;
        }
        const auto i = static_cast<std::size_t>(static_cast<int>(*booster) - 1);
        const std::string sprite = i < sprites.size() ? sprites[i] : std::string();
        const auto to = *booster == EBooster::InfinityLive ? infinityLife : target;
        for (int n = 0; n < pair.value; ++n) out.icons.push_back({sprite, to});
        out.credits.emplace_back(Engine::EnumName(*booster), pair.value);
    }
    return out;
}

void CreditBoosters(const std::vector<std::pair<std::string, int>>& credits) {
    if (!Panterra::UserData::MainPlayerData::currentPlayer) return;
    for (const auto& [booster, value] : credits)
        Panterra::UserData::UserDatabaseController::SetUserAssetBooster(booster, value);
}

Engine::Task<> Fly(const Engine::Prefab& collectItem, Engine::Ref<Engine::GameObject> content, Engine::Vector3 from,
                   std::vector<Icon> icons, bool staggered) {
    struct Flying {
        Engine::Ref<Engine::GameObject> icon;
        Engine::Ref<Engine::GameObject> target;
    };
    std::vector<Flying> flying;
    flying.reserve(icons.size());
    for (auto& i : icons) {
        const float dx = Engine::Random::Range(-0.5f, 0.5f);
        const float dy = Engine::Random::Range(-0.5f, 0.5f);
        if (collectItem.empty() || !content) continue;
        Engine::GameObject* icon = Engine::Instantiate(collectItem, &content->transform());
        if (!icon) continue;
        if (auto* item = icon->GetComponent<CollectItemUI>()) item->Init(i.sprite);
        else if (auto* image = icon->GetComponent<Engine::Image>()) {
            image->sprite = i.sprite;
            image->SetNativeSize();
        }
        icon->transform().SetPosition(from);
        Move(&icon->transform(), {from.x + dx, from.y + dy, from.z}, Engine::Ease::Linear);
        flying.push_back({icon, i.target});
    }
    auto hang = Engine::Delay(HangSeconds);
    co_await hang;
    for (auto& f : flying) {
        if (staggered) {
            auto gap = Engine::Delay(StaggerSeconds);
            co_await gap;
        }
        if (!f.icon) continue;
        const Engine::Vector3 to = f.target ? f.target->transform().position() : f.icon->transform().position();
        auto seq = Move(&f.icon->transform(), to, Engine::Ease::InCubic);
        Engine::Ref<Engine::GameObject> icon = f.icon;
        seq->OnComplete([icon] {
            if (icon) Engine::Destroy(icon.Get());
        });
    }
    // With no icon made the staggered waits still pass, so a credit keeps its moment.
    if (staggered)
        for (std::size_t i = flying.size(); i < icons.size(); ++i) {
            auto gap = Engine::Delay(StaggerSeconds);
            co_await gap;
        }
    auto settle = Engine::Delay(HangSeconds);
    co_await settle;
}

int MapCoinIcons(std::int64_t coins) { return coins <= 600 ? 6 : coins <= 1000 ? 10 : 13; }
int GameWideCoinIcons(std::int64_t coins) { return coins <= 300 ? 3 : coins <= 500 ? 5 : 10; }
int GameWideDiamondIcons(std::int64_t gems) {
    if (gems <= 0) return 0;
    if (gems < 5) return 1;
    return gems < 55 ? static_cast<int>(gems / 5) : 10;
}

}  // namespace RewardFlight
