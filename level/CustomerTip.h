#pragma once
// The floating tip label of a paying customer.
#include "engine/core/GameObject.h"

namespace Engine {
class Text;
}

class CustomerTip : public Engine::Component {
public:
    Engine::Ref<Engine::Text> txtValue;
    ENGINE_FIELDS(CustomerTip, txtValue)

    // "+ {0}" with the value.
    void SetValueText(int value);
};
