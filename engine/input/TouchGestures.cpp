/*
 * Classifies each finger's touches by time and distance and raises the matching gestures. Update
 * runs as a frame system: it looks up the finger's record, fills one Gesture with positions, times
 * and the picked object, and then lets the touch phase decide which events Raise sends. Records
 * live from touch down to lift, while the last simple tap is shared by all fingers so that a
 * second tap can be paired with it.
 */
#include "engine/input/TouchGestures.h"

#include <array>
#include <map>

#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/Input.h"

namespace Engine {
namespace {

// Slack for time comparisons, so rounding does not make a hold or tap that lands exactly on its
// limit miss it.
constexpr float kEpsilon = 1e-5f;

struct FingerState {
    double downTime = 0;
    double lastTime = 0;
    Vector2 start;
    bool moved = false;
    bool longTap = false;
};

struct LastTap {
    bool valid = false;
    double liftTime = 0;
    Vector2 position;
    Ref<GameObject> picked;
};

struct State {
    // Indexed by the GestureType value, 0 to 7; a new type needs a larger array.
    std::array<Event<const Gesture&>, 8> handlers;
    GestureSettings settings;
    std::map<int, FingerState> fingers;
    LastTap lastTap;
};

State& S() {
    static State s;
    return s;
}
// Replaces the whole state, so subscriptions and changed settings go along with the finger
// records.
StaticReset reset{[] { S() = State{}; }};
FrameSystem gestureSystem{FramePhase::Input, 10, &TouchGestures::Update};

GameObject* ClickTarget(GameObject* hit) {
    if (!hit) return nullptr;
    GameObject* handler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // Falls back to the hit object itself, so things without a click handler can still be picked.
    return handler ? handler : hit;
}

// Takes the gesture by value: the caller's copy stays unchanged and can be raised again under
// another type.
void Raise(GestureType type, Gesture g) {
    g.type = type;
    S().handlers[static_cast<int>(type)].Invoke(g);
}

}  // namespace

Vector3 Gesture::GetTouchToWorldPoint(float depth) const {
    Camera* cam = camera.Get();
    if (!cam) return {position.x, position.y, depth};
    return cam->ScreenToWorldPoint({position.x, position.y, depth});
}

TouchGestures::Handler& TouchGestures::On(GestureType type) { return S().handlers[static_cast<int>(type)]; }
GestureSettings& TouchGestures::settings() { return S().settings; }

void TouchGestures::Update() {
    auto& s = S();
    const GestureSettings& cfg = s.settings;
    const double now = Input::time();
    std::vector<Touch> touches = Input::touches();
    const int count = static_cast<int>(touches.size());
    if (touches.empty()) return;
    Ref<Camera> camera = Camera::main();

    for (const Touch& t : touches) {
        FingerState& f = s.fingers[t.fingerId];
        if (t.phase == TouchPhase::Began) f = FingerState{now, now, t.position, false, false};

        Gesture g;
        g.fingerIndex = t.fingerId;
        g.touchCount = count;
        g.startPosition = f.start;
        g.position = t.position;
        g.deltaPosition = t.deltaPosition;
        g.actionTime = static_cast<float>(now - f.downTime);
        // Read before lastTime moves on; it is 0 in the frame the finger goes down.
        g.deltaTime = static_cast<float>(now - f.lastTime);
        g.camera = camera;
        f.lastTime = now;
        if (GameObject* ui = EventSystem::UIElementAt(t.position)) {
            g.isOverGui = true;
            g.pickedUIElement = ClickTarget(ui);
        } else {
            g.pickedObject = ClickTarget(EventSystem::SceneObjectAt(t.position));
        }
        Vector2 off = t.position - f.start;
        // Stays set once the finger has strayed, so returning to the start does not make it a tap
        // again. At a tolerance of 10, exactly 10 pixels is still within it.
        if (off.x * off.x + off.y * off.y > cfg.moveTolerance * cfg.moveTolerance) f.moved = true;

        switch (t.phase) {
            case TouchPhase::Began:
                Raise(GestureType::TouchStart, g);
                Raise(GestureType::TouchDown, g);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Raise(GestureType::TouchDown, g);
                // Movement matters only until the long tap starts; after that the finger may
                // wander and LongTap goes on.
                if (!f.longTap && !f.moved && g.actionTime + kEpsilon >= cfg.longTapTime) {
                    f.longTap = true;
                    Raise(GestureType::LongTapStart, g);
                }
                if (f.longTap) Raise(GestureType::LongTap, g);
                break;
            case TouchPhase::Ended: {
                Raise(GestureType::TouchUp, g);
                if (f.longTap) {
                    Raise(GestureType::LongTapEnd, g);
                } else if (!f.moved) {
                    Raise(GestureType::SimpleTap, g);
                    auto& last = s.lastTap;
                    Vector2 d = f.start - last.position;
                    // The gap runs from the first lift to the second touch down: a lift at 2.0 and
                    // a touch at 2.25 fit a limit of 0.3, however late the second lift comes. Two
                    // taps that both picked nothing count as the same target.
                    bool doubleTap = last.valid && f.downTime - last.liftTime <= cfg.doubleTapTime + kEpsilon &&
                                     d.x * d.x + d.y * d.y <= cfg.doubleTapDistance * cfg.doubleTapDistance &&
                                     last.picked.Get() == g.picked();
                    if (doubleTap) {
                        last.valid = false;  // a third tap starts a new pair
                        Raise(GestureType::DoubleTap, g);
                    } else {
                        // A tap that completes no pair becomes the first half of a possible next
                        // one.
                        last = {true, now, f.start, Ref<GameObject>(g.picked())};
                    }
                }
                // Ends the life of the reference f, so nothing may use it after this.
                s.fingers.erase(t.fingerId);
                break;
            }
            case TouchPhase::Canceled:
                // A cancelled touch still gets its TouchUp and LongTapEnd, but is no tap and
                // leaves lastTap as it was.
                Raise(GestureType::TouchUp, g);
                if (f.longTap) Raise(GestureType::LongTapEnd, g);
                s.fingers.erase(t.fingerId);
                break;
        }
    }
}

}  // namespace Engine
