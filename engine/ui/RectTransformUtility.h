#pragma once
// Between screen pixels and UI elements. An overlay (or camera-space) canvas maps the screen to its root's
// local space: the screen centre is the root's origin and pixels shrink by the canvas scale factor. A
// world-space canvas, and an object on no canvas, go through a camera: the one given, else the canvas's
// world camera, else the main camera.
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine::RectTransformUtility {

// The outermost canvas above an object (itself included), or nullptr.
const Canvas* RootCanvas(const GameObject& g);
// Screen pixels per canvas unit: 1 without a scaler; with one, the reference resolution matched to the
// screen by width, height or a blend of the two.
float ScaleFactor(const Canvas& root);
// The camera an object on screen is seen through; nullptr for overlay canvases (and when there is none).
const Camera* EventCamera(const GameObject& g, const Camera* cam = nullptr);

// The world point on the object's plane under a screen point; false when no camera can place it.
bool ScreenPointToWorldPoint(const GameObject& g, Vector2 screen, const Camera* cam, Vector3& world);
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* cam, Vector2& local);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* cam = nullptr);
Vector2 WorldToScreenPoint(const GameObject& g, Vector3 world, const Camera* cam = nullptr);

// How one object's world points reach the screen, found once (its root canvas and its camera) for callers
// that place several points of the same object in one frame, as the draw list does for each corner.
struct ScreenMapping {
    const Canvas* overlay = nullptr;  // an overlay canvas's root: points go through its transform
    float scale = 1;                  // that canvas's scale factor
    const Camera* camera = nullptr;   // otherwise the camera, or none (world points are screen points)
    Vector2 ToScreen(Vector3 world) const;
};
ScreenMapping MappingOf(const GameObject& g, const Camera* cam = nullptr);
// The screen point at the centre of an element's rectangle (or of an object's position).
Vector2 ScreenCenterOf(const GameObject& g, const Camera* cam = nullptr);

}  // namespace Engine::RectTransformUtility
