/*
 * Takes over the reward schedule given to Init, replacing the previous one.
 */
#include "retention/PopupRewardOnline.h"
#include "engine/core/ComponentRegistrar.h"

void PopupRewardOnline::Init(std::vector<RewardOnline::RewardOnlineData> schedule) { data = std::move(schedule); }

ENGINE_COMPONENT(PopupRewardOnline)
