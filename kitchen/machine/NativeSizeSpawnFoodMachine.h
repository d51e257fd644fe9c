#pragma once
#include "kitchen/machine/SpawnFoodMachine.h"

// Its picture takes the sprite's own size.
class NativeSizeSpawnFoodMachine : public SpawnFoodMachine {
public:
    void SetImage() override;
};
