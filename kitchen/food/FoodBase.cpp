/*
 * Prepares a food when it wakes and puts it into trays. Awake resolves the level data, gives the
 * object its own name, fetches the two records and then picks the picture. The level that selects
 * every per-level sprite comes from the player's record, not from the level data. Move handles
 * trays only; foods that also go onto dishes override it and share PutIntoTray.
 */
#include "kitchen/food/FoodBase.h"

#include <exception>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/render/PlayLog.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/KitchenPlayerData.h"
#include "kitchen/LevelTable.h"
#include "kitchen/machine/Machine.h"
#include "kitchen/tray/TrayContainer.h"
#include "level/GameplayDataHandle.h"

namespace Brasswick::Panterra::Core::Food {

namespace GD = ::Panterra::GameData;

std::string FoodBase::FoodTypeName() const { return FoodData ? FoodData->type : Engine::EnumName(foodType); }

void FoodBase::Awake() {
    // A failed lookup is logged and the food still wakes: FoodData stays empty, but the player's
    // level is still fetched.
    try {
        dataHandle = ServiceLocator::Instance().Resolve<GD::GameplayDataHandle>();
    } catch (const std::exception& e) {
        Engine::LogError(fmt::format("food '{}': no level data: {}", gameObject().name, e.what()));
    }
    // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
    gameObject().name += "_" + std::to_string(gameObject().GetInstanceID());
#pragma GCC diagnostic pop
    // Must run before SetImage, which reads the level from FoodUserData; without the record the
    // level would be 0.
    FetchDataForFood();
    SetImage();
}

void FoodBase::FetchDataForFood() {
    // Both records are cleared first, so a repeated fetch that finds nothing does not keep old
    // values.
    FoodData.reset();
    FoodUserData.reset();
    if (auto* handle = dataHandle.Get()) {
        for (const auto& record : handle->FoodData) {
            // The first record whose type parses to this food type wins, and later duplicates are
            // ignored.
            if (Engine::EnumParse<GD::EFood>(record.type) == foodType) {
                FoodData = record;
                break;
            }
        }
    }
    FoodUserData = PlayerData::FoodEntry(Engine::EnumName(foodType));
}

const std::string* FoodBase::LevelSprite(const std::vector<std::string>& table, std::string_view tableName) const {
    return LevelSprite(table, Level(), tableName);
}

const std::string* FoodBase::LevelSprite(const std::vector<std::string>& table, int level,
                                         std::string_view tableName) const {
    return AtLevel(table, level, gameObject().name, tableName);
}

void FoodBase::SetImage() {
    // Only a toast uses the tray table; isTrayStatus has no effect on other foods.
    const bool onTray = foodType == GD::EFood::Toast && isTrayStatus;
    const std::string* sprite =
        onTray ? LevelSprite(imagesOnTray, "imagesOnTray") : LevelSprite(levelImage, "levelImage");
    // Without a sprite for the level the current picture stays.
    if (sprite) SetImage(*sprite);
}

void FoodBase::SetImage(const std::string& sprite) {
    if (auto* image = foodImage.Get()) image->sprite = sprite;
}

namespace {
// The node under which a tray holds its food; a tray without one holds it itself.
Engine::Transform& FoodNode(TrayContainer& tray) {
    if (Engine::GameObject* container = tray.foodContainer.Get()) return container->transform();
    Engine::LogError(fmt::format("tray '{}' has no food container; the food sits on the tray", tray.name()));
    return tray.transform();
}
}  // namespace

void FoodBase::PutIntoTray(TrayContainer& tray, Core::Machine::Machine* machineDestination) {
    transform().SetParent(&FoodNode(tray), false);
    transform().localPosition = {0, 0, 0};
    // The machine is told last, when the food already hangs under the tray's node.
    if (machineDestination) machineDestination->SetFoodForTray(&tray, this);
}

void FoodBase::Move(Engine::Component* target, Core::Machine::Machine* machineDestination,
                    std::function<void()> doSomeThing) {
    auto* tray = dynamic_cast<TrayContainer*>(target);
    // Any other target, a dish included, ends the move without running the callback.
    if (!tray) return;
    Engine::Transform& node = FoodNode(*tray);
    transform().SetParent(&node, false);
    // The animator sits on the food node, not on the food, and not every node has one.
    if (auto* animator = node.gameObject().GetComponent<Engine::Animator>()) animator->SetTrigger("scale");
    transform().localPosition = {0, 0, 0};
    Engine::PlayLog::Write("food-moved", {{"food", FoodTypeName()}, {"object", tray->gameObject().Path()}});
    if (machineDestination) machineDestination->SetFoodForTray(tray, this);
    // Runs last, so the callback finds the food parented and the machine informed.
    if (doSomeThing) doSomeThing();
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::FoodBase)
