#include "engine/render/Camera.h"

#include "engine/render/Screen.h"
#include "engine/core/ComponentRegistrar.h"

namespace Engine {

Camera* Camera::main() {
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->enabled() && c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

float Camera::PixelsPerUnit() const { return orthographicSize > 0 ? Screen::height / (2 * orthographicSize) : 1; }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 cam = transform().position();
    float k = PixelsPerUnit();
    return {(world.x - cam.x) * k + Screen::width / 2.0f, (world.y - cam.y) * k + Screen::height / 2.0f, world.z - cam.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector3 cam = transform().position();
    float k = PixelsPerUnit();
    return {(screen.x - Screen::width / 2.0f) / k + cam.x, (screen.y - Screen::height / 2.0f) / k + cam.y, screen.z + cam.z};
}

}  // namespace Engine

ENGINE_COMPONENT(Engine::Camera)
