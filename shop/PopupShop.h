#pragma once
// The shop: tabs 0 diamonds, 1 boosters, 2 bundles, 3 VIP, switched by toggles. It is built on its first
// opening and kept; each tab's content is built once from its template under `container` and initialised
// each time its tab is shown. Closing saves the player and hides it; then the opener's exit action runs,
// or, with none, the close pacing follows the shop with a free-diamond video or an offer turn, at most
// once per `duration` minutes of the pacing record.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/task/Task.h"
#include "foundation/popup/PopupBase.h"

namespace Engine {
class Toggle;
}
class LanguageTextManager;

class PopupShop : public PopupBase {
public:
    static constexpr const char* LastTimeKey = "last_time_show_popup";
    static constexpr const char* IndexKey = "close_shop_show_index1";

    Engine::Ref<LanguageTextManager> title;
    Engine::Ref<Engine::Toggle> diamond, booster, bundle, vip;
    Engine::Prefab diamondTabReference, boosterTabReference, bundleTabReference, vipTabReference;
    Engine::Ref<Engine::GameObject> container;
    Engine::Ref<Engine::GameObject> EventObject;
    Engine::Ref<Panterra::Utility::BaseButton> buttonClose;  // runs Close, as the back key does
    ENGINE_FIELDS_BASE(PopupShop, PopupBase, title, diamond, booster, bundle, vip, diamondTabReference,
                       boosterTabReference, bundleTabReference, vipTabReference, container, EventObject, buttonClose)

    int indexTab = 0;  // the tab last asked for
    Engine::Ref<Engine::GameObject> diamondContainer, boosterContainer, bundleContainer, vipContainer;
    Action exit;  // the current opening's exit action

    // One opening: the tab's title and toggle; a first opening (isInit false) also shows the tab at once.
    virtual void Initialized(Action actionExit, int index, bool isInit);
    void InitDiamond();
    void InitBooster();
    void InitBundle();
    void InitVip();
    // After a VIP purchase: the VIP tab updates 2 s later, when it was built.
    void ShowVip();
    // Pops the stack, saves the player and hides; the continuation follows the hide.
    void Close();
    using PopupBase::Close;
    // What follows a close: the exit action, else the close pacing.
    void ContinueAfterClose();

    void Start() override;

private:
    Engine::Task<> UpdateVipLater();
    void ShowTab(int index, Engine::Ref<Engine::GameObject>& content, const Engine::Prefab& reference);
};
