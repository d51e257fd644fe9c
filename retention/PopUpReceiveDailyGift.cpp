/*
 * Keeps the claimed gift with its icons, amounts and doubling flag, and makes the back key close
 * the popup without a follow-up action.
 */
#include "retention/PopUpReceiveDailyGift.h"
#include "engine/core/ComponentRegistrar.h"

void PopUpReceiveDailyGift::Init(const Daily::DailyGiftData& gift, const std::string& first, const std::string& second,
                                 const std::string& amount1, const std::string& amount2, bool doubled) {
    data = gift;
    icon1 = first;
    icon2 = second;
    value1 = amount1;
    value2 = amount2;
    doubleValue = doubled;
    // The action tests its reference first, so it does nothing once the reference is empty.
    exitAction = [self = Engine::Ref<PopUpReceiveDailyGift>(this)] {
        if (self) self->Close({});
    };
}

ENGINE_COMPONENT(PopUpReceiveDailyGift)
