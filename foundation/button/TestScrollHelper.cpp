#include "foundation/button/TestScrollHelper.h"
#include "engine/core/ComponentRegistrar.h"

void TestScrollHelper::Awake() { Scroll(); }

Engine::ScrollRect* TestScrollHelper::Scroll() {
    if (Engine::ScrollRect* s = scrollRect.Get()) return s;
    if (Engine::GameObject* p = gameObject().parent()) scrollRect = p->GetComponentInParent<Engine::ScrollRect>();
    return scrollRect.Get();
}

// A drag cut short by disabling sends no end; the next click must not be taken for the end of a drag.
void TestScrollHelper::OnDisable() { isDrag = false; }

void TestScrollHelper::OnBeginDrag(Engine::PointerEventData& eventData) {
    isDrag = true;
    if (Engine::ScrollRect* s = Scroll()) s->OnBeginDrag(eventData);
}

void TestScrollHelper::OnDrag(Engine::PointerEventData& eventData) {
    if (Engine::ScrollRect* s = Scroll()) s->OnDrag(eventData);
}

void TestScrollHelper::OnEndDrag(Engine::PointerEventData& eventData) {
    if (Engine::ScrollRect* s = Scroll()) s->OnEndDrag(eventData);
    isDrag = false;
}

ENGINE_COMPONENT(TestScrollHelper)
