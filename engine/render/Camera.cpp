/*
 * Finds the main camera and maps points between world and screen, both ways by the same scale and
 * with the camera's position at the screen centre, so that one mapping undoes the other.
 */
#include "engine/render/Camera.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace Engine {

Camera* Camera::main() {
    // Asked for by every screen mapping, so it walks the world's list of cameras, never the scene.
    for (Component* c : World::Current().ComponentsOfKind(ComponentKind::Camera)) {
        if (!World::IsFindable(c, false)) continue;
        auto* camera = static_cast<Camera*>(c);
        // The first match in the list wins; depth plays no part.
        if (camera->enabled() && camera->gameObject().CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

// A screen 1920 high with size 480 gives 2 pixels per unit. A size of 0 or less gives 1.
float Camera::PixelsPerUnit() const { return orthographicSize > 0 ? Screen::height / (2 * orthographicSize) : 1; }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 cam = transform().position();
    float k = PixelsPerUnit();
    return {(world.x - cam.x) * k + Screen::width / 2.0f, (world.y - cam.y) * k + Screen::height / 2.0f,
            world.z - cam.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector3 cam = transform().position();
    float k = PixelsPerUnit();
    return {(screen.x - Screen::width / 2.0f) / k + cam.x, (screen.y - Screen::height / 2.0f) / k + cam.y,
            screen.z + cam.z};
}

}  // namespace Engine

ENGINE_COMPONENT(Engine::Camera)
