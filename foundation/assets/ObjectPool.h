#pragma once
#include "engine/core/GameObject.h"

// One template for the pool to prewarm, and how many copies.
struct ObjectPool {
    Engine::Prefab origin;
    int number = 0;
    ENGINE_FIELDS(ObjectPool, origin, number)
};
