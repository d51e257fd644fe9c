/*
 * Deactivates its whole game object in Awake and does nothing else.
 */
#include "map/TestButton.h"

#include "engine/core/ComponentRegistrar.h"

void TestButton::Awake() { gameObject().SetActive(false); }

ENGINE_COMPONENT(TestButton)
