/*
 * Decides whether a kitchen item is newly unlocked and, if so, hides it and brings it back with an
 * effect. IsFirstUnlock compares the saved progress, the running level and the restaurant's game
 * data, and answers false when the level handle or the restaurant data can't be found.
 * PlayFirstUnlockEffect acts on that answer in two steps: it shrinks the object at once, then a
 * one-second timer makes the effect and starts the growth. The timer callback runs later, so it
 * checks its references again before touching anything.
 */
#include "kitchen/FirstUnlockEffect.h"

#include <algorithm>
#include <array>
#include <exception>

#include <fmt/format.h>

#include "data/MenuController.h"
#include "data/gamedata/ERestaurant.h"
#include "engine/base/Log.h"
#include "engine/rx/Sources.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/tween/SequenceExtension.h"
#include "kitchen/KitchenPlayerData.h"
#include "kitchen/LevelServices.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"

namespace Brasswick::Panterra::Core {

namespace GD = ::Panterra::GameData;

namespace {
// Items named here never pop in, whatever their unlock level. The two lists are separate, so a
// name counts only for its own kind.
constexpr std::array<std::string_view, 4> kQuietMachines{"RecycleBin", "DonutBox", "DonutFryer", "MilkShaker"};
constexpr std::array<std::string_view, 3> kQuietFoods{"Donut", "ChocolateIcing", "MilkShake"};

bool Quiet(const std::string& name, UnlockItemKind kind) {
    auto has = [&](const auto& list) { return std::find(list.begin(), list.end(), name) != list.end(); };
    return kind == UnlockItemKind::Machine ? has(kQuietMachines) : has(kQuietFoods);
}
}  // namespace

bool IsFirstUnlock(const std::string& itemName, UnlockItemKind kind) {
    if (Quiet(itemName, kind)) return false;
    auto* level = FindCache<::Panterra::Controller::GameplayController>();
    auto* handle = LevelDataHandle(level);
    if (!handle) return false;
    const std::string restaurant = PlayerData::CurrentRestaurant();
    auto restaurantValue = Engine::EnumParse<GD::ERestaurant>(restaurant);
    // Saved records carry the restaurant as a number, so the name must parse to an enum value
    // before they can be searched. A name that doesn't parse skips this check and goes on to the
    // game data.
    if (restaurantValue) {
        for (const auto& saved : PlayerData::CountryRestaurants()) {
            if (saved.id != static_cast<int>(*restaurantValue)) continue;
            // A saved entry for this level means it has been played, so the item is no longer new.
            for (const auto& played : saved.levels)
                if (played.id == handle->LevelData.level) return false;
            break;
        }
    }
    auto* menu = FindService<::Panterra::Controller::MenuController>();
    const GD::RestaurantData* data = menu ? menu->FindRestaurant(restaurant) : nullptr;
    if (!data) return false;
    // Stays empty when the restaurant's data doesn't list the item, which makes the final test
    // false. The first entry of a matching type decides.
    std::optional<int> levelUnlock;
    if (kind == UnlockItemKind::Machine) {
        for (const auto& m : data->machineData)
            if (m.type == itemName) {
                levelUnlock = m.levelUnlock;
                break;
            }
    } else {
        for (const auto& f : data->foodData)
            if (f.type == itemName) {
                levelUnlock = f.levelUnlock;
                break;
            }
    }
    // Equality matters: with a highest map level of 7, an item unlocked at 5 was available before
    // and doesn't pop in.
    return levelUnlock && *levelUnlock == PlayerData::MaxMapLevel();
}

void PlayFirstUnlockEffect(Engine::Component& self, const std::string& itemName, UnlockItemKind kind,
                           Engine::Ref<Engine::GameObject>& effect) {
    if (!IsFirstUnlock(itemName, kind)) return;
    Engine::GameObject& object = self.gameObject();
    // Done at once, so the object isn't seen at full size during the second before the timer
    // fires.
    object.transform().localScale = {0, 0, 0};
    Engine::Ref<Engine::Component> owner = &self;
    Engine::Ref<Engine::GameObject> objectRef = &object;
    // A plain pointer to the caller's reference. The callback can check the component and the
    // object but not this, so the reference must live as long as `self`, for example as its
    // member.
    Engine::Ref<Engine::GameObject>* effectSlot = &effect;
    Engine::Rx::Timer(1.0f)
        .Subscribe([owner, objectRef, effectSlot](std::int64_t) {
            if (!owner || !objectRef) return;
            Engine::GameObject& g = *objectRef;
            Engine::Prefab item = LevelEffectActiveItem(FindCache<::Panterra::Controller::GameplayController>());
            // Without an effect prefab the object still grows back; the same holds when making the
            // effect throws, since the error is caught and logged before the sequence starts.
            if (!item.empty()) {
                try {
                    Engine::GameObject* made = Engine::Instantiate(item, g.transform().parent(), false);
                    // The effect shares the object's parent, so copying the local position puts
                    // both at the same place.
                    made->transform().localPosition = g.transform().localPosition;
                    *effectSlot = made;
                } catch (const std::exception& e) {
                    Engine::LogError(fmt::format("'{}': the unlock effect cannot be made: {}", g.name, e.what()));
                }
            }
            ::Panterra::Utility::SequenceExtension::CreateSequence(&g.transform(), {1, 1, 1}, 1.0f, 2, 0.5f, 1,
                                                                   Engine::Ease::InOutQuad, GD::ESequenceType::Scale);
        })
        .AddTo(&object);
}

}  // namespace Brasswick::Panterra::Core
