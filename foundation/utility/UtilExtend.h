#pragma once
// More of the makers' helpers: clearing a node's children, fitting a canvas to a camera, duration texts.
#include <functional>
#include <string>

#include "engine/base/Math.h"

namespace Engine {
class Transform;
class GameObject;
class Canvas;
class CanvasScaler;
}  // namespace Engine

namespace VeloraModule::Utility {

class UtilExtend {
public:
    // Destroys the children of root, last to first, that the condition accepts (all without one). An error
    // stops the walk quietly; the children not yet visited stay.
    static void RemoveAllChild(Engine::Transform* root, const std::function<bool(Engine::GameObject*)>& condition = {});
    // The scaler (when given) takes the resolution; a canvas without a camera gets the main camera.
    static void UpdateCamera(Engine::Canvas* mainCanvas, Engine::CanvasScaler* scaler, Engine::Vector2 resolution);
    // "1d 1h", "1h 2m", "1m 5s".
    static std::string SecondToDateTime2(int second);
    // "1h05m", "05m".
    static std::string MinuteToDateTime(double minute);
};

}  // namespace VeloraModule::Utility
