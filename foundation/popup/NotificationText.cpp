/*
 * Fills one toast's text and sets its canvas order, skipping whichever of the two references is
 * unset.
 */
#include "foundation/popup/NotificationText.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

void NotificationText::Initialized(const std::string& value, int order) {
    if (text) text->SetText(value);
    if (canvas) canvas->sortingOrder = order;
}

ENGINE_COMPONENT(NotificationText)
