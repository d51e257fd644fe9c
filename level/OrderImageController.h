#pragma once
// The picture of one ordered product, drawn the way the player can cook it now: the dish follows its
// machine's level, the food layers (bottom first) their foods' levels, stacked by their heights, and a few
// foods add extras. Drawing stops at the first food the player does not own. It is drawn again at every
// activation, so a pooled picture always shows the current upgrades.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace Brasswick::Panterra::Core::Food {
class DishSprite;
}
namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine
class OrderImage;

class OrderImageController : public Engine::Component {
public:
    int productID = 0;
    std::vector<Engine::Ref<OrderImage>> orderImagesItem;  // bottom first
    Engine::Ref<Brasswick::Panterra::Core::Food::DishSprite> dishSprite;
    Engine::Ref<Engine::RectTransform> lemon;
    Engine::Ref<Engine::RectTransform> tomato;
    Engine::Ref<Engine::RectTransform> sauce;
    Engine::Ref<Engine::RectTransform> sauce1;
    Engine::Ref<Engine::RectTransform> hotdogbread;
    Engine::Ref<Engine::RectTransform> salmonGreensTop;
    Engine::Ref<Engine::Image> grillVeget;
    Engine::Ref<Engine::Image> salmonGreensDown;
    std::vector<std::string> listHotdogBreadImage;
    std::vector<std::string> listTunaMixAvocado;
    std::vector<std::string> listGrillVeget;
    std::vector<std::string> listSalmonGreens;
    ENGINE_FIELDS(OrderImageController, productID, orderImagesItem, dishSprite, lemon, tomato, sauce, sauce1,
                  hotdogbread, salmonGreensTop, grillVeget, salmonGreensDown, listHotdogBreadImage, listTunaMixAvocado,
                  listGrillVeget, listSalmonGreens)

    Engine::Vector3 baseScale{1, 1, 1};

    int ProductID() const { return productID; }

    void Awake() override;
    void OnEnable() override;

    void ResetScale();
    void GetDishSprite();
    // The layer's sprite and the extras of its food.
    void SetImageForFood(OrderImage* layer);
    void Draw();

    // The player's level of a food or machine by name, 0 when not owned.
    static int FoodLevel(const std::string& food);
    static int MachineLevel(const std::string& machine);
};
