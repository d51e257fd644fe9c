#pragma once
// The bonus-level button of the map. The waiting form of the pre-level popup follows its minutes left
// until the bonus level may be played again (0: ready); the button's own behaviour grows here.
#include "engine/core/GameObject.h"
#include "engine/rx/ReactiveProperty.h"

class BonusLevelHandle : public Engine::Component {
public:
    Engine::ReactiveProperty<double> minuteRemain{0.0};
};
