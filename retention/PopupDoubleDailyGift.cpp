/*
 * Keeps the gift and its day index, and lets the back key close the popup unclaimed.
 */
#include "retention/PopupDoubleDailyGift.h"
#include "engine/core/ComponentRegistrar.h"

void PopupDoubleDailyGift::Init(const Daily::DailyGiftData& gift, int day) {
    data = gift;
    index = day;
    exitAction = [self = Engine::Ref<PopupDoubleDailyGift>(this)] {
        if (self) self->Close({});
    };
}

ENGINE_COMPONENT(PopupDoubleDailyGift)
