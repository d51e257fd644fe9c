/*
 * Turns queued raw events into the touch, key and mouse state that the rest of a frame reads.
 * InputSimulator only appends to the queue; Update clears the last frame's one-frame flags,
 * applies what this frame may take through Apply, then derives the mouse from the first touch.
 * Everything lives in one State object, and the getters just read it, so their answers hold steady
 * from one Update to the next.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/base/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

enum class RawKind { Begin, Move, End, EndInPlace, Cancel, KeyDown, KeyUp, MouseMove };

struct RawEvent {
    RawKind kind;
    int finger = 0;
    Vector2 pos;
    KeyCode key = KeyCode::None;
};

struct State {
    std::vector<RawEvent> queue;
    std::vector<Touch> touches;    // in the order the fingers went down
    std::set<int> ignoredFingers;  // went down while multitouch was off and another finger was down
    bool multiTouch = true;
    // held lasts from press to release; down and up are emptied at each Update, so they describe
    // one frame.
    std::set<KeyCode> held, down, up;
    Vector2 mouse;
    bool mouseHeld = false, mouseDown = false, mouseUp = false;
    bool mouseTouchDown = false;  // the mouse button is down, acting as a touch
    double time = 0;
};

State& S() {
    static State s;
    return s;
}
// Also drops events still queued and turns multitouch back on.
StaticReset reset{[] { S() = State{}; }};
FrameSystem inputSystem{FramePhase::Input, 0, &Input::Update};

// The pointer goes into the touches vector, so adding or erasing a touch can invalidate it.
Touch* FindTouch(State& s, int finger) {
    for (auto& t : s.touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

bool Apply(State& s, const RawEvent& e) {
    switch (e.kind) {
        case RawKind::Begin: {
            if (Touch* t = FindTouch(s, e.finger)) {
                // A second begin for a finger that is down reads as a move there.
                t->deltaPosition = e.pos - t->position;
                t->position = e.pos;
                t->phase = TouchPhase::Moved;
                return true;
            }
            s.ignoredFingers.erase(e.finger);
            // No touch is created for this finger, so its later moves and its end find nothing to
            // change. It stays unseen until it begins again, even if the first finger lifts before
            // it.
            if (!s.multiTouch && !s.touches.empty()) {
                s.ignoredFingers.insert(e.finger);
                return true;
            }
            Touch t;
            t.fingerId = e.finger;
            // rawPosition is set only here and keeps the starting point while position follows the
            // finger.
            t.position = t.rawPosition = e.pos;
            t.phase = TouchPhase::Began;
            s.touches.push_back(t);
            return true;
        }
        case RawKind::Move: {
            Touch* t = FindTouch(s, e.finger);
            // The finger is ignored or was never down; a move alone must not create a touch.
            if (!t) return true;
            t->deltaPosition = e.pos - t->position;
            t->position = e.pos;
            t->phase = TouchPhase::Moved;
            return true;
        }
        case RawKind::End:
        case RawKind::EndInPlace: {
            Touch* t = FindTouch(s, e.finger);
            if (!t) {
                s.ignoredFingers.erase(e.finger);
                return true;
            }
            // EndInPlace carries no position. Using its default would make the touch jump to the
            // origin as it lifts.
            if (e.kind == RawKind::End) {
                t->deltaPosition = e.pos - t->position;
                t->position = e.pos;
            }
            // The touch stays in the list so this frame's readers can see it end; the next Update
            // removes it.
            t->phase = TouchPhase::Ended;
            return true;
        }
        case RawKind::Cancel: {
            Touch* t = FindTouch(s, e.finger);
            if (!t) {
                s.ignoredFingers.erase(e.finger);
                return true;
            }
            t->phase = TouchPhase::Canceled;
            return true;
        }
        case RawKind::KeyDown:
            // The insert succeeds only for a key not yet held, so repeated key-downs while it is
            // held do not report a new press.
            if (s.held.insert(e.key).second) s.down.insert(e.key);
            return true;
        case RawKind::KeyUp:
            // Releasing a key that is not held erases nothing and reports nothing.
            if (s.held.erase(e.key)) s.up.insert(e.key);
            return true;
        case RawKind::MouseMove: s.mouse = e.pos; return true;
    }
    return true;
}

void Queue(RawEvent e) { S().queue.push_back(e); }

}  // namespace

void Input::Update() {
    auto& s = S();
    s.time += Time::unscaledDeltaTime;
    // Runs before new events are applied, so a finger that lifted last frame and begins again gets
    // a fresh touch instead of being read as a move.
    std::erase_if(s.touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        // The default for a finger without an event this frame; Apply overwrites it when there is
        // one.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        t.deltaTime += Time::unscaledDeltaTime;
    }
    s.down.clear();
    s.up.clear();
    s.mouseDown = s.mouseUp = false;

    // One change per finger and per key in a frame; what is left waits, in order, for the next frame.
    std::set<int> fingersDone;
    std::set<KeyCode> keysDone;
    std::vector<RawEvent> later;
    for (auto& e : s.queue) {
        bool isKey = e.kind == RawKind::KeyDown || e.kind == RawKind::KeyUp;
        // Hover moves are exempt from the limit, so the last one queued wins. They carry finger 0
        // as filler, and recording it as done would hold back a real touch with that id.
        if (e.kind == RawKind::MouseMove) {
            Apply(s, e);
            continue;
        }
        // Begin, Move and End queued together for finger 1 take three frames: Begin now, Move in
        // the next, End in the one after. Once one event waits, the later ones for the same finger
        // wait behind it, which keeps their order.
        if (isKey ? keysDone.count(e.key) != 0 : fingersDone.count(e.finger) != 0) {
            later.push_back(e);
            continue;
        }
        Apply(s, e);
        if (isKey) keysDone.insert(e.key);
        else fingersDone.insert(e.finger);
        if (!isKey)
            if (Touch* t = FindTouch(s, e.finger)) t->deltaTime = 0;
    }
    // What was held back becomes the queue, ahead of events that arrive before the next Update.
    s.queue.swap(later);

    // The first touch drives the mouse.
    bool wasHeld = s.mouseHeld;
    if (!s.touches.empty()) {
        const Touch& p = s.touches.front();
        s.mouse = p.position;
        // A canceled touch releases the mouse just as an ended one does.
        s.mouseHeld = p.phase != TouchPhase::Ended && p.phase != TouchPhase::Canceled;
        if (p.phase == TouchPhase::Began) s.mouseDown = true;
        // Up is reported only if the button was held in the frame before.
        if (!s.mouseHeld) s.mouseUp = wasHeld;
    } else {
        s.mouseHeld = false;
        if (wasHeld) s.mouseUp = true;
    }
}

double Input::time() { return S().time; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw std::out_of_range("Input.GetTouch: index " + std::to_string(index) + " out of range");
    // Returns a copy, which stays as it is; the reference from touches() shows changes made by the
    // next Update.
    return t[index];
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::multiTouchEnabled() { return S().multiTouch; }
// Affects only fingers that begin later; touches already down carry on.
void Input::SetMultiTouchEnabled(bool enabled) { S().multiTouch = enabled; }
Vector2 Input::mousePosition() { return S().mouse; }
// Touches are the only source of button state, so buttons other than 0 read as not pressed.
bool Input::GetMouseButton(int button) { return button == 0 && S().mouseHeld; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().mouseDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().mouseUp; }
bool Input::GetKey(KeyCode key) { return S().held.count(key) != 0; }
bool Input::GetKeyDown(KeyCode key) { return S().down.count(key) != 0; }
bool Input::GetKeyUp(KeyCode key) { return S().up.count(key) != 0; }
// A first touch going down counts too, since it sets mouseDown.
bool Input::anyKeyDown() { return !S().down.empty() || S().mouseDown; }

namespace InputSimulator {
void TouchBegin(int fingerId, Vector2 screen) { Queue({RawKind::Begin, fingerId, screen}); }
void TouchMove(int fingerId, Vector2 screen) { Queue({RawKind::Move, fingerId, screen}); }
void TouchEnd(int fingerId, Vector2 screen) { Queue({RawKind::End, fingerId, screen}); }
void TouchEnd(int fingerId) { Queue({RawKind::EndInPlace, fingerId, {}}); }
void TouchCancel(int fingerId) { Queue({RawKind::Cancel, fingerId, {}}); }
void MouseDown(Vector2 screen) {
    // Set when queued, not when Update applies the press, so a MouseMove queued right after it
    // already becomes a finger move.
    S().mouseTouchDown = true;
    Queue({RawKind::Begin, Input::kMouseFingerId, screen});
}
void MouseMove(Vector2 screen) {
    // With the button up there is no touch to move, so only the mouse position changes.
    if (S().mouseTouchDown) Queue({RawKind::Move, Input::kMouseFingerId, screen});
    else Queue({RawKind::MouseMove, 0, screen});
}
void MouseUp(Vector2 screen) {
    S().mouseTouchDown = false;
    Queue({RawKind::End, Input::kMouseFingerId, screen});
}
void MouseUp() {
    S().mouseTouchDown = false;
    Queue({RawKind::EndInPlace, Input::kMouseFingerId, {}});
}
void KeyDown(KeyCode key) { Queue({RawKind::KeyDown, 0, {}, key}); }
void KeyUp(KeyCode key) { Queue({RawKind::KeyUp, 0, {}, key}); }
// Both events may be queued at once because Update takes one change per key: the release waits a
// frame.
void KeyPress(KeyCode key) {
    KeyDown(key);
    KeyUp(key);
}
// Includes events the last Update held back, so it can be above zero right after an Update.
std::size_t Pending() { return S().queue.size(); }
}  // namespace InputSimulator

}  // namespace Engine
