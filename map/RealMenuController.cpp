/*
 * Drives the menu scene from its first frame to the start of the next level. Awake registers the
 * controller with the service locator and picks the music; Start then launches the timers and the
 * routine that builds the current country's road. The references to that road are the shared
 * state: the scrolling routines wait for them, and the search for a level's button gives nothing
 * until they are set. After a win, control passes through callbacks in a fixed order: offer,
 * tutorial, rating, then the next level's button. Much of this runs as tasks spread over several
 * frames, so references are tested again after a wait before they are used.
 */
#include "map/RealMenuController.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "app/AssetBundleManager.h"
#include "app/Loader.h"
#include "data/BridgeDataHandle.h"
#include "data/MenuController.h"
#include "data/firebase/FirebaseHandler.h"
#include "data/gamedata/DataAssetJson.h"
#include "data/gamedata/ECountry.h"
#include "data/gamedata/RestaurantData.h"
#include "data/remote/FirebaseEvents.h"
#include "data/remote/RemoteConfigDefaults.h"
#include "data/social/FacebookManager.h"
#include "data/userdata/Country.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/GlobalFunction.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/utility/Util.h"
#include "level/BoosterController.h"
#include "level/ParticlePlay.h"
#include "level/records/LevelMission.h"
#include "map/CountryMenu.h"
#include "map/LevelButtonContainer.h"
#include "map/MapLevelHandle.h"
#include "map/MenuCreatCoinGemHandle.h"
#include "map/PopupStartLevel.h"
#include "map/ScrollViewLayout.h"
#include "map/UserInfoUi.h"
#include "platform/backend/RemoteConfig.h"
#include "retention/CupcakeButton.h"
#include "retention/records/FreeReward.h"
#include "shop/OfferScheduler.h"
#include "shop/ShopButton.h"
#include "tutorial/TutorialController.h"

using Panterra::UserData::UserDatabaseController;
using VeloraModule::Utility::Util;

