/*
 * Runs a press, drag and release state machine for each finger, once per Process call. Each touch
 * first refreshes the finger's stored event data with the current hit and movement, then goes
 * through Press when it began, and after that through Release when it ended or Drag otherwise. The
 * stored data carries the pressed object, the drag target and the click count from one frame to
 * the next, so the three steps depend on what the earlier ones left there.
 */
#include "engine/input/StandaloneInputModule.h"

#include "engine/base/StaticReset.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/Input.h"
#include "engine/input/PointerArea.h"
#include "engine/ui/UiRaycast.h"

namespace Engine {

// The result points into the map. Entries are not erased and map nodes do not move, so it stays
// usable while the module lives.
const PointerEventData* StandaloneInputModule::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void StandaloneInputModule::Process() {
    // A copy: handlers may open or close UI, and the touch list is only rebuilt next frame anyway.
    std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        // A finger id seen before gets its old record back, which is how lastPress, clickTime and
        // clickCount outlive a lift.
        PointerEventData& data = pointers_[t.fingerId];
        data.pointerId = t.fingerId;
        data.used = false;
        auto hits = EventSystem::RaycastAll(t.position);
        data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        // Must come before position is overwritten. On a new touch the stored position belongs to
        // the previous one, so the delta is set to zero instead.
        data.delta = t.position - data.position;
        if (t.phase == TouchPhase::Began) data.delta = {};
        data.position = t.position;

        bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (t.phase == TouchPhase::Began) Press(data, data.pointerCurrentRaycast);
        if (released) {
            Release(data, t.phase == TouchPhase::Canceled);
        } else {
            Drag(data);
        }
        // A handler may have disabled or destroyed this component; the remaining touches are then
        // left alone.
        if (!IsActiveAndEnabledSafe()) return;
    }
    // Pointers that are gone keep their data for click counting; nothing else to do for them.
}

bool StandaloneInputModule::IsActiveAndEnabledSafe() const { return !IsDestroyed() && isActiveAndEnabled(); }

void StandaloneInputModule::Press(PointerEventData& data, const RaycastResult& hit) {
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = hit;
    GameObject* over = hit.gameObject.Get();

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An object that has a click handler but no down handler can still become the pressed object.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

    double now = Input::time();
    // With multiClickTime 0.3, presses on the same object at 1.0, 1.2 and 1.6 seconds count 1, 2
    // and 1: each gap is measured from the press before, not from the first.
    if (pressed && pressed == data.lastPress.Get()) {
        data.clickCount = (now - data.clickTime < multiClickTime) ? data.clickCount + 1 : 1;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = over;

    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    // Runs after useDragThreshold was set back to true, so a handler can clear it here for this
    // press.
    if (GameObject* d = data.pointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void StandaloneInputModule::Drag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag) return;
    if (!data.dragging) {
        EventSystem* es = EventSystem::current();
        float threshold = es ? static_cast<float>(es->pixelDragThreshold) : 10.0f;
        Vector2 moved = data.position - data.pressPosition;
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100
        // against 100 and already starts the drag.
        if (data.useDragThreshold && moved.x * moved.x + moved.y * moved.y < threshold * threshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // The press gives way to a drag that another object took.
    if (GameObject* press = data.pointerPress.Get(); press && press != data.pointerDrag.Get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        // Kept so that the next press on this object can still be counted as a repeat.
        data.lastPress = data.pointerPress;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // Read again, because the handlers called above receive the event data and may have changed
    // the drag target.
    if (GameObject* d = data.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data); });
}

void StandaloneInputModule::Release(PointerEventData& data, bool cancelled) {
    GameObject* press = data.pointerPress.Get();
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The click needs the object that would take a click under the lifting finger to be the one
    // pressed; sliding off before lifting gives up without click.
    GameObject* upHandler =
        ExecuteEvents::GetEventHandler<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject.Get());
    if (!cancelled && press && press == upHandler && data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (GameObject* d = data.pointerDrag.Get(); d && data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // When a drag has already taken the press away, pointerPress is empty and the value stored by
    // Drag is kept.
    data.lastPress = data.pointerPress.Get() ? data.pointerPress : data.lastPress;
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
}

}  // namespace Engine

ENGINE_COMPONENT(Engine::StandaloneInputModule)
