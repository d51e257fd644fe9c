/*
 * Holds one food at a time by reference. Placing stores it, shifts and scales it, starts a punch
 * tween and then tells the listener; a null food just empties the slot. Removal ignores its
 * argument and clears the reference without destroying the food.
 */
#include "kitchen/tray/TrayContainer.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "foundation/tween/SequenceObservableExtensions.h"
#include "kitchen/food/FoodBase.h"

void TrayContainer::SetImage(const std::string& sprite) {
    if (auto* image = GetComponent<Engine::Image>()) image->sprite = sprite;
}

void TrayContainer::SetFood(Brasswick::Panterra::Core::Food::FoodBase* newFood, float, float) {
    food = newFood;
    if (!newFood) return;
    Engine::Transform& t = newFood->transform();
    // The offset is added to where the food already is: x 10 with an offset of 5 becomes 15, and
    // placing it again from there gives 20.
    t.localPosition = {t.localPosition.x + offsetValue.x, t.localPosition.y + offsetValue.y, 0};
    t.localScale = scaleValue;
    pressSequence = PunchRandom(&t);
    Engine::Ref<TrayContainer> self = this;
    SequenceObservableExtensions::PlayAsObservable(pressSequence)
        .Subscribe([self](const Engine::SequenceRef&) {
            // The subscription is tied to the food's object, so the tray may already be gone when
            // it fires.
            if (!self) return;
            if (Engine::Sequence* s = self->pressSequence.Get()) s->Kill(false);
            self->pressSequence = nullptr;
        })
        .AddTo(&newFood->gameObject());
    if (onSetFoodAction) onSetFoodAction(newFood);
}

void TrayContainer::RemoveFood(Brasswick::Panterra::Core::Food::FoodBase*) { food = nullptr; }

ENGINE_COMPONENT(TrayContainer)
