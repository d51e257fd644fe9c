#pragma once
// The in-level booster service: the selection state of the pre-level boosters and their in-use flags,
// which the kitchen, the combo meter and the level controller read. Found in the long-lived table.
#include "data/gamedata/EBooster.h"
#include "data/gamedata/StringIntSerialize.h"
#include "engine/core/GameObject.h"
#include "engine/rx/ReactiveProperty.h"

class BoosterController : public Engine::Component {
public:
    // 0 not chosen, 1 chosen, 2 in use.
    Panterra::GameData::StringIntSerialize IsSelectedAvoidBurnBooster{"AvoidBurn", 0};
    Panterra::GameData::StringIntSerialize IsSelectedDoubleCoinBooster{"DoubleCoin", 0};
    Panterra::GameData::StringIntSerialize IsSelectedInstantCookBooster{"InstantCook", 0};
    Panterra::GameData::StringIntSerialize IsSelectedHelperBooster{"Helper", 0};
    Panterra::GameData::StringIntSerialize IsSelectedFreezeComboBooster{"FreezeCombo", 0};

    // A subscriber hears the current value at once, then every change.
    Engine::ReactiveProperty<bool> IsUsingAvoidBurn{false};
    Engine::ReactiveProperty<bool> IsUsingDoubleCoin{false};
    Engine::ReactiveProperty<bool> IsUsingInstantCook{false};
    Engine::ReactiveProperty<bool> IsUsingHelper{false};
    Engine::ReactiveProperty<bool> IsUsingFreezeCombo{false};

    bool _isUsingLollipop = false;
    bool _isUsingCupCake = false;

    // Registered at wake, before any level object's first frame asks for it.
    void Awake() override;
    void OnDestroy() override;

    // The selection state of one of the five pre-level boosters; 0 for any other booster.
    int GetBoosterIsSelectedValue(Panterra::GameData::EBooster booster) const;
    // Writes the in-use flag of the five; other boosters are ignored.
    void SetBoosterIsUsingValue(Panterra::GameData::EBooster booster, bool isUsing);
    bool IsUsingLollipop() const { return _isUsingLollipop; }

private:
    const Panterra::GameData::StringIntSerialize* Selected(Panterra::GameData::EBooster booster) const;
};
