#pragma once
// The bonus-level button of the map. The waiting form of the pre-level popup follows it (its countdown);
// the button's own behaviour grows here.
#include "engine/core/GameObject.h"

class BonusLevelHandle : public Engine::Component {};
