#pragma once
// The second, older tween calls some code uses: a delayed call and world or local moves, each known by an
// id that cancels it. They run on the same driver as sequences (scaled frame time) and are not part of any
// pause list.
#include <functional>

#include "engine/base/Math.h"
#include "engine/tween/Ease.h"

namespace Engine {

class GameObject;

namespace LegacyTween {

// Runs fn after `delay` seconds; with an owner, the call is dropped when the owner is destroyed first.
int DelayedCall(float delay, std::function<void()> fn, GameObject* owner = nullptr);
// Moves the object's world (or local) position to `to` in `time` seconds; onComplete runs at the end.
int Move(GameObject* obj, Vector3 to, float time, std::function<void()> onComplete = {}, Ease ease = Ease::Linear);
int MoveLocal(GameObject* obj, Vector3 to, float time, std::function<void()> onComplete = {}, Ease ease = Ease::Linear);
// Stops the call or move where it is, without finishing it; false when the id is not running.
bool Cancel(int id);
// Cancels every move of the object; the number cancelled.
int Cancel(GameObject* obj);
bool IsTweening(int id);

}  // namespace LegacyTween
}  // namespace Engine
