#pragma once
// A small UI for tests: an event system and an overlay canvas over the whole default screen (1080 x 1920,
// canvas origin at the screen centre, one canvas unit per pixel), elements placed by centre and size, and
// scripted touches.
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace UiTestKit {

inline Engine::GameObject* MakeEventSystem() {
    auto* g = Engine::GameObject::Create("EventSystem");
    g->AddComponent<Engine::EventSystem>();
    g->AddComponent<Engine::StandaloneInputModule>();
    return g;
}

inline Engine::GameObject* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
    auto* g = Engine::GameObject::Create(name);
    auto* c = g->AddComponent<Engine::Canvas>();
    c->sortingOrder = sortingOrder;
    auto* rt = g->AddComponent<Engine::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    return g;
}

// An element centred at `centre` (parent's space) of `size`, with an image to be hit when `image`.
inline Engine::GameObject* Element(const char* name, Engine::GameObject* parent, Engine::Vector2 centre,
                                   Engine::Vector2 size, bool image = true) {
    auto* g = Engine::GameObject::Create(name, parent);
    auto* rt = g->AddComponent<Engine::RectTransform>();
    rt->sizeDelta = size;
    g->transform().localPosition = {centre.x, centre.y, 0};
    if (image) g->AddComponent<Engine::Image>();
    return g;
}

inline Engine::Vector2 ScreenOf(const Engine::GameObject* g) {
    return Engine::RectTransformUtility::ScreenCenterOf(*g);
}
// Canvas point (origin at the screen centre) to screen pixels, for the default screen and canvas.
inline Engine::Vector2 At(float x, float y) { return {540 + x, 960 + y}; }

inline void Down(Engine::TestWorld& w, Engine::Vector2 at, int finger = 0) {
    Engine::InputSimulator::TouchBegin(finger, at);
    w.Step();
}
inline void MoveTo(Engine::TestWorld& w, Engine::Vector2 at, int finger = 0) {
    Engine::InputSimulator::TouchMove(finger, at);
    w.Step();
}
inline void Up(Engine::TestWorld& w, Engine::Vector2 at, int finger = 0) {
    Engine::InputSimulator::TouchEnd(finger, at);
    w.Step();
}
inline void Tap(Engine::TestWorld& w, Engine::Vector2 at, int finger = 0) {
    Down(w, at, finger);
    Up(w, at, finger);
}
// Down, `frames` frames held in place, up.
inline void Hold(Engine::TestWorld& w, Engine::Vector2 at, int frames, int finger = 0) {
    Down(w, at, finger);
    w.Steps(frames);
    Up(w, at, finger);
}
// A drag in `steps` equal moves, one per frame, then the lift at the end point.
inline void Drag(Engine::TestWorld& w, Engine::Vector2 from, Engine::Vector2 to, int steps, int finger = 0) {
    Down(w, from, finger);
    for (int i = 1; i <= steps; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(steps);
        MoveTo(w, from + (to - from) * k, finger);
    }
    Up(w, to, finger);
}

}  // namespace UiTestKit
