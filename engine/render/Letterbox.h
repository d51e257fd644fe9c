#pragma once
// Fits the engine's screen (portrait, Engine::Screen pixels, origin lower left) into a window (pixels,
// origin top left) at one uniform scale, centred, with bars on the sides that are left over.
#include "engine/base/Math.h"

namespace Engine {

struct Letterbox {
    float scale = 1;
    float offsetX = 0, offsetY = 0;  // window pixels of the screen's upper-left corner
    float screenWidth = 0, screenHeight = 0;

    static Letterbox Fit(float screenWidth, float screenHeight, float windowWidth, float windowHeight);

    Vector2 ScreenToWindow(Vector2 screen) const {
        return {offsetX + screen.x * scale, offsetY + (screenHeight - screen.y) * scale};
    }
    Vector2 WindowToScreen(Vector2 window) const {
        return {(window.x - offsetX) / scale, screenHeight - (window.y - offsetY) / scale};
    }
    // A screen rectangle as a window rectangle (x, y its upper-left corner).
    Rect ScreenToWindow(Rect screen) const {
        Vector2 topLeft = ScreenToWindow(Vector2{screen.xMin(), screen.yMax()});
        return {topLeft.x, topLeft.y, screen.width * scale, screen.height * scale};
    }
};

}  // namespace Engine
