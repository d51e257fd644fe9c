#pragma once
// Touches and keys as the frame sees them. Raw events (from a window backend, or scripted by tests
// through InputSimulator) queue up between frames and are taken in at the start of the next frame's input
// phase; each finger and each key changes state at most once per frame, so a press and a release queued
// together are seen in two successive frames. The mouse acts as one touch (finger id -1), and the first
// touch also drives the mouse state, so code reading either sees the same pointer.
#include <vector>

#include "engine/base/Enum.h"
#include "engine/base/Math.h"

namespace Engine {

ENGINE_ENUM(TouchPhase, int, (Began, 0), (Moved, 1), (Stationary, 2), (Ended, 3), (Canceled, 4))

ENGINE_ENUM(KeyCode, int, (None, 0), (Backspace, 8), (Tab, 9), (Return, 13), (Escape, 27), (Space, 32), (Alpha0, 48),
            (Alpha1, 49), (Alpha2, 50), (Alpha3, 51), (Alpha4, 52), (Alpha5, 53), (Alpha6, 54), (Alpha7, 55),
            (Alpha8, 56), (Alpha9, 57), (A, 97), (B, 98), (C, 99), (D, 100), (E, 101), (F, 102), (G, 103), (H, 104),
            (I, 105), (J, 106), (K, 107), (L, 108), (M, 109), (N, 110), (O, 111), (P, 112), (Q, 113), (R, 114),
            (S, 115), (T, 116), (U, 117), (V, 118), (W, 119), (X, 120), (Y, 121), (Z, 122), (Delete, 127),
            (UpArrow, 273), (DownArrow, 274), (RightArrow, 275), (LeftArrow, 276), (F1, 282), (F2, 283), (F3, 284),
            (F4, 285), (F5, 286), (F6, 287), (F7, 288), (F8, 289), (F9, 290), (F10, 291), (F11, 292), (F12, 293),
            (LeftShift, 304), (LeftControl, 306), (Mouse0, 323), (Mouse1, 324))

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;    // where the finger went down
    Vector2 deltaPosition;  // since the last frame
    float deltaTime = 0;    // since the last change of this touch
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // The finger id the mouse takes when it acts as a touch.
    static constexpr int kMouseFingerId = -1;

    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported() { return true; }

    // With multitouch off only the first finger down is seen; others are ignored until it lifts.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();

    // Unscaled seconds since the world began, counted in double precision for the input timings.
    static double time();

    // Takes in the queued raw events; the frame loop runs it at the start of the input phase.
    static void Update();
};

// Raw input as a window backend or a test produces it, in screen pixels (origin lower left).
namespace InputSimulator {
void TouchBegin(int fingerId, Vector2 screen);
void TouchMove(int fingerId, Vector2 screen);
void TouchEnd(int fingerId, Vector2 screen);
void TouchEnd(int fingerId);  // where the finger last was
void TouchCancel(int fingerId);
void MouseDown(Vector2 screen);
void MouseMove(Vector2 screen);
void MouseUp(Vector2 screen);
void MouseUp();
void KeyDown(KeyCode key);
void KeyUp(KeyCode key);
// Down in the next frame, up in the one after.
void KeyPress(KeyCode key);
// Raw events not yet taken in.
std::size_t Pending();
}  // namespace InputSimulator

}  // namespace Engine
