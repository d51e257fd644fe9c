/*
 * Redraws an ordered dish from the player's current upgrade levels each time the object is
 * enabled. Draw walks orderImagesItem from the bottom up: SetImageForFood picks the layer's sprite
 * and switches its food's extras, UpdateImage lets a layer variant adjust the result, and the
 * layer is then raised by the height of the one below. Levels are looked up by enum name, so an
 * EFood name has to equal the food's key in the user database.
 */
#include "level/OrderImageController.h"

#include "data/gamedata/StringIntSerialize.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kitchen/food/DishSprite.h"
#include "level/OrderImage.h"

namespace GD = Panterra::GameData;
using GD::EFood;

namespace {
void Show(Engine::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}
}  // namespace

// A food that is not owned and one without an entry both give 0, which AtLevel treats like level
// 1.
int OrderImageController::FoodLevel(const std::string& food) {
    if (!UserDatabaseController::UserAssetHasFood(food)) return 0;
    for (auto& f : UserDatabaseController::UserAssetFoods())
        if (f.key == food) return f.value;
    return 0;
}

int OrderImageController::MachineLevel(const std::string& machine) {
    for (auto& m : UserDatabaseController::UserAssetMachines())
        if (m.key == machine) return m.value;
    return 0;
}

// Keeps the scale the object starts with, so that ResetScale can undo a later change.
void OrderImageController::Awake() { baseScale = transform().localScale; }

void OrderImageController::OnEnable() { Draw(); }

void OrderImageController::ResetScale() { transform().localScale = baseScale; }

void OrderImageController::GetDishSprite() {
    if (dishSprite) dishSprite->Init();
}

void OrderImageController::Draw() {
    GetDishSprite();
    // The layer to stack on. The first one drawn keeps its own position and becomes the base.
    OrderImage* previous = nullptr;
    for (auto& ref : orderImagesItem) {
        OrderImage* layer = ref.Get();
        if (!layer) continue;
        const std::string food(Engine::EnumName(layer->foodType));
        if (!UserDatabaseController::UserAssetHasFood(food)) break;
        SetImageForFood(layer);
        const int level = FoodLevel(food);
        // Runs after SetImageForFood, so an overriding variant has the last word on the sprite.
        layer->UpdateImage(level);
        if (!previous) {
            previous = layer;
            continue;
        }
        // The height is that of the layer below, at that food's own level: with it at y 10, level
        // 2 and heights {8, 12}, this layer goes to y 22.
        const float* height =
            OrderImage::AtLevel(previous->thickNess, FoodLevel(std::string(Engine::EnumName(previous->foodType))));
        if (!height) continue;  // a previous layer without heights stays the one to stack on
        layer->transform().localPosition = {0, previous->transform().localPosition.y + *height, 0};
        previous = layer;
    }
}

void OrderImageController::SetImageForFood(OrderImage* layer) {
    if (!layer) return;
    const int level = FoodLevel(std::string(Engine::EnumName(layer->foodType)));
    switch (layer->foodType) {
        case EFood::GrilledVegetables:
            // Level 2 reads entry 1 and level 3 entry 2; entry 0 is read only from a one-entry
            // list.
            if (grillVeget && level > 1)
                if (const std::string* s = OrderImage::AtLevel(listGrillVeget, level)) {
                    Show(grillVeget.Get(), true);
                    grillVeget->sprite = *s;
                }
            break;
        case EFood::Greens:
            if (salmonGreensDown && salmonGreensTop && level > 1) {
                Show(salmonGreensDown.Get(), true);
                if (const std::string* s = OrderImage::AtLevel(listSalmonGreens, level)) salmonGreensDown->sprite = *s;
                if (level == 3) Show(salmonGreensTop.Get(), true);
            }
            break;
        case EFood::FrogLegs:
            if (level == 3 && lemon) Show(lemon.Get(), true);
            break;
        case EFood::TomatoSauce:
            if (tomato && sauce) {
                // Both extras are hidden first, so a redraw does not depend on the last one: level
                // 2 adds sauce, level 3 adds tomato and sauce.
                Show(sauce1.Get(), true);
                Show(tomato.Get(), false);
                Show(sauce.Get(), false);
                if (level == 2) Show(sauce.Get(), true);
                if (level == 3) {
                    Show(tomato.Get(), true);
                    Show(sauce.Get(), true);
                }
            }
            break;
        case EFood::Hotdog:
            if (hotdogbread)
                if (auto* image = hotdogbread->gameObject().GetComponent<Engine::Image>())
                    if (const std::string* s = OrderImage::AtLevel(listHotdogBreadImage, level)) image->sprite = *s;
            break;
        case EFood::Avocado:
            // Avocado changes the tuna layer's sprite, by the tuna's level. The tuna layer must
            // come earlier in orderImagesItem, or its own turn sets its plain sprite again.
            if (!listTunaMixAvocado.empty())
                for (auto& other : orderImagesItem)
                    if (other && other->foodType == EFood::TunaTartare) {
                        other->SetSprite(OrderImage::AtLevel(listTunaMixAvocado, FoodLevel("TunaTartare")));
                        break;
                    }
            break;
        default: break;
    }
    layer->SetSprite(OrderImage::AtLevel(layer->sprites, level));
}

ENGINE_COMPONENT(OrderImageController)
