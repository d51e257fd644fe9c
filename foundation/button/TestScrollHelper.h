#pragma once
// Sits on a button inside a scroll view: hands the drags it receives on to the scroll view, and tells the
// button, through isDrag, that the click ending a drag is no tap.
#include "engine/input/PointerEventData.h"
#include "engine/ui/ScrollRect.h"

class TestScrollHelper : public Engine::Component,
                         public Engine::IBeginDragHandler,
                         public Engine::IDragHandler,
                         public Engine::IEndDragHandler {
public:
    Engine::Ref<Engine::ScrollRect> scrollRect;  // the nearest scroll view above when not set
    bool isDrag = false;                         // from drag start to drag end
    ENGINE_FIELDS(TestScrollHelper, scrollRect)

    void Awake() override;
    void OnDisable() override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

private:
    Engine::ScrollRect* Scroll();
};
