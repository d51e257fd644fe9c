/*
 * Sets a layer's sprite from a table lookup, whose null result keeps the current one.
 */
#include "level/OrderImage.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"

void OrderImage::SetSprite(const std::string* sprite) {
    if (sprite && foodImage) foodImage->sprite = *sprite;
}

ENGINE_COMPONENT(OrderImage)
