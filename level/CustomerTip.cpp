/*
 * Shows a tip amount in its label, 5 as "+ 5", when a label is set.
 */
#include "level/CustomerTip.h"

#include <string>

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Text.h"

void CustomerTip::SetValueText(int value) {
    if (txtValue) txtValue->SetText("+ " + std::to_string(value));
}

ENGINE_COMPONENT(CustomerTip)
