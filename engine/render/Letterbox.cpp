/*
 * Computes the uniform scale and the centring offsets that place the screen in a window.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>

namespace Engine {

Letterbox Letterbox::Fit(float screenWidth, float screenHeight, float windowWidth, float windowHeight) {
    Letterbox l;
    l.screenWidth = screenWidth;
    l.screenHeight = screenHeight;
    // Without a usable size the default scale of 1 stays, so WindowToScreen has no zero to divide
    // by.
    if (screenWidth <= 0 || screenHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return l;
    l.scale = std::min(windowWidth / screenWidth, windowHeight / screenHeight);
    l.offsetX = (windowWidth - screenWidth * l.scale) / 2;
    l.offsetY = (windowHeight - screenHeight * l.scale) / 2;
    return l;
}

}  // namespace Engine
