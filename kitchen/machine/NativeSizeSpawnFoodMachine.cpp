/*
 * Resizes the picture only after the base has set it, because the native size follows the sprite.
 */
#include "kitchen/machine/NativeSizeSpawnFoodMachine.h"

#include "engine/core/ComponentRegistrar.h"

void NativeSizeSpawnFoodMachine::SetImage() {
    SpawnFoodMachine::SetImage();
    if (auto* image = PictureImage()) image->SetNativeSize();
}

ENGINE_COMPONENT(NativeSizeSpawnFoodMachine)
