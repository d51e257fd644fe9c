/*
 * Spawns reward icons, scatters them around a start point, then sends them to their targets and
 * destroys them on landing. Fly does this in two passes over one list: the first creates the icons
 * and starts the burst, the second starts the flights after a wait. Both passes use Move, whose
 * 0.5 s is shorter than the 0.6 s waits, so a burst is over before its icon leaves and the last
 * icon has landed when the task ends. The count functions turn an amount into a number of icons.
 */
#include "map/RewardFlight.h"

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

Engine::Task<> Fly(const Engine::Prefab& collectItem, Engine::Ref<Engine::GameObject> content, Engine::Vector3 from,
                   std::vector<Icon> icons, bool staggered) {
    struct Flying {
        Engine::Ref<Engine::GameObject> icon;
        Engine::Ref<Engine::GameObject> target;
    };
    std::vector<Flying> flying;
    flying.reserve(icons.size());
    for (auto& i : icons) {
        // Drawn before the checks below, so an icon that can't be made still takes its two numbers
        // from the generator.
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
        // The icon may have been destroyed during the waits; its gap has already passed, so later
        // icons keep their times.
        if (!f.icon) continue;
        // Without a target the icon flies to its own position, so the sequence still completes and
        // destroys it.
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
            // With 10 icons asked for and 7 made, the loop above waited 7 gaps and this one waits
            // the other 3.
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
    // Whole division: 9 gives 1, 10 gives 2 and 54 gives 10, so the fixed 10 from 55 on follows
    // without a jump.
    return gems < 55 ? static_cast<int>(gems / 5) : 10;
}

}  // namespace RewardFlight
