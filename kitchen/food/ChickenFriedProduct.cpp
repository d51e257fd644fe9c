#include "kitchen/food/ChickenFriedProduct.h"

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::ChickenFriedProduct)
