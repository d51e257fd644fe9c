#include "map/RealMenuController.h"

#include <algorithm>
#include <exception>

#include "data/MenuController.h"
#include "data/gamedata/DataAssetJson.h"
#include "data/gamedata/ECountry.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/utility/Util.h"
#include "map/CountryMenu.h"
#include "map/MenuCreatCoinGemHandle.h"
#include "map/ScrollViewLayout.h"
#include "map/UserInfoUi.h"

using Panterra::UserData::UserDatabaseController;
using VeloraModule::Utility::Util;

void RealMenuController::Awake() { ServiceLocator::Instance().Register<RealMenuController>(this); }

void RealMenuController::Start() {
    // What the last level carried is credited here until the reward fly-ins move it into the counters.
    if (Panterra::UserData::MainPlayerData::currentPlayer) {
        try {
            UserDatabaseController::CreditCarriedReward();
        } catch (const std::exception& e) {
            Engine::LogError(std::string("RealMenuController: the carried reward: ") + e.what());
        }
    }
    Engine::Run(LoadCountryMenu(), this);
}

void RealMenuController::OnDestroy() { ServiceLocator::Instance().Remove<RealMenuController>(this); }

void RealMenuController::CallbackToUpgrade(std::function<void()> callBack) {
    Engine::LogError("Upgrade!!!");
    if (callBack) callBack();
}

Engine::Task<> RealMenuController::LoadCountryMenu() {
    auto loaded = Engine::WaitUntil([] {
        auto* menu = FindService<Panterra::Controller::MenuController>();
        return menu && menu->isLoaded;
    });
    co_await loaded;
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();

    const std::string country = UserDatabaseController::UserAssetCurrentCountry();
    if (country == "Paris" || country == "Japan" || country == "Italy") {
        Engine::LogWarning("RealMenuController: " + country + "'s road comes with its bundle; no road is shown");
        co_return;
    }
    const auto id = Engine::EnumParse<Panterra::GameData::ECountry>(country);
    const std::size_t index = id ? static_cast<std::size_t>(static_cast<int>(*id) - 1) : countryMenus.data.size();
    if (index >= countryMenus.data.size() || countryMenus.data[index].key.empty()) {
        Engine::LogWarning("RealMenuController: no road template for the country '" + country + "'");
        co_return;
    }
    Engine::Transform* parent = mainMenuCanvasScaler.IsLive() ? &mainMenuCanvasScaler->transform() : &transform();
    Engine::GameObject* road = Engine::Instantiate(countryMenus.data[index], parent);
    ::CountryMenu* menu = road ? road->GetComponent<::CountryMenu>() : nullptr;
    if (!menu) {
        Engine::LogError("RealMenuController: the road template of '" + country + "' has no CountryMenu");
        co_return;
    }
    CountryMenu = menu;
    RoadScrollViewLayout = menu->scrollViewLayout;
    if (RoadScrollViewLayout.IsLive() && RoadScrollViewLayout->followScroll.size() > 2)
        TruckScrollObj = RoadScrollViewLayout->followScroll[2];
}

void RealMenuController::MoveCameraWhenObjectOnRoad(Engine::GameObject* obj, std::function<void()> callback,
                                                    float time) {
    if (!obj) return;
    Engine::Ref<Engine::GameObject> target(obj);
    auto move = [](RealMenuController* self, Engine::Ref<Engine::GameObject> target, std::function<void()> callback,
                   float time) -> Engine::Task<> {
        auto ready = Engine::WaitUntil([self] {
            return self->CountryMenu.IsLive() && self->RoadScrollViewLayout.IsLive() &&
                   self->RoadScrollViewLayout->scrollRect.IsLive() &&
                   self->RoadScrollViewLayout->scrollRect->content.IsLive();
        });
        co_await ready;
        if (!target.IsLive()) co_return;
        Engine::ScrollRect* scroll = self->RoadScrollViewLayout->scrollRect.Get();
        auto* rect = target->GetComponent<Engine::RectTransform>();
        if (!rect) {
            Engine::LogError("RealMenuController: '" + target->Path() + "' has no rectangle to scroll to");
            co_return;
        }
        const float x = Util::SwitchToRectTransform2(rect, scroll->content.Get()).x;
        co_await self->MoveScrollTo(scroll, x, time, std::move(callback));
    };
    Engine::Run(move(this, target, std::move(callback), time), this);
}

Engine::Task<> RealMenuController::MoveScrollTo(Engine::ScrollRect* scrollRect, float x, float time,
                                                std::function<void()> callback) {
    Engine::Ref<Engine::ScrollRect> scroll(scrollRect);
    co_await Engine::NextFrame();
    if (!scroll.IsLive() || !scroll->content.IsLive()) co_return;
    Engine::Ref<Engine::RectTransform> content = scroll->content;
    const Engine::Vector3 start = content->transform().localPosition;
    float width = 0;
    if (menuCreatCoinGemHandle.IsLive())
        if (auto* r = menuCreatCoinGemHandle->gameObject().GetComponent<Engine::RectTransform>())
            width = r->rect().width;
    const float delta = width * 0.5f - x - start.x;
    if (start.x + delta > 0 || time <= 0) {
        if (callback) callback();
        co_return;
    }
    // The last frame lands on the target rather than passing it by part of a frame.
    float elapsed = 0;
    for (;;) {
        elapsed = std::min(elapsed + Engine::Time::deltaTime, time);
        if (!content.IsLive()) co_return;
        Engine::Vector3& p = content->transform().localPosition;
        p.x = start.x + elapsed * delta / time;
        if (elapsed >= time) break;
        co_await Engine::NextFrame();
    }
    if (callback) callback();
}

void RealMenuController::MoveCameraFocusOnObject(Engine::ScrollRect* scrollObj, Engine::GameObject* obj,
                                                 std::function<void()> onScrollDone) {
    auto focus = [](RealMenuController* self, Engine::Ref<Engine::ScrollRect> scroll,
                    Engine::Ref<Engine::GameObject> target, std::function<void()> done) -> Engine::Task<> {
        auto ready = Engine::WaitUntil([self] { return self->CountryMenu.IsLive(); });
        co_await ready;
        if (!scroll.IsLive() || !scroll->content.IsLive() || !target.IsLive()) co_return;
        auto* rect = target->GetComponent<Engine::RectTransform>();
        const float w = scroll->content->rect().width;
        if (rect && w > 0 && self->RoadScrollViewLayout.IsLive()) {
            const float x = Util::SwitchToRectTransform2(rect, scroll->content.Get()).x;
            self->RoadScrollViewLayout->tweener.ScrollHorizontal(std::min((x - 190) / w, 1.0f), 0.3f);
        }
        co_await Engine::Delay(0.4f);
        if (done) done();
    };
    Engine::Run(focus(this, Engine::Ref<Engine::ScrollRect>(scrollObj), Engine::Ref<Engine::GameObject>(obj),
                      std::move(onScrollDone)),
                this);
}

ENGINE_COMPONENT(RealMenuController)
