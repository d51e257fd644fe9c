/*
 * Places food as its parent tray does, then, for a food that also offers bread pictures, puts the
 * picture of the food's level on its bread image.
 */
#include "kitchen/tray/TrayDish.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"

void TrayDish::SetFood(Brasswick::Panterra::Core::Food::FoodBase* newFood, float timeCook, float timeBurn) {
    TrayContainer::SetFood(newFood, timeCook, timeBurn);
    // A null food casts to null as well, so the return below also protects the Level() call.
    auto* bread = dynamic_cast<IBreadPicture*>(newFood);
    if (!bread) return;
    Engine::Image* image = bread->BreadImage();
    const auto& sprites = bread->BreadImageSprite();
    const int level = newFood->Level();
    if (!image) return;
    // Levels count from 1 and the list from 0: level 3 needs three entries and takes sprites[2].
    if (level < 1 || static_cast<std::size_t>(level) > sprites.size()) {
        Engine::LogError(fmt::format("Tray '{}': no bread picture for level {} of '{}' ({} pictures)", name(), level,
                                     newFood->name(), sprites.size()));
        return;
    }
    image->sprite = sprites[level - 1];
}

ENGINE_COMPONENT(TrayDish)
