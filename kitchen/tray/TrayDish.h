#pragma once
// A give tray that dresses what it receives: a hot dog shows the bread of its level.
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "kitchen/tray/TrayGive.h"

// A food with a bread picture per level (the hot dog).
class IBreadPicture {
public:
    virtual ~IBreadPicture() = default;
    virtual Engine::Image* BreadImage() const = 0;
    virtual const std::vector<std::string>& BreadImageSprite() const = 0;
};

class TrayDish : public TrayGive {
public:
    ENGINE_FIELDS_BASE(TrayDish, TrayGive)
    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
};
