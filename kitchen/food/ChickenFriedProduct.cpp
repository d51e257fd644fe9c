/*
 * Registers the marker component, which has no code of its own.
 */
#include "kitchen/food/ChickenFriedProduct.h"

#include "engine/core/ComponentRegistrar.h"

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::ChickenFriedProduct)
