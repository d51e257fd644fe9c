/*
 * Blinks a decoration in one endless routine begun by Start: Show, a fixed wait, hiding, then a
 * wait of rd seconds.
 */
#include "level/DecorationOrderPanel.h"

#include "engine/base/Random.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/task/Routines.h"
#include "engine/ui/Image.h"

void DecorationOrderPanel::Start() { Engine::Routines::Run(Blink(), this); }

void DecorationOrderPanel::Show() {
    // One draw serves twice: 7 picks orderPanels[1] now and makes the following hidden pause 7 s.
    rd = Engine::Random::Range(5, 10);
    const std::size_t i = rd % 2 == 1 ? 1 : 0;
    if (!spriteOrder) return;
    spriteOrder->gameObject().SetActive(true);
    if (i < orderPanels.size()) spriteOrder->sprite = orderPanels[i];
}

Engine::Task<> DecorationOrderPanel::Blink() {
    for (;;) {
        Show();
        co_await Engine::Delay(kShownTime);
        if (spriteOrder) spriteOrder->gameObject().SetActive(false);
        co_await Engine::Delay(static_cast<float>(rd));
    }
}

ENGINE_COMPONENT(DecorationOrderPanel)
