#include "level/OrderImage.h"

#include "engine/ui/Image.h"
#include "engine/core/ComponentRegistrar.h"

void OrderImage::SetSprite(const std::string* sprite) {
    if (sprite && foodImage) foodImage->sprite = *sprite;
}

ENGINE_COMPONENT(OrderImage)