namespace {
// Picks the branch in LoadCountryMenu: these names take their road from the loaded bundle objects,
// other names from countryMenus. The comparison is case-sensitive, so "paris" would go to the
// template branch.
bool IsBundleCountry(const std::string& country) {
    return country == "Paris" || country == "Japan" || country == "Italy";
}
// Works byte by byte. The unsigned char parameter matters: a byte above 127 passed to tolower as a
// negative number is undefined behaviour.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

void RealMenuController::Awake() {
    auto* popups = FindService<PopupController>();
    if (popups) {
        popups->ResetPopup();
        if (popups->canvasPopup.IsLive() && mainMenuCanvasScaler.IsLive())
            if (auto* scaler = popups->canvasPopup->gameObject().GetComponent<Engine::CanvasScaler>())
                mainMenuCanvasScaler->referenceResolution = scaler->referenceResolution;
    }
    // Comes before the sound setup because that part has several early returns; without a sound
    // service or any music the controller can still be found.
    ServiceLocator::Instance().Register<RealMenuController>(this);
    auto* sound = FindService<VeloraModule::Sound::SoundManager>();
    if (!sound) return;
    try {
        // Music is started only when both calls return. A throw from either is logged and leaves
        // the menu silent, with the rest of the controller working.
        sound->InitSoundAssetInScene(soundMenu);
        sound->InitilizeClipDictionary();
    } catch (const std::exception& e) {
        Engine::LogError(std::string("RealMenuController: the menu's sound set: ") + e.what());
        return;
    }
    // The end of the range is exclusive: the last clip of the set is the upgrade board's music.
    const int musics = static_cast<int>(soundMenu.BackGroundMusics().size());
    // An empty set has to stop here: below, the range would end at -1 and front() would be called
    // on an empty list.
    if (musics == 0) return;
    // With 4 clips the range is 0 to 3, so the pick is among indices 0, 1 and 2. With a single
    // clip the range is 0 to 0 and holds nothing; an empty result falls back to the first clip on
    // the next line.
    const std::string clip = sound->RandomBgm(0, musics - 1, UserDatabaseController::UserAssetCurrentCountry());
    const std::string chosen = clip.empty() ? soundMenu.BackGroundMusics().front().name : clip;
    sound->PlayBackgroundMusic(chosen, true, 1, 0, 0.25f, 3, nullptr, nullptr);
}

void RealMenuController::Start() {
    // The player test must stay on the left: the Facebook id is read only once a current player is
    // known to exist.
    const bool hasFacebook =
        Panterra::UserData::MainPlayerData::currentPlayer && !UserDatabaseController::UserFacebookId().empty();
    // Friends are requested only while the list is empty, so coming back to the menu with a filled
    // list sends no second request.
    if (hasFacebook)
        if (auto* facebook = FindService<FacebookManager>(); facebook && facebook->listFriendData.empty())
            facebook->GetFriends(nullptr);
    Engine::Run(LoadCountryMenu(), this);
    Engine::Run(Repeat(FreeRewardCheckSeconds, [this] { CheckFreeReward(); }), this);
    if (btnFriend.IsLive()) {
        btnFriend->gameObject().SetActive(hasFacebook);
        // The listener keeps a Ref instead of a bare this and tests it at the click, so a click
        // that arrives after the controller is gone does nothing. The other two buttons below
        // follow the same pattern.
        btnFriend->onClick.AddListener([self = Engine::Ref<RealMenuController>(this)] {
            if (self) self->ShowFriendPopup(nullptr);
        });
    }
    if (freeReward.IsLive())
        freeReward->onClick.AddListener([self = Engine::Ref<RealMenuController>(this)] {
            if (self) self->OnFreRewardClick();
        });
    if (worldMapBtn.IsLive())
        if (auto* button = worldMapBtn->GetComponent<Engine::Button>())
            button->onClick.AddListener([self = Engine::Ref<RealMenuController>(this)] {
                if (self) self->ShowWorldMap();
            });
    CheckVip();
}

// For the id 123 the path is "ask/123/". Without a current player or an id there is no path to
// build, so nothing is removed.
void RealMenuController::OnDisable() {
    if (!Panterra::UserData::MainPlayerData::currentPlayer) return;
    const std::string id = UserDatabaseController::UserFacebookId();
    if (id.empty()) return;
    // An id that is no plain key names no listener that could have been added.
    if (auto path = Panterra::DataHelper::FirebaseHandler::PathWithId("ask/", id, "/"))
        Panterra::DataHelper::FirebaseHandler::RemoveHandleRequestLifeCallback(*path);
}

void RealMenuController::OnDestroy() { ServiceLocator::Instance().Remove<RealMenuController>(this); }

// Ticks first and waits afterwards, so the first check happens at once. The loop has no exit of
// its own, which is why each call to CheckVip adds another timer. An exception derived from
// std::exception costs one tick and not the whole timer.
Engine::Task<> RealMenuController::Repeat(float seconds, std::function<void()> tick) {
    for (;;) {
        try {
            tick();
        } catch (const std::exception& e) {
            Engine::LogError(std::string("RealMenuController: a repeating check: ") + e.what());
        }
        // The wait stands outside the try block so that a failed tick also waits the full interval
        // instead of being retried at once.
        auto wait = Engine::Delay(seconds);
        co_await wait;
    }
}

void RealMenuController::CheckVip() {
    Engine::Run(Repeat(VipCheckSeconds, [this] { InvokeCheckVip(); }), this);
}

void RealMenuController::InvokeCheckVip() {
    if (vipIcon.IsLive()) vipIcon->SetActive(GlobalFunction::IsVipSubscription());
}

// Compares local calendar dates, not elapsed hours: with a stored time of 23:50, a check at 00:05
// already clears the count. If the device clock is set back to an earlier day, the count stays.
void RealMenuController::ResetFreeGemDay() {
    if (!Panterra::UserData::MainPlayerData::currentPlayer) return;
    const std::int64_t last = UserDatabaseController::GetFreeGemAdsTime();
    if (Engine::Clock::LocalDate(Engine::Clock::NowTicks()) > Engine::Clock::LocalDate(last))
        UserDatabaseController::SetFreeGemAdsCount(0);
}

// The limit is looked for in three places in turn: the remote value, the game's own default for
// the same key, and finally the values a new FreeReward starts with. Without a current player it
// returns false and leaves the button as it was.
bool RealMenuController::CheckFreeReward() {
    if (!Panterra::UserData::MainPlayerData::currentPlayer) return false;
    ResetFreeGemDay();
    FreeReward reward;
    std::string text = Platform::Backend::RemoteConfig::DefaultInstance().GetString("FREE_DIAMOND");
    // Before the configuration has its defaults (a start still under way), the game's own default holds.
    if (text.empty())
        for (const auto& [key, value] : Panterra::DataHelper::RemoteConfigDefaults())
            if (key == "FREE_DIAMOND")
                if (const auto* t = std::get_if<std::string>(&value)) text = *t;
    // The assignment happens only after a successful read, so text that does not parse leaves
    // reward with its initial values, and their time decides below.
    try {
        reward = Engine::FromJsonText<FreeReward>(text);
    } catch (const std::exception& e) {
        Engine::LogError(std::string("RealMenuController: the remote value \"FREE_DIAMOND\" does not read: ") +
                         e.what());
    }
    // With a time of 3, the counts 0, 1 and 2 show the button and 3 hides it.
    const bool shown = UserDatabaseController::GetFreeGemAdsCount() < reward.time;
    if (freeReward.IsLive()) freeReward->gameObject().SetActive(shown);
    return shown;
}

// Repeats the day reset because the timer's last check may be up to 10 seconds old and midnight
// may have passed since.
void RealMenuController::OnFreRewardClick() {
    ResetFreeGemDay();
    auto* popups = FindService<PopupController>();
    if (!popups) return;
    if (Util::HasInternet()) {
        popups->ShowFreeReward();
        return;
    }
    popups->ShowNoInternetNotice();
}

// Each service is looked up separately, so a missing one does not keep the other steps from
// running.
void RealMenuController::ShowWorldMap() {
    if (auto* loader = FindService<Loader>()) loader->Load("worldmap", nullptr);
    if (auto* booster = FindService<BoosterController>()) Engine::Destroy(&booster->gameObject());
    if (auto* bridge = FindService<BridgeDataHandle>()) Engine::Destroy(&bridge->gameObject());
}

// onExit is handed on to the popup controller; when there is none, it is dropped without being
// run.
void RealMenuController::ShowFriendPopup(std::function<void()> onExit) {
    if (auto* popups = FindService<PopupController>()) popups->ShowFriendPopup(std::move(onExit));
}

void RealMenuController::SetNotiFriendInbox(bool isActive) {
    if (iconNotiFriendRequest.IsLive()) iconNotiFriendRequest->SetActive(isActive);
}

// Works as a one-way state: only 1 leads to the reward, and it then becomes 2. Saving straight
// away keeps a restart from reading 1 again and giving the reward twice.
void RealMenuController::GetFacebookLoginReward() {
    if (Engine::PlayerPrefs::GetInt("get_reward_by_facebook") != 1) return;
    if (menuCreatCoinGemHandle.IsLive())
        menuCreatCoinGemHandle->CreateRewardMove(25, 200, &menuCreatCoinGemHandle->transform());
    Engine::PlayerPrefs::SetInt("get_reward_by_facebook", 2);
    Engine::PlayerPrefs::Save();
}

// Null until LoadCountryMenu has set the road, and for a country that gets none, so callers must
// test the result.
LevelButtonContainer* RealMenuController::Buttons() const {
    return CountryMenu.IsLive() ? CountryMenu->levelButtonContainer.Get() : nullptr;
}

// Only starts the sequence: AfterWin runs as its own task, and the analytics update below does not
// wait for it.
void RealMenuController::CallbackPassToLevel(bool isBonusLevel) {
    Engine::Ref<RealMenuController> self(this);
    // May be called long after this method has returned, hence the Ref that is tested before
    // AfterWin is started.
    auto continuation = [self, isBonusLevel] {
        if (self) Engine::Run(self->AfterWin(isBonusLevel), self.Get());
    };
    // With an offer controller, the moment to continue is left to it; without one, the sequence
    // starts here directly.
    if (auto* offers = FindService<SpecialOfferController>()) offers->Initialized(continuation);
    else continuation();
    if (!Panterra::UserData::MainPlayerData::currentPlayer) return;
    const std::string country = UserDatabaseController::UserAssetCurrentCountry();
    // The level is reported only when the last country's name equals the current one; otherwise no
    // user properties are sent.
    if (UserDatabaseController::GetLastCountryName() == country)
        Panterra::GameData::FirebaseEvents::UpdateUserProperties(country, UserDatabaseController::GetMaxMapLevel());
}

Engine::Task<> RealMenuController::AfterWin(bool isBonusLevel) {
    auto* container = Buttons();
    // Chosen before the waits and then carried unchanged through every later step. Without a road
    // it is 0, which OpenNextLevel turns away.
    const int next = container ? container->GetNextLevelToAutoPopup() : 0;
    auto first = Engine::Delay(AfterWinFirstWait);
    co_await first;
    // A hidden popup is still a child of the root: only closed popups let the sequence on.
    auto idle = Engine::WaitUntil([] {
        auto* popups = FindService<PopupController>();
        return !popups || popups->transform().childCount() == 0;
    });
    co_await idle;
    Engine::Ref<RealMenuController> self(this);
    // Handed to the tutorial controller as its continuation, or called directly when there is no
    // such service, so the rating step does not depend on tutorials being present.
    auto rating = [self, next] {
        if (self) self->RatingCheck(next);
    };
    if (auto* tutorial = FindService<TutorialController>())
        tutorial->CheckShowTutorialAfterWin(next, rating, isBonusLevel);
    else rating();
}

// Takes one of three ways on: the level 10 prompt, the cupcake prompt, or a pause followed by a
// check for open popups. Both prompts pass OpenNextLevel as their callback, so the next level
// waits for the player there.
void RealMenuController::RatingCheck(int next) {
    Engine::Ref<RealMenuController> self(this);
    auto afterRating = [self, next] {
        if (self) self->OpenNextLevel(next);
    };
    auto* popups = FindService<PopupController>();
    if (popups && next == 10 && !UserDatabaseController::IsShowRating() &&
        !UserDatabaseController::IsShowRatingLevel10()) {
        // Recorded before the popup is shown, so leaving the game with the popup open does not
        // bring this prompt back. If the cupcake prompt is due as well, its preference stays 0 and
        // it gets its turn after a later win.
        UserDatabaseController::SetShowRatingLevel10();
        popups->ShowRating(afterRating);
        return;
    }
    if (popups && UserDatabaseController::IsTutorialStepFinish("feature/cupcake") &&
        Engine::PlayerPrefs::GetInt("rating_cupcake") == 0) {
        // Written and saved before showing, which limits this prompt to one appearance. Unlike the
        // level 10 prompt, it does not ask IsShowRating.
        Engine::PlayerPrefs::SetInt("rating_cupcake", 1);
        Engine::PlayerPrefs::Save();
        popups->ShowRating(afterRating);
        return;
    }
    // Takes its values as parameters and captures nothing on purpose. Parameters are copied into
    // the coroutine's frame, while captures live in the lambda object, which is gone once
    // RatingCheck returns and the task is still waiting. The other coroutine lambdas here are
    // built the same way.
    auto idle = [](Engine::Ref<RealMenuController> self, int next) -> Engine::Task<> {
        auto wait = Engine::Delay(AfterWinIdleWait);
        co_await wait;
        if (!self) co_return;
        // A visible popup cancels the automatic opening for good; there is no second try. Hidden
        // children do not count here, unlike in AfterWin, which waits until the layer has no
        // children.
        if (auto* popups = FindService<PopupController>()) {
            Engine::Transform& root = popups->transform();
            for (std::size_t i = 0; i < root.childCount(); ++i)
                if (root.GetChild(i)->gameObject().activeSelf()) co_return;
        }
        self->OpenNextLevel(next);
    };
    Engine::Run(idle(self, next), this);
}

void RealMenuController::OpenNextLevel(int next) {
    // One bound on both paths: a level opens exactly when it has a button.
    auto* container = Buttons();
    // With 40 buttons, 1 to 40 go on, while 0 and 41 return.
    if (!container || next < 1 || next > static_cast<int>(container->mapLevelButton.size())) return;
    // The search goes by the button's own level and not by its index, so the order of the list
    // does not matter and destroyed entries are skipped.
    MapLevelHandle* button = nullptr;
    for (const auto& b : container->mapLevelButton)
        if (b.IsLive() && b->level == next) {
            button = b.Get();
            break;
        }
    if (!button) return;
    auto* loader = FindService<Loader>();
    // Seconds, or a whole rating popup, may have passed since the win. The player may have left
    // the menu, begun loading something or opened a level by hand, and a press from code must not
    // interfere with that.
    if (Engine::SceneManager::GetActiveScene().name() != "menu" || (loader && loader->IsLoad)) return;
    if (StartLevel.IsLive() && StartLevel->gameObject().activeSelf()) return;
    auto press = [](Engine::Ref<MapLevelHandle> button) -> Engine::Task<> {
        // Waits for the button to be resolved before pressing it. A destroyed button also ends the
        // wait, since otherwise the task would poll forever.
        auto resolved = Engine::WaitUntil([button] { return !button || button->IsResolved(); });
        co_await resolved;
        if (button) button->ButtonCall();
    };
    Engine::Run(press(Engine::Ref<MapLevelHandle>(button)), this);
}

void RealMenuController::CallbackToUpgrade(std::function<void()> callBack) {
    Engine::LogError("Upgrade!!!");
    if (callBack) callBack();
}

Engine::Task<> RealMenuController::LoadCountryMenu() {
    // The service itself may not exist yet; that counts as not loaded, and the wait goes on.
    auto loaded = Engine::WaitUntil([] {
        auto* menu = FindService<Panterra::Controller::MenuController>();
        return menu && menu->isLoaded;
    });
    co_await loaded;
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();

    const std::string country = UserDatabaseController::UserAssetCurrentCountry();
    Engine::Transform* parent = mainMenuCanvasScaler.IsLive() ? &mainMenuCanvasScaler->transform() : &transform();
    Engine::GameObject* road = nullptr;
    if (IsBundleCountry(country)) {
        // The name match ignores case and accepts any position, so an object called "RoadPARIS"
        // serves "Paris". The first match wins, so the order of the list matters when several
        // names hold the country.
        const AssetBundleManager::BundleObject* bundleTemplate = nullptr;
        if (auto* bundles = FindService<AssetBundleManager>())
            for (const auto& o : bundles->list_object_LoadFromAssetBundle)
                if (Lower(o.name).find(Lower(country)) != std::string::npos) {
                    bundleTemplate = &o;
                    break;
                }
        if (!bundleTemplate) {
            Engine::LogWarning("RealMenuController: the bundle of " + country + " holds no road; no road is shown");
            co_return;
        }
        try {
            road = bundleTemplate->Instantiate(parent);
        } catch (const std::exception& e) {
            Engine::LogError("RealMenuController: the road of " + country + " does not load: " + e.what());
            co_return;
        }
    } else {
        const auto id = Engine::EnumParse<Panterra::GameData::ECountry>(country);
        // Enum values start at 1 and the list at 0, so value 1 takes entry 0. An unknown name is
        // given the list's size, and a value of 0 wraps to the largest size_t; both fail the bound
        // test that follows.
        const std::size_t index = id ? static_cast<std::size_t>(static_cast<int>(*id) - 1) : countryMenus.data.size();
        if (index >= countryMenus.data.size() || countryMenus.data[index].key.empty()) {
            Engine::LogWarning("RealMenuController: no road template for the country '" + country + "'");
            co_return;
        }
        road = Engine::Instantiate(countryMenus.data[index], parent);
    }
    ::CountryMenu* menu = road ? road->GetComponent<::CountryMenu>() : nullptr;
    if (!menu) {
        Engine::LogError("RealMenuController: the road template of '" + country + "' has no CountryMenu");
        co_return;
    }
    // Setting these references releases the camera routines that wait for a road and lets Buttons
    // return a container. There is no wait between the assignments, so another task resumed by the
    // engine's frame loop does not find the menu set and the layout still missing.
    CountryMenu = menu;
    RoadScrollViewLayout = menu->scrollViewLayout;
    // The third follower has index 2, so at least three entries are needed; with fewer,
    // TruckScrollObj stays as it was.
    if (RoadScrollViewLayout.IsLive() && RoadScrollViewLayout->followScroll.size() > 2)
        TruckScrollObj = RoadScrollViewLayout->followScroll[2];
    GetFacebookLoginReward();
    // A missing loader or a missing canvas counts as gone, so the menu does not hang when it was
    // entered without a loading screen.
    auto screenGone = Engine::WaitUntil([] {
        auto* loader = FindService<Loader>();
        Engine::GameObject* screen = loader ? loader->loadCanvas() : nullptr;
        return !screen || !screen->activeInHierarchy();
    });
    co_await screenGone;
    if (menuCreatCoinGemHandle.IsLive()) menuCreatCoinGemHandle->Init();
    if (snow.IsLive()) snow->PlayParticle(true, true);
}

void RealMenuController::MoveCameraWhenObjectOnRoad(Engine::GameObject* obj, std::function<void()> callback,
                                                    float time) {
    if (!obj) return;
    Engine::Ref<Engine::GameObject> target(obj);
    // The target is held as a Ref because it may be destroyed while the road is still loading.
    // self is a bare pointer read at each poll, so this task must not outlive the controller.
    auto move = [](RealMenuController* self, Engine::Ref<Engine::GameObject> target, std::function<void()> callback,
                   float time) -> Engine::Task<> {
        // Every link of the chain is tested because the lines after the wait follow it without
        // further checks.
        auto ready = Engine::WaitUntil([self] {
            return self->CountryMenu.IsLive() && self->RoadScrollViewLayout.IsLive() &&
                   self->RoadScrollViewLayout->scrollRect.IsLive() &&
                   self->RoadScrollViewLayout->scrollRect->content.IsLive();
        });
        co_await ready;
        // A target that is gone, or has no rectangle, ends the task without running the callback.
        // Callers must not count on it for cleanup.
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
    // The caller's bare pointer becomes a Ref before the first wait, since the road may be
    // destroyed during that frame.
    Engine::Ref<Engine::ScrollRect> scroll(scrollRect);
    co_await Engine::NextFrame();
    if (!scroll.IsLive() || !scroll->content.IsLive()) co_return;
    Engine::Ref<Engine::RectTransform> content = scroll->content;
    const Engine::Vector3 start = content->transform().localPosition;
    float width = 0;
    if (menuCreatCoinGemHandle.IsLive())
        if (auto* r = menuCreatCoinGemHandle->gameObject().GetComponent<Engine::RectTransform>())
            width = r->rect().width;
    // The target position is width / 2 - x, and delta is the way there from the current position.
    // With width 1000, x 1800 and a start of -300, delta is 500 - 1800 + 300 = -1000, and the
    // content ends at -1300.
    const float delta = width * 0.5f - x - start.x;
    // The sum is the target position. With width 1000 and x 300 it would be 200, which would pull
    // the content to the right of its zero position, so no move is made. The time test also guards
    // the division in the loop.
    if (start.x + delta > 0 || time <= 0) {
        if (callback) callback();
        co_return;
    }
    // The last frame lands on the target rather than passing it by part of a frame.
    float elapsed = 0;
    for (;;) {
        elapsed = std::min(elapsed + Engine::Time::deltaTime, time);
        // Checked on every frame because the road can disappear between two of them; in that case
        // the callback is not run.
        if (!content.IsLive()) co_return;
        Engine::Vector3& p = content->transform().localPosition;
        // Computed from the fixed start instead of adding small steps, so rounding errors do not
        // build up. With a start of -300 and a delta of -1000, half the time gives -800. Only x is
        // written; y and z keep their values.
        p.x = start.x + elapsed * delta / time;
        if (elapsed >= time) break;
        co_await Engine::NextFrame();
    }
    if (callback) callback();
}

// Unlike MoveCameraWhenObjectOnRoad, this hands the movement to the road's own tweener and works
// with a fraction of the content's width instead of a position.
void RealMenuController::MoveCameraFocusOnObject(Engine::ScrollRect* scrollObj, Engine::GameObject* obj,
                                                 std::function<void()> onScrollDone) {
    auto focus = [](RealMenuController* self, Engine::Ref<Engine::ScrollRect> scroll,
                    Engine::Ref<Engine::GameObject> target, std::function<void()> done) -> Engine::Task<> {
        auto ready = Engine::WaitUntil([self] { return self->CountryMenu.IsLive(); });
        co_await ready;
        // If the scroll view, its content or the target is gone by now, the task ends and
        // onScrollDone is not called.
        if (!scroll.IsLive() || !scroll->content.IsLive() || !target.IsLive()) co_return;
        auto* rect = target->GetComponent<Engine::RectTransform>();
        const float w = scroll->content->rect().width;
        // Without a rectangle, a width or a layout only the tween is left out; the delay and
        // onScrollDone still follow. The width test also protects the division below.
        if (rect && w > 0 && self->RoadScrollViewLayout.IsLive()) {
            const float x = Util::SwitchToRectTransform2(rect, scroll->content.Get()).x;
            // The offset of 190 leaves a margin before the object. With x 1190 and a width of 4000
            // the fraction is 1000 / 4000 = 0.25; a result above 1 is cut to 1, the far end.
            self->RoadScrollViewLayout->tweener.ScrollHorizontal(std::min((x - 190) / w, 1.0f), 0.3f);
        }
        co_await Engine::Delay(0.4f);
        if (done) done();
    };
    Engine::Run(focus(this, Engine::Ref<Engine::ScrollRect>(scrollObj), Engine::Ref<Engine::GameObject>(obj),
                      std::move(onScrollDone)),
                this);
}

void RealMenuController::UpdateDataFromOldVersion() {
    auto* data = FindService<Panterra::Controller::MenuController>();
    if (!data || !Panterra::UserData::MainPlayerData::currentPlayer) return;
    // Fixed before the loop, so raising the unlock level does not make later ranges match. With an
    // unlock of 12, a maximum of 40 and a range of 10 to 15, m is 12 and the unlock becomes 15.
    const int m = std::min(UserDatabaseController::UserAssetCurrentMapLevelUnlock(),
                           UserDatabaseController::UserAssetMaxMapLevel());
    for (const auto& restaurant : data->restaurantDatas)
        for (const auto& range : restaurant.shiftLevelRange)
            if (range.minLevel <= m && m <= range.maxLevel)
                UserDatabaseController::SetUserAssetCurrentMapLevelUnlock(range.maxLevel);
    // Guards only the ticket count; the range adjustment above runs on every call.
    if (Engine::PlayerPrefs::GetInt("recount_ticket") != 0) return;
    // Mission tier j counts as won when the level has more than j stars: with 2 stars, tiers 0 and
    // 1 count and tier 2 does not. Only rewards with the key "Ticket" and a value of exactly 1 are
    // added.
    int count = 0;
    for (const auto& restaurant : data->restaurantDatas)
        for (const auto& level : restaurant.levels)
            for (std::size_t j = 0; j < level.levelMission.size(); ++j)
                for (const auto& reward : level.levelMission[j].reward)
                    if (reward.key == "Ticket" && reward.value == 1 &&
                        GetUserDataLevelStar(level.level) > static_cast<int>(j))
                        ++count;
    UserDatabaseController::UpdateAllTicket(count);
    Engine::PlayerPrefs::SetInt("recount_ticket", 1000);
    Engine::PlayerPrefs::Save();
}

// Scans all records on each call and stops at the first match. The 0 for a level without a record
// fits the ticket count, where it exceeds no tier index.
int RealMenuController::GetUserDataLevelStar(int level) const {
    for (const auto& restaurant : UserDatabaseController::UserCountryRestaurantData())
        for (const auto& record : restaurant.levels)
            if (record.id == level) return record.star;
    return 0;
}

// Visits the root and all its descendants depth first, inactive ones included. The function refers
// to itself by reference so that it can recurse, and it is used only while this call runs.
void RealMenuController::CheckMissingMaterialFromAssetBundles(Engine::GameObject* root) {
    if (!root) return;
    // No shader table to look names up in: each graphic that would be refreshed is named instead.
    std::function<void(Engine::GameObject&)> walk = [&walk](Engine::GameObject& g) {
        // An object with both components is logged once, because one test covers the two.
        if (g.GetComponent<Engine::SkeletonGraphic>() || g.GetComponent<Engine::Text>())
            Engine::LogError("unable to refresh shader: default in material " + g.name);
        for (std::size_t i = 0; i < g.transform().childCount(); ++i) walk(g.transform().GetChild(i)->gameObject());
    };
    walk(*root);
}

ENGINE_COMPONENT(RealMenuController)
