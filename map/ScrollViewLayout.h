#pragma once
// The road's scroll view: it copies the road's normalised position to its follower layers, keeps the
// road's horizontal position in the country's record, and scrolls the road onto a level's button.
#include <cstdint>
#include <vector>

#include "engine/task/Task.h"
#include "engine/ui/ScrollRect.h"
#include "map/ScrollRectTweener.h"

class MapLevelHandle;

class ScrollViewLayout : public Engine::Component {
public:
    bool isHorizontal = true;  // copy value changes to the followers
    bool isScroll = false;     // ScrollAtMapLevel moved the road onto a level (the replay tutorial waits for it)
    ScrollRectTweener tweener;
    Engine::Ref<Engine::ScrollRect> scrollRect;                 // the road: its content is the moving road
    std::vector<Engine::Ref<Engine::ScrollRect>> followScroll;  // the third holds the cupcake building
    ENGINE_FIELDS(ScrollViewLayout, isHorizontal, scrollRect, followScroll)

    // isScroll cleared; the tweener takes the scroll view and its drag flags; value changes reach
    // ScrollChangeCallback until the object is disabled.
    void Awake() override;
    void OnDisable() override;

    // With isHorizontal, every follower takes the road's normalised position.
    void ScrollChangeCallback(Engine::Vector2 value);
    // The road's normalised x into the country's record (scrollPositionX).
    void SaveNornallizedPosition();
    // The road at (stored x, 1).
    void LoadNormallizedPosition();
    // Once the menu has its road: the first button of the current map level, when any, to ScrollAtMapLevel.
    Engine::Task<> GetCurrentMapLevel();
    // Once the road has a width: the road moved so that the button's root sits in the middle of the view,
    // clamped at the road's far end; a button within half a view of the start moves nothing and leaves
    // isScroll as it was.
    Engine::Task<> ScrollAtMapLevel(MapLevelHandle* mapLevelHandle);

private:
    std::uint64_t valueChangedId_ = 0;
    bool listening_ = false;
};
