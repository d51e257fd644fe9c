#pragma once
// The touch-gesture recogniser: turns each finger's touches into gestures and delivers every gesture to every
// subscriber, which decides by the picked element whether it is its own.
//
// For one finger, in a frame:
//   goes down:  TouchStart, then TouchDown
//   held:       TouchDown; once held for longTapTime without moving beyond moveTolerance, LongTapStart,
//               and from then on LongTap in every frame it is held (the starting frame included)
//   lifted:     TouchUp, then LongTapEnd when it was a long tap, else SimpleTap when it did not move beyond
//               moveTolerance; a simple tap that goes down within doubleTapTime of the previous simple tap's
//               lift, on the same picked element and within doubleTapDistance of it, also gives DoubleTap.
// Times are unscaled frame time, so a paused game (time scale 0) still recognises taps.
#include <optional>

#include "engine/base/Enum.h"
#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace Engine {

ENGINE_ENUM(GestureType, int, (TouchStart, 0), (TouchDown, 1), (TouchUp, 2), (SimpleTap, 3), (DoubleTap, 4),
            (LongTapStart, 5), (LongTap, 6), (LongTapEnd, 7))

struct Gesture {
    GestureType type = GestureType::TouchStart;
    int fingerIndex = 0;
    int touchCount = 1;
    Vector2 startPosition;
    Vector2 position;       // the touch point when the gesture was made
    Vector2 deltaPosition;  // since the last frame
    float actionTime = 0;   // seconds since the finger went down
    float deltaTime = 0;
    bool isOverGui = false;
    Ref<GameObject> pickedUIElement;  // the UI element under the finger (the one that would take its click)
    Ref<GameObject> pickedObject;     // the touchable scene object under it, when no UI element is
    Ref<Camera> camera;               // the main camera when the gesture was made

    // The touch point as a world point `depth` in front of the camera (screen pixels without one).
    Vector3 GetTouchToWorldPoint(float depth) const;
    // The UI element when over the UI, else the scene object: what "the picked element" means to a button.
    GameObject* picked() const { return isOverGui ? pickedUIElement.Get() : pickedObject.Get(); }
};

struct GestureSettings {
    float longTapTime = 1.0f;         // seconds
    float doubleTapTime = 0.3f;       // seconds between a lift and the next touch
    float moveTolerance = 10.0f;      // screen pixels a tap may wander
    float doubleTapDistance = 50.0f;  // screen pixels between the two taps of a double tap
};

class TouchGestures {
public:
    using Handler = Event<const Gesture&>;
    static Handler& On(GestureType type);
    static GestureSettings& settings();

    // Recognises this frame's touches; the frame loop runs it in the input phase, after raw input.
    static void Update();
};

}  // namespace Engine
