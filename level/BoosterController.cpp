#include "level/BoosterController.h"

#include "foundation/core/ServiceLocator.h"
#include "engine/core/ComponentRegistrar.h"

using Panterra::GameData::EBooster;
using Panterra::GameData::StringIntSerialize;

void BoosterController::Awake() { ServiceLocator::Instance().Register<BoosterController>(this); }

void BoosterController::OnDestroy() {
    ServiceLocator::Instance().Remove<BoosterController>(this);
}

const StringIntSerialize* BoosterController::Selected(EBooster booster) const {
    switch (booster) {
    case EBooster::AvoidBurn: return &IsSelectedAvoidBurnBooster;
    case EBooster::DoubleCoin: return &IsSelectedDoubleCoinBooster;
    case EBooster::InstantCook: return &IsSelectedInstantCookBooster;
    case EBooster::Helper: return &IsSelectedHelperBooster;
    case EBooster::FreezeCombo: return &IsSelectedFreezeComboBooster;
    default: return nullptr;
    }
}

int BoosterController::GetBoosterIsSelectedValue(EBooster booster) const {
    const StringIntSerialize* s = Selected(booster);
    return s ? s->value : 0;
}

void BoosterController::SetBoosterIsUsingValue(EBooster booster, bool isUsing) {
    switch (booster) {
    case EBooster::AvoidBurn: IsUsingAvoidBurn.Value(isUsing); break;
    case EBooster::DoubleCoin: IsUsingDoubleCoin.Value(isUsing); break;
    case EBooster::InstantCook: IsUsingInstantCook.Value(isUsing); break;
    case EBooster::Helper: IsUsingHelper.Value(isUsing); break;
    case EBooster::FreezeCombo: IsUsingFreezeCombo.Value(isUsing); break;
    default: break;
    }
}

ENGINE_COMPONENT(BoosterController)
