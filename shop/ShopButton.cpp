/*
 * Opens the shop on a press and may also open it unasked for the daily gift. Start runs Wake,
 * which shows the badge, waits for the tutorial controller and the loading screen, and then calls
 * TaskOnRelease as a press would. Each way Wake finishes passes through Remind.
 */
#include "shop/ShopButton.h"

#include "app/Loader.h"
#include "data/remote/FirebaseEvents.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/task/Routines.h"
#include "foundation/core/FunctionHelper.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "retention/PushNotification.h"
#include "tutorial/TutorialController.h"

namespace {
using Panterra::UserData::UserDatabaseController;

void Remind(bool receive) {
    if (auto* push = FindService<PushNotification>()) push->DailyRewardResetReminder(receive);
}
}  // namespace

void ShopButton::Start() {
    BaseButton::Start();
    Engine::Run(Wake(), this);
}

Engine::Task<> ShopButton::Wake() {
    if (!dailyGift) {
        Remind(true);
        co_return;
    }
    if (!UserDatabaseController::IsDailyGiftReady()) {
        Remind(false);
        co_return;
    }
    dailyGift->SetActive(true);
    // Looks the services up at each check, since they may register late; having no Loader counts
    // as no loading screen.
    co_await Engine::WaitUntil([] {
        const auto* loader = FindService<Loader>();
        return FindService<VeloraModule::Tutorial::TutorialController>() && !(loader && loader->IsScreenShowing());
    });
    co_await Engine::WaitForSeconds(4.0f);
    // Looked up after the 4 seconds, in which a tutorial may have begun or a popup opened. A
    // missing PopupController does not block the opening.
    const auto* tutorial = FindService<VeloraModule::Tutorial::TutorialController>();
    const auto* popups = FindService<PopupController>();
    if (UserDatabaseController::IsTodayGiftReady() &&
        UserDatabaseController::IsTutorialStepFinish("feature/daily_gift") &&
        !(tutorial && tutorial->isTutorialPlaying) && !(popups && !popups->stackPopup.empty()))
        TaskOnRelease();
    Remind(false);
}

void ShopButton::TaskOnRelease() {
    FunctionHelper::ShowDebug("Vao task OnRelease");
    // Wake calls this method too, so the count includes openings the player did not ask for.
    Engine::PlayerPrefs::SetInt(CountKey, Engine::PlayerPrefs::GetInt(CountKey, 0) + 1);
    Panterra::GameData::FirebaseEvents::LogViewDailyGift(false);
    const bool badge = dailyGift && dailyGift->activeSelf();
    // While the badge shows, tab 2, the bundles, opens whatever index holds.
    TempClick(badge ? 2 : index);
}

void ShopButton::TempClick(int tempIndex) {
    if (auto* popups = FindService<PopupController>()) popups->ShowShop(nullptr, tempIndex);
}

void ShopButton::TurnOffDaily() {
    if (dailyGift) dailyGift->SetActive(false);
}

ENGINE_COMPONENT(ShopButton)
