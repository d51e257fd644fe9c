/*
 * Shows one of two sprites according to the booster controller's freeze flag: index 0 while it is
 * off, 1 while it is on. An index past the sprite list leaves the picture unchanged.
 */
#include "level/ComboElement.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "foundation/core/ServiceLocator.h"
#include "level/BoosterController.h"

void ComboElement::Start() {
    BoosterController* booster = FindService<BoosterController>();
    if (!booster) return;
    Engine::Ref<ComboElement> self = this;
    booster->IsUsingFreezeCombo
        .Subscribe([self](bool on) {
            ComboElement* e = self.Get();
            if (!e || !e->elementImage) return;
            const std::size_t i = on ? 1 : 0;
            if (i < e->elementSprites.size()) e->elementImage->sprite = e->elementSprites[i];
        })
        .AddTo(this);
}

ENGINE_COMPONENT(ComboElement)
