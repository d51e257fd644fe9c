// The popup controller's popups of a running level and the way back to the map.
#include <cctype>

#include "data/BridgeDataHandle.h"
#include "data/MenuController.h"
#include "data/remote/FirebaseEvents.h"
#include "data/userdata/UserDataController.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupControllerDetail.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/utility/Util.h"
#include "level/BoosterController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "level/PopupLose.h"
#include "level/PopupOutOfGoal.h"
#include "level/PopupPauseInGame.h"
#include "level/PopupQuitInGame.h"
#include "level/PopupWin.h"
#include "platform/backend/RemoteConfig.h"
#include "retention/LivesManager.h"

using Panterra::Controller::GameplayController;
using Panterra::UserData::UserDatabaseController;

namespace {
using Action = PopupController::Action;

// The running level's controller (from the level-scoped table), or null.
GameplayController* Level(const char* forWhat) {
    GameplayController* level = FindCache<GameplayController>();
    // The table can still hold a controller that is already destroyed, so a found pointer is not
    // enough. Both cases are logged and give null, and the Show methods then return without
    // showing a popup.
    if (!level || level->IsDestroyed()) {
        Engine::LogError(std::string("popup: the ") + forWhat + " needs a running level");
        return nullptr;
    }
    return level;
}

template <class T>
Engine::Ref<T> Registered() {
    // With no such service the reference is empty rather than an error, so users test it before
    // use, as PlayEffect does.
    return Engine::Ref<T>(FindService<T>());
}

// The level's handles that its way back to the map needs.
struct Handles {
    // The bridge and booster references are looked up when a Handles is built, which is when the
    // popup is shown, not when its button is pressed. The callbacks carry copies, and BackToMap
    // checks each one again.
    Engine::Ref<BridgeDataHandle> bridge = Registered<BridgeDataHandle>();
    // Filled in by the caller, which has already had it checked by Level().
    Engine::Ref<GameplayController> level;
    Engine::Ref<BoosterController> booster = Registered<BoosterController>();
};

void PlayEffect(const char* name) {
    if (auto sound = Registered<VeloraModule::Sound::SoundManager>()) sound->PlaySoundEffect(name);
}

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (auto& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// Runs one step of the way back to the map; an error is logged and the next steps still run.
template <class F>
void Step(const char* what, F&& step) {
    // A throwing step is abandoned where it threw: if destroying the bridge throws, the booster in
    // the same step is left alone, but the next Step still runs. Only exceptions derived from
    // std::exception are caught; others would leave BackToMap.
    try {
        step();
    } catch (const std::exception& e) {
        Engine::LogError(std::string("BackToMap: ") + what + ": " + e.what());
    }
}
}  // namespace

void PopupController::ShowPauseInGame(const std::string& restaurant, const std::string& keyLevel,
                                      Params levelMultilangParams, Action actionContinue, Action actionBackToMap) {
    auto* level = Level("pause popup");
    if (!level) return;
    Handles handles;
    handles.level = level;
    // The level's field keeps the popup, so a second pause reuses the live one. Initialized below
    // still runs on each call, which gives the reused popup this call's texts and actions.
    if (!level->PauseInGame.IsLive())
        level->PauseInGame = Create<PopupPauseInGame>(reference.pauseInGameReference, "pause popup");
    auto* pause = level->PauseInGame.Get();
    if (!pause) return;
    pause->levelMultilanguageParams = std::move(levelMultilangParams);
    Engine::Ref<PopupController> self(this);
    // Leaving takes two stages: this callback only opens the quit confirmation, and its OK action
    // does the real leaving. Each stage tests self again, since the controller may be gone by the
    // time a button is pressed.
    auto toMap = [self, handles, actionBackToMap = std::move(actionBackToMap)] {
        if (!self) return;
        auto confirm = [self, handles, actionBackToMap] {
            if (!self) return;
            // The confirmation leaves the stack by a plain pop; BackToMap then releases the pause popup.
            if (!self->stackPopup.empty()) self->stackPopup.pop_back();
            self->BackToMap(actionBackToMap, handles.bridge, handles.level, handles.booster);
        };
        // Declining needs no action from here, so the exit callback is empty and the pause popup
        // stays on the stack.
        self->ShowQuitInGame(confirm, [] {});
    };
    pause->Initialized(restaurant, keyLevel, std::move(actionContinue), toMap);
    ShowStacked(*pause);
}

void PopupController::ShowQuitInGame(Action actionOk, Action actionExit) {
    auto* level = Level("quit confirmation");
    if (!level) return;
    // A reference to the level's own field, so the assignment below stores the new popup in the
    // level.
    auto& slot = level->QuitInGame;
    // A confirmation already on screen is left as it is, so a repeated press can't stack it twice.
    if (slot.IsLive() && slot->gameObject().activeSelf()) return;
    if (!slot.IsLive()) {
        slot = Create<PopupQuitInGame>(reference.quitInGameReference, "quit confirmation");
        if (!slot.IsLive()) return;
        slot->Initialized(std::move(actionOk), std::move(actionExit));
    }
    ShowStacked(*slot.Get());
}

void PopupController::ShowOutOfGoal(const std::string& keyTitle, const std::string& keyDescription,
                                    const std::string& keyName, const std::string& icon, int number, Action actionOk,
                                    Action actionExit) {
    auto* level = Level("out-of-goal offer");
    if (!level) return;
    if (!level->OutOfGoal.IsLive())
        level->OutOfGoal = Create<PopupOutOfGoal>(reference.outOfGoalReference, "out-of-goal offer");
    auto* popup = level->OutOfGoal.Get();
    if (!popup) return;
    // Runs on each call, also for a reused popup, because the missing goal and the two actions can
    // differ from one offer to the next.
    popup->Initialized(keyTitle, keyDescription, keyName, icon, number, std::move(actionOk), std::move(actionExit));
    ShowStacked(*popup);
}

void PopupController::ShowWin(int level, const std::string& title, bool isDouble, int valueCoin,
                              const std::string& coinSprite, int valueCombo, int valueDiamon, bool haveTicket,
                              Action actionContinue, Action actionDoubleCoin, Action actionExit) {
    auto* controller = Level("win popup");
    if (!controller) return;
    Handles handles;
    handles.level = controller;
    if (auto sound = Registered<VeloraModule::Sound::SoundManager>()) {
        sound->StopBgm(true);
        sound->PlaySoundEffect("Win");
    }
    // Everything in this block happens once per popup: the daily reset, the choice of the ad
    // button and the binding of the callbacks. While the popup is live, another call only shows it
    // again with its first values.
    if (!controller->Win.IsLive()) {
        auto* win = Create<PopupWin>(reference.winReference, "win popup");
        if (!win) return;
        controller->Win = win;
        // A new day since the last double-coin ad starts the day's count again.
        const std::int64_t last = UserDatabaseController::UserAssetOldTimeWatchAdsDoubleCoin();
        // Compares calendar days, not 24-hour spans. After an ad at 23:00 on Monday,
        // Date().AddDays(1) is Tuesday 00:00, so a win at 00:05 on Tuesday already resets the
        // count. A stored time of 0 skips the reset.
        if (last != 0 && Engine::Clock::Today() >= Engine::DateTime(last).Date().AddDays(1))
            UserDatabaseController::SetUserAssetCountWatchAdsDoubleCoin(0);
        const auto limit = Platform::Backend::RemoteConfig::DefaultInstance().GetLong("X2_COIN");
        const int count = UserDatabaseController::UserAssetCountWatchAdsDoubleCoin();
        const bool earlyNewYork = UserDatabaseController::UserAssetCurrentMapLevelUnlock() <= 10 &&
                                  UserDatabaseController::UserAssetCurrentCountry() == "NewYork";
        // The ad button stays only while all three conditions hold. With a limit of 3, a count of
        // 2 keeps it and a count of 3 hides it; level 0 hides it, and so does NewYork up to an
        // unlocked level of 10. The offer is logged only when the button stays.
        if (count < limit && level != 0 && !earlyNewYork) Panterra::GameData::FirebaseEvents::LogOfferView("end_game");
        else win->HideButtonWatchAds();

        Engine::Ref<PopupController> self(this);
        Engine::Ref<PopupWin> winRef(win);
        // Wraps a caller's action so that continue and exit both leave through BackToMap, which
        // runs the action as one of its steps.
        auto toMap = [self, handles](Action action) {
            return [self, handles, action = std::move(action)] {
                if (self) self->BackToMap(action, handles.bridge, handles.level, handles.booster);
            };
        };
        // Pressing the double-coin button doesn't leave the level. Without internet it shows a
        // notice and stops before any video is requested; otherwise the outcome arrives later in
        // the callback, so self and winRef are tested again there.
        auto doubleCoin = [self, winRef, valueCoin, valueCombo, actionDoubleCoin = std::move(actionDoubleCoin)] {
            if (!self) return;
            auto release = [self] {
                if (self) self->ReleaseStack();
            };
            if (!VeloraModule::Utility::Util::HasInternet()) {
                self->ShowNoInternetNotice();
                return;
            }
            self->ShowRewardVideo(
                "Level_Complete", [self, winRef, valueCoin, valueCombo, actionDoubleCoin, release](bool earned) {
                    if (!self) return;
                    if (!earned) {
                        // An unearned reward changes neither the count nor the stored time, so it
                        // uses up none of the day's limit. The notice gets release as its action,
                        // which releases the popup stack.
                        self->ShowNotification("noti_ad_title_error", {}, "noti_ad_message_error", {}, release, false);
                        return;
                    }
                    UserDatabaseController::SetUserAssetCountWatchAdsDoubleCoin(
                        UserDatabaseController::UserAssetCountWatchAdsDoubleCoin() + 1);
                    // This time is what the daily reset in ShowWin compares with, so it has to be
                    // stored together with the raised count.
                    UserDatabaseController::SetUserAssetOldDateWatchAdsDoubleCoin(Engine::Clock::Now());
                    // The popup may be gone when the video ends. The count and the caller's action
                    // don't depend on it; only the display is skipped.
                    if (winRef) {
                        winRef->HideButtonWatchAds();
                        winRef->UpdateUIWithDoubleCoinByAds(valueCoin, valueCombo);
                    }
                    if (actionDoubleCoin) actionDoubleCoin();
                });
        };
        win->Initialized(level, title, isDouble, valueCoin, coinSprite, valueCombo, valueDiamon, haveTicket,
                         toMap(std::move(actionContinue)), doubleCoin, toMap(std::move(actionExit)));
        SetDimOn(true);
    }
    auto* win = controller->Win.Get();
    win->Show(CaculateOrderSorting(), this, {});
    // Lower makes this test ignore case, unlike the exact "NewYork" comparison above. It is
    // outside the creation block, so it logs on each call that gets this far.
    if (Lower(UserDatabaseController::UserAssetCurrentCountry()) == "newyork")
        Panterra::GameData::FirebaseEvents::LogOfferView("end_level_" + std::to_string(level));
}

void PopupController::ShowLose(int level, const std::string& title, int currentMissionCompleted, int missionRequires,
                               const std::string& missionIcon, const std::string& subMissionFail,
                               const std::string& iconSubmission, Action actionReplay, Action actionBackToMap,
                               Action actionExit) {
    auto* controller = Level("lose popup");
    if (!controller) return;
    Handles handles;
    handles.level = controller;
    if (!controller->Lose.IsLive()) {
        auto* lose = Create<PopupLose>(reference.loseReference, "lose popup");
        if (!lose) return;
        controller->Lose = lose;
        Engine::Ref<PopupController> self(this);
        // actionBackToMap is copied here, not moved, because the popup's own map button takes it
        // by move further down.
        auto replay = [self, handles, actionReplay = std::move(actionReplay), actionBackToMap] {
            if (!self) return;
            self->ReleaseStack();
            auto* lives = self->LivesManager.Get();
            if (!lives) lives = Registered<Quillmoor::Common::LivesManager>().Get();
            // Infinite lives count as a life here, as they do for the level's start.
            if (lives && lives->lives <= 0 && !lives->HasInfiniteLives()) {
                self->BackToMap(actionBackToMap, handles.bridge, handles.level, handles.booster);
                return;
            }
            if (actionReplay) actionReplay();
        };
        auto toMap = [self, handles](Action action) {
            return [self, handles, action = std::move(action)] {
                if (self) self->BackToMap(action, handles.bridge, handles.level, handles.booster);
            };
        };
        lose->Initialized(level, title, currentMissionCompleted, missionRequires, missionIcon, subMissionFail,
                          iconSubmission, replay, toMap(std::move(actionBackToMap)), toMap(std::move(actionExit)));
    }
    PlayEffect("Lose");
    controller->Lose->Show(CaculateOrderSorting(), this, {});
    SetDimOn(true);
}

// The order matters: popups go first, then the level's objects and data, then the caller's action,
// and the map loads after that. Parameters are taken by value, so the later steps work on their
// own copies even if releasing the popup destroys the callback that called this.
void PopupController::BackToMap(Action actionBackToMap, Engine::Ref<BridgeDataHandle> dataBridge,
                                Engine::Ref<GameplayController> gameplayController,
                                Engine::Ref<BoosterController> boosterController) {
    auto& registry = ServiceLocator::Instance();
    Step("releasing the popup", [&] { ReleaseStack(); });
    Step("destroying the level's handles", [&] {
        // Either reference may be empty by now, so each is tested on its own. The whole game
        // object is destroyed, not just the component.
        if (auto* bridge = dataBridge.Get()) Engine::Destroy(&bridge->gameObject());
        if (auto* booster = boosterController.Get()) Engine::Destroy(&booster->gameObject());
    });
    Step("cleaning up the level", [&] {
        if (auto* level = gameplayController.Get()) level->CleanUp();
    });
    Step("disposing the level data", [&] {
        auto* handle = registry.Resolve<Panterra::GameData::GameplayDataHandle>();
        // Throwing inside a Step is how a missing service gets logged under that step's name; the
        // following steps still run.
        if (!handle) throw std::runtime_error("the level data handle is gone");
        handle->Disposable();
    });
    // The level is already cleaned up and its data disposed when this runs, so the action must not
    // rely on either.
    Step("the caller's action", [&] {
        if (actionBackToMap) actionBackToMap();
    });
    Step("loading the map", [&] {
        auto* menu = registry.Resolve<Panterra::Controller::MenuController>();
        if (!menu) throw std::runtime_error("the menu data controller is gone");
        menu->DoSelectionCountry();
    });
    Step("clearing the level's services", [&] { registry.ClearCache(); });
    // Saving comes last, so changes that the caller's action makes to the player are made before
    // the save.
    Step("saving the player", [&] {
        auto* data = registry.Resolve<UserDataController>();
        if (!data) throw std::runtime_error("the user data controller is gone");
        data->SaveCurrentPlayer(true, true);
    });
}

void PopupController::DoAction(Action actionContinue, Engine::Ref<BridgeDataHandle> dataBridge,
                               Engine::Ref<GameplayController> gameplayController,
                               Engine::Ref<BoosterController> boosterController) {
    // The action takes the place of the back-to-map action, so it too runs after the level's
    // clean-up and before the map loads.
    BackToMap(std::move(actionContinue), std::move(dataBridge), std::move(gameplayController),
              std::move(boosterController));
}
