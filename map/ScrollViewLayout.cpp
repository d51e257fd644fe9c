/*
 * Ties the road's scroll view to its follower layers, to the stored position and to the current
 * level's button. Awake subscribes to the view's value changes, which ScrollChangeCallback passes
 * on to the followers until OnDisable unsubscribes. GetCurrentMapLevel waits for the menu, finds
 * the button and hands it to ScrollAtMapLevel, which waits for the layout before it moves the
 * content.
 */
#include "map/ScrollViewLayout.h"

#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/utility/Util.h"
#include "map/CountryMenu.h"
#include "map/LevelButtonContainer.h"
#include "map/MapLevelHandle.h"
#include "map/RealMenuController.h"

using Panterra::UserData::UserDatabaseController;
using VeloraModule::Utility::Util;

void ScrollViewLayout::Awake() {
    isScroll = false;
    Engine::ScrollRect* rect = scrollRect.Get();
    if (!rect) {
        Engine::LogError("ScrollViewLayout: '" + gameObject().Path() + "' has no scroll rect");
        return;
    }
    tweener.Initialize(rect, rect->horizontal, rect->vertical);
    valueChangedId_ = rect->onValueChanged.AddListener([this](Engine::Vector2 v) { ScrollChangeCallback(v); });
    listening_ = true;
}

void ScrollViewLayout::OnDisable() {
    // The scroll view may be gone before this component; the flag also keeps a second disable, or
    // one after a failed Awake, from removing a listener that isn't there.
    if (listening_ && scrollRect.IsLive()) scrollRect->onValueChanged.RemoveListener(valueChangedId_);
    listening_ = false;
    tweener.Kill();
}

void ScrollViewLayout::ScrollChangeCallback(Engine::Vector2 value) {
    if (!isHorizontal) return;
    for (auto& follower : followScroll)
        if (follower.IsLive()) follower->SetNormalizedPosition(value);
}

void ScrollViewLayout::SaveNornallizedPosition() {
    if (!scrollRect.IsLive()) return;
    UserDatabaseController::UpDateScrollCurrentPositionX(scrollRect->horizontalNormalizedPosition());
}

void ScrollViewLayout::LoadNormallizedPosition() {
    if (!scrollRect.IsLive()) return;
    scrollRect->SetNormalizedPosition({UserDatabaseController::UserAssetCurrentScrollPositionX(), 1.0f});
}

Engine::Task<> ScrollViewLayout::GetCurrentMapLevel() {
    const int level = UserDatabaseController::UserAssetCurrentMapLevel();
    auto hasRoad = Engine::WaitUntil([] {
        auto* menu = FindService<RealMenuController>();
        return menu && menu->CountryMenu.IsLive();
    });
    co_await hasRoad;
    auto* menu = FindService<RealMenuController>();
    // Looked up afresh and checked again, because the pointer seen inside the wait isn't kept.
    if (!menu || !menu->CountryMenu.IsLive()) co_return;
    LevelButtonContainer* container = menu->CountryMenu->levelButtonContainer.Get();
    if (!container) co_return;
    for (auto& button : container->mapLevelButton) {
        if (!button.IsLive() || button->level != level) continue;
        co_await ScrollAtMapLevel(button.Get());
        co_return;
    }
}

Engine::Task<> ScrollViewLayout::ScrollAtMapLevel(MapLevelHandle* mapLevelHandle) {
    if (!mapLevelHandle || !scrollRect.IsLive()) co_return;
    // A tracked reference, as the button can be destroyed while the coroutine waits for the width.
    Engine::Ref<MapLevelHandle> button(mapLevelHandle);
    // Before the layout has run the content has no width, and the clamp below would then pin the
    // road at 0.
    auto hasWidth = Engine::WaitUntil([this] {
        return scrollRect.IsLive() && scrollRect->content.IsLive() && scrollRect->content->rect().width > 0;
    });
    co_await hasWidth;
    if (!button.IsLive() || !button->root.IsLive() || !scrollRect.IsLive()) co_return;
    Engine::RectTransform* content = scrollRect->content.Get();
    auto* view = scrollRect->gameObject().GetComponent<Engine::RectTransform>();
    if (!view) co_return;
    const float x = Util::SwitchToRectTransform2(button->root.Get(), content).x;
    // The content offset that puts x at mid-view. With a view 1000 wide, x = 1800 gives -1300 and
    // the road moves left by that much; x = 300 gives 200, which would pull the road's start into
    // the view, so the road stays put.
    const float a = view->rect().width * 0.5f - x;
    if (a > 0) co_return;
    const float width = content->rect().width;
    Engine::Vector3& p = content->transform().localPosition;
    // The offset is kept between -width and 0: for content 5000 wide, -5200 becomes -5000. p
    // refers to the transform's own position, so this assignment is the move, and y and z keep
    // their values.
    p.x = a < -width ? -width : a;
    isScroll = true;
}

ENGINE_COMPONENT(ScrollViewLayout)
