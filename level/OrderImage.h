#pragma once
// One food layer of an order picture: its image, its sprite and the height it adds under the next layer,
// each by the player's level of its food.
#include <algorithm>
#include <string>
#include <vector>

#include "data/gamedata/EFood.h"
#include "engine/core/GameObject.h"

namespace Engine {
class Image;
}

class OrderImage : public Engine::Component {
public:
    ::Panterra::GameData::EFood foodType = ::Panterra::GameData::EFood::None;
    Engine::Ref<Engine::Image> foodImage;
    std::vector<float> thickNess;      // per upgrade level
    std::vector<std::string> sprites;  // per upgrade level
    ENGINE_FIELDS(OrderImage, foodType, foodImage, thickNess, sprites)

    ::Panterra::GameData::EFood FoodType() const { return foodType; }
    Engine::Image* FoodImage() const { return foodImage.Get(); }
    const std::vector<float>& ThickNess() const { return thickNess; }
    const std::vector<std::string>& Sprites() const { return sprites; }

    // The layer variants pick their sprite from a second level; a plain layer has none.
    virtual void UpdateImage(int level) {}
    // Sets the layer's image to `sprite` (nothing without an image or a sprite).
    void SetSprite(const std::string* sprite);

    // The entry of a by-level table for a level from 1: past its end the last entry serves; an empty table
    // gives none.
    template <class T>
    static const T* AtLevel(const std::vector<T>& table, int level) {
        if (table.empty()) return nullptr;
        const std::size_t i = level < 1 ? 0 : static_cast<std::size_t>(level - 1);
        return &table[std::min(i, table.size() - 1)];
    }
};
