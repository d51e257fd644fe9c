#include "level/CustomerTip.h"

#include <string>

#include "engine/ui/Text.h"
#include "engine/core/ComponentRegistrar.h"

void CustomerTip::SetValueText(int value) {
    if (txtValue) txtValue->SetText("+ " + std::to_string(value));
}

ENGINE_COMPONENT(CustomerTip)
