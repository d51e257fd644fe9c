#pragma once
// A drink in a cup or glass. It hears only the first "Cooked"; a coffee, hot chocolate or espresso cup
// shows no drink until then. A limonata's pictures follow the lemonade container's level.
#include <stdexcept>

#include "engine/msg/MessageDispatcher.h"
#include "kitchen/food/FoodProduct.h"
#include "kitchen/food/ICook.h"

namespace Brasswick::Panterra::Core::Food {

class FoodWater : public FoodProduct, public ICook {
public:
    ::Panterra::GameData::EFoodState state = ::Panterra::GameData::EFoodState::Fresh;
    std::vector<std::string> listImageCooked;
    ENGINE_FIELDS_BASE(FoodWater, FoodProduct, state, listImageCooked)

    // A drink does not burn: these are only held.
    std::vector<std::string> ListImageBurned;
    Engine::Ref<Engine::Image> ObjectImageBurning;

    void Awake() override;
    void SetImage() override;
    using FoodBase::SetImage;

    ::Panterra::GameData::EFoodState State() const override { return state; }
    void State(::Panterra::GameData::EFoodState value) override { state = value; }
    void StopCooking() override {}
    virtual const std::vector<std::string>& ListImageCooked() const { return listImageCooked; }
    virtual void ListImageCooked(std::vector<std::string> v) { listImageCooked = std::move(v); }
    [[noreturn]] virtual const std::vector<std::string>& ListImageBurning() const {
        throw std::logic_error("FoodWater.ListImageBurning is not implemented");
    }
    [[noreturn]] virtual void ListImageBurning(std::vector<std::string>) {
        throw std::logic_error("FoodWater.ListImageBurning is not implemented");
    }
    virtual void Cooked(const Engine::Message& message);
    virtual void RegisEvent();
    virtual void UnRegisEvent();

    // The cups that stay empty until filled.
    bool IsFilledOnCook() const;
    // The level its pictures follow: the lemonade container's for a limonata, its own otherwise.
    int PictureLevel() const;

private:
    Engine::MessageDispatcher::ListenerId listener_ = 0;
};

}  // namespace Brasswick::Panterra::Core::Food
