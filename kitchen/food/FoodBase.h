#pragma once
// The base of every ingredient, drink and dish of the kitchen: a clone of a level's food template that
// lives in a tray or on a dish. Its record comes from the level data handle, its level from the player.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/gamedata/EFood.h"
#include "data/gamedata/FoodData.h"
#include "data/gamedata/StringIntSerialize.h"
#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

class TrayContainer;
namespace Panterra::GameData {
class GameplayDataHandle;
}
namespace Brasswick::Panterra::Core::Machine {
class Machine;
}

namespace Brasswick::Panterra::Core::Food {

class FoodProduct;

class FoodBase : public Engine::Component {
public:
    ::Panterra::GameData::EFood foodType = ::Panterra::GameData::EFood::None;
    std::vector<std::string> levelImage;  // per food level
    Engine::Ref<Engine::Image> foodImage;
    std::vector<float> thickNess;  // per food level: the height it adds to a stack
    bool isTrayStatus = false;     // a toast waiting on a standby tray
    std::vector<std::string> imagesOnTray;
    ENGINE_FIELDS(FoodBase, foodType, levelImage, foodImage, thickNess, isTrayStatus, imagesOnTray)

    // Run by the give trays when they hand the dish over.
    Engine::Event<> OnGiveAction;
    std::optional<::Panterra::GameData::FoodData> FoodData;
    std::optional<::Panterra::GameData::StringIntSerialize> FoodUserData;  // key: EFood name, value: level
    Engine::Ref<::Panterra::GameData::GameplayDataHandle> dataHandle;

    ::Panterra::GameData::EFood FoodType() const { return foodType; }
    const std::vector<std::string>& LevelImage() const { return levelImage; }
    Engine::Image* FoodImage() const { return foodImage.Get(); }
    const std::vector<float>& ThickNess() const { return thickNess; }
    // The player's level of this food, from 1; 0 when the player has no entry.
    int Level() const { return FoodUserData ? FoodUserData->value : 0; }
    // The record's type, which names the food on dishes and in orders; the food type's name without one.
    std::string FoodTypeName() const;

    // The wake step: the data handle, a name of its own, the records and the picture.
    void Awake() override;
    virtual void SetImage();
    void SetImage(const std::string& sprite);
    // Into a tray (`target` a TrayContainer; with a machine the tray starts with its times) or, for the
    // foods that mix, onto a dish (`target` a FoodProduct); then doSomeThing.
    virtual void Move(Engine::Component* target, Core::Machine::Machine* machineDestination,
                      std::function<void()> doSomeThing);
    void FetchDataForFood();

    // What later stations tell apart without a cast.
    virtual bool IsSushiTopping() const { return false; }
    virtual bool IsSashimiBase() const { return false; }
    virtual bool IsSashimiCut() const { return false; }
    // A give tray's flight to the customer starts (frog legs show all their parts).
    virtual void OnGiveFlightStart() {}

protected:
    // Parents the food under the tray's food node at the origin and, with a machine, places it there.
    void PutIntoTray(TrayContainer& tray, Core::Machine::Machine* machineDestination);
    // The per-level entry of a table of this food; logged and null outside it.
    const std::string* LevelSprite(const std::vector<std::string>& table, std::string_view tableName) const;
    const std::string* LevelSprite(const std::vector<std::string>& table, int level, std::string_view tableName) const;
};

}  // namespace Brasswick::Panterra::Core::Food
