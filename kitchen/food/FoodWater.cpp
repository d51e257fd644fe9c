/*
 * Shows a drink before and after it is poured. Awake hides the image of the cups that start empty
 * and subscribes to "Cooked"; that message shows the image, puts on the cooked picture and ends
 * the subscription. PictureLevel chooses the level for both the plain limonata picture and the
 * cooked picture of every drink.
 */
#include "kitchen/food/FoodWater.h"

#include "data/gamedata/EMachine.h"
#include "engine/core/ComponentRegistrar.h"
#include "kitchen/KitchenPlayerData.h"

namespace Brasswick::Panterra::Core::Food {

namespace GD = ::Panterra::GameData;

bool FoodWater::IsFilledOnCook() const {
    return foodType == GD::EFood::Coffee || foodType == GD::EFood::HotChocolate || foodType == GD::EFood::EspressoCup;
}

int FoodWater::PictureLevel() const {
    if (foodType != GD::EFood::Limonata) return Level();
    auto entry = PlayerData::MachineEntry(Engine::EnumName(GD::EMachine::LimonataContainer));
    // A player with no entry for the container counts as level 0.
    return entry ? entry->value : 0;
}

void FoodWater::Awake() {
    FoodProduct::Awake();
    if (IsFilledOnCook())
        if (auto* image = foodImage.Get()) image->SetEnabled(false);
    RegisEvent();
}

void FoodWater::SetImage() {
    // The base picture goes on first, so a limonata with no entry for the container's level keeps
    // it.
    FoodBase::SetImage();
    if (foodType == GD::EFood::Limonata)
        if (const std::string* sprite = LevelSprite(levelImage, PictureLevel(), "levelImage")) SetImage(*sprite);
}

void FoodWater::Cooked(const Engine::Message&) {
    // The image is enabled even when the table below has no picture for the level.
    if (IsFilledOnCook())
        if (auto* image = foodImage.Get()) image->SetEnabled(true);
    if (const std::string* sprite = LevelSprite(ListImageCooked(), PictureLevel(), "listImageCooked"))
        SetImage(*sprite);
    UnRegisEvent();
}

void FoodWater::RegisEvent() {
    // Without this a second call would overwrite the id of the first listener, which could then no
    // longer be removed.
    UnRegisEvent();
    listener_ = Engine::MessageDispatcher::AddListener(&gameObject(), "Cooked",
                                                       [this](const Engine::Message& m) { Cooked(m); });
}

void FoodWater::UnRegisEvent() {
    // An id of 0 means not listening, so repeated calls do nothing.
    if (listener_) Engine::MessageDispatcher::RemoveListener(&gameObject(), listener_);
    listener_ = 0;
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::FoodWater)
