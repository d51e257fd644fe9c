/*
 * Switches the shop's tabs and decides what follows its closing. The toggle listeners and
 * Initialized both lead to the Init methods, which share ShowTab. Close reads the remote pacing
 * into Constant::closeShopData, saves the player and hides; the tutorial then gets its turn, and
 * ContinueAfterClose runs the exit action or applies the pacing. The time of the last decision and
 * the turn number live in PlayerPrefs, so they outlast the session.
 */
#include "shop/PopupShop.h"

#include <string>

#include "data/gamedata/Constant.h"
#include "data/remote/FirebaseEvents.h"
#include "data/userdata/UserDataController.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/task/Routines.h"
#include "engine/task/Task.h"
#include "engine/ui/Toggle.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/FunctionHelper.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/popup/PopupController.h"
#include "platform/backend/RemoteConfig.h"
#include "retention/records/FreeRewardAds.h"
#include "shop/DiamondEventController.h"
#include "shop/ETypeShopTab.h"
#include "shop/IBaseShop.h"
#include "shop/OfferScheduler.h"
#include "shop/ShopVipController.h"
#include "shop/records/CloseShopData.h"
#include "tutorial/TutorialController.h"

namespace {
using Panterra::GameData::Constant;
using Panterra::GameData::FirebaseEvents;
using Panterra::Shop::CloseShopData;
using Panterra::Shop::CloseShopType;
using Panterra::UserData::UserDatabaseController;

// Indexed by tab number, so the order must match the toggles array in Initialized and the indexes
// that the Init methods pass to ShowTab.
constexpr const char* kTitles[] = {"shop_diamond_title", "shop_booster_title", "shop_bundle_title",
                                   "shop_subscription_title"};

const Platform::Backend::RemoteConfig& Remote() { return Platform::Backend::RemoteConfig::DefaultInstance(); }

// The remote pacing record; none for an empty value, and none (logged) for one that does not read.
std::optional<CloseShopData> RemotePacing() {
    const std::string text = Remote().GetString("FREE_DIAMOND_SHOP_CONFIG");
    if (text.empty()) return std::nullopt;
    // Caught here so that a malformed remote value cannot stop Close before it saves the player
    // and hides the shop.
    try {
        return Engine::FromJsonText<CloseShopData>(text);
    } catch (const std::exception& e) {
        Engine::LogError(std::string("shop: FREE_DIAMOND_SHOP_CONFIG cannot be read, the defaults hold: ") + e.what());
        return std::nullopt;
    }
}

// Falls back to the defaults for an empty or unreadable value, so ContinueAfterClose has no
// missing limits to handle.
FreeRewardAds FreeDiamondLimits() {
    const FreeRewardAds defaults{2, 5, 3, 10};
    const std::string text = Remote().GetString("FREE_DIAMOND_SHOP");
    if (text.empty()) return defaults;
    try {
        return Engine::FromJsonText<FreeRewardAds>(text);
    } catch (const std::exception& e) {
        Engine::LogError(std::string("shop: FREE_DIAMOND_SHOP cannot be read, the defaults hold: ") + e.what());
        return defaults;
    }
}
}  // namespace

void PopupShop::Initialized(Action actionExit, int index, bool isInit) {
    indexTab = index;
    exit = std::move(actionExit);
    // An index outside 0 to 3 still replaces indexTab and the exit action, but leaves the title,
    // toggles and tabs as they were.
    if (index < 0 || index > 3) return;
    if (title) title->SetLanguageId(kTitles[index]);
    Engine::Toggle* toggles[] = {diamond.Get(), booster.Get(), bundle.Get(), vip.Get()};
    if (auto* toggle = toggles[index]) toggle->SetIsOn(true);
    // The toggle listeners are added in Start; the direct calls below show the tab without
    // depending on them.
    if (isInit) return;
    switch (index) {
        case 0: InitDiamond(); break;
        case 1: InitBooster(); break;
        case 2: InitBundle(); break;
        default: InitVip(); break;
    }
}

void PopupShop::Start() {
    Engine::Ref<PopupShop> self(this);
    auto listen = [&](Engine::Ref<Engine::Toggle>& toggle, void (PopupShop::*show)()) {
        if (!toggle) return;
        // Acts only when a toggle turns on. One turning off needs no work, since ShowTab hides the
        // other tabs itself.
        toggle->onValueChanged.AddListener([self, show](bool on) {
            if (on && self) (self.Get()->*show)();
        });
    };
    listen(vip, &PopupShop::InitVip);
    listen(bundle, &PopupShop::InitBundle);
    listen(booster, &PopupShop::InitBooster);
    listen(diamond, &PopupShop::InitDiamond);
    BindExit(buttonClose, [self] {
        if (self) self->Close();
    });
    // Decided once, in Start; an event that begins or ends later does not change the object here.
    if (EventObject)
        EventObject->SetActive(Panterra::Shop::DiamondEventController::CurrentEventType() !=
                               Panterra::Shop::DiamondEventType::None);
}

void PopupShop::ShowTab(int index, Engine::Ref<Engine::GameObject>& content, const Engine::Prefab& reference) {
    if (title) title->SetLanguageId(kTitles[index]);
    if (!container) return;
    auto& parent = container->transform();
    // Hides every child, the wanted tab included, so there is no need to know which one was
    // showing; the wanted one is switched on again below.
    for (std::size_t i = 0; i < parent.childCount(); ++i) parent.GetChild(i)->gameObject().SetActive(false);
    if (!content) {
        if (reference.empty()) {
            Engine::LogError(std::string("shop: the tab ") + kTitles[index] + " has no content template");
            return;
        }
        // content refers to the tab's own member, so the new object is kept there and the next
        // display reuses it.
        content = Engine::Instantiate(reference, &parent);
    }
    if (!content) return;
    content->SetActive(true);
    // Runs at every display, so a tab must tell a repeat from its first call:
    // ShopBoosterController does so by its child count, ShopBundleController by built_.
    if (auto* tab = content->GetComponent<Panterra::Shop::IBaseShop>()) tab->Initialize();
}

void PopupShop::InitDiamond() { ShowTab(0, diamondContainer, diamondTabReference); }
void PopupShop::InitBooster() { ShowTab(1, boosterContainer, boosterTabReference); }
void PopupShop::InitBundle() { ShowTab(2, bundleContainer, bundleTabReference); }
void PopupShop::InitVip() {
    FunctionHelper::ShowDebug("vao vip");
    FirebaseEvents::LogViewDailyGift(true);
    ShowTab(3, vipContainer, vipTabReference);
}

void PopupShop::ShowVip() { Engine::Run(UpdateVipLater(), this); }

Engine::Task<> PopupShop::UpdateVipLater() {
    co_await Engine::WaitForSeconds(2.0f);
    // The VIP content exists only once its tab has been shown; before that there is nothing to
    // update.
    if (!vipContainer) co_return;
    if (auto* tab = vipContainer->GetComponent<Panterra::Shop::ShopVipController>()) tab->UpdateVip();
}

void PopupShop::Close() {
    if (auto* popups = FindService<PopupController>()) popups->ReleaseStack();
    // Replaced at each close: an empty or unreadable value also clears the earlier record, and
    // ContinueAfterClose then puts a default CloseShopData in its place.
    Constant::closeShopData = RemotePacing();
    if (Constant::closeShopData)
        FunctionHelper::ShowDebug("CloseShopData = " + std::to_string(Constant::closeShopData->duration) + ", " +
                                  std::to_string(Constant::closeShopData->timeToOffer));
    if (auto* users = FindService<UserDataController>()) users->SaveCurrentPlayer(true, false);
    Engine::Ref<PopupShop> self(this);
    Hide([self] {
        if (!self) return;
        // Tests the popup again because the tutorial receives this function and may run it later,
        // when the shop could be gone.
        auto next = [self] {
            if (self) self->ContinueAfterClose();
        };
        if (auto* tutorial = FindService<VeloraModule::Tutorial::TutorialController>())
            tutorial->CheckCallTutorialUpgrade(next);
        else next();
    });
}

void PopupShop::ContinueAfterClose() {
    if (exit) {
        // Moved out and cleared before the call, so the action runs once and can open the shop
        // again with a new exit action that is not then wiped.
        const Action run = std::move(exit);
        exit = nullptr;
        run();
        return;
    }
    // A new day since the last free-diamond claim starts the day's count afresh, whatever follows.
    const Engine::DateTime now = Engine::Clock::Now();
    // Compares dates without their times: a claim at 23:59 already belongs to the day before at
    // 00:01.
    if (now.Date().Ticks() > Engine::DateTime(UserDatabaseController::GetLastFreeDiamondTime()).Date().Ticks())
        UserDatabaseController::ResetFreeDiamond();
    // Both counts are read after the possible reset, so the limits below are tested against the
    // current day's state.
    const int claims = UserDatabaseController::GetFreeDiamondCount();
    const int claimed = UserDatabaseController::GetTotalFreeDiamond();

    if (!Constant::closeShopData) Constant::closeShopData = CloseShopData{};
    const CloseShopData pacing = *Constant::closeShopData;
    FunctionHelper::ShowDebug("CloseShopData = " + std::to_string(pacing.duration) + ", " +
                              std::to_string(pacing.timeToOffer));

    // Written and read in the current culture; a text that does not read counts as no decision yet.
    const auto culture = Engine::Culture::Current();
    Engine::DateTime last;
    if (Engine::PlayerPrefs::HasKey(LastTimeKey) &&
        Engine::TryParseDateTime(Engine::PlayerPrefs::GetString(LastTimeKey), last, *culture)) {
        // With a duration of 3, a close 2.5 minutes after the last decision stops here and one at
        // exactly 3 goes on. Stopping leaves the stored time and turn number untouched.
        const double minutes = static_cast<double>(now.Ticks() - last.Ticks()) / Engine::TicksPerMinute;
        if (minutes < pacing.duration) return;
    }
    // Time and turn are stored before the outcome is known, so a turn is used up even when a
    // remote switch or a reached limit means that nothing is shown.
    Engine::PlayerPrefs::SetString(LastTimeKey, Engine::FormatDateTime(now, {}, *culture));
    // Turns count from 1: the first decision uses 1 and stores 2 for the next.
    const int index = Engine::PlayerPrefs::GetInt(IndexKey, 1);
    Engine::PlayerPrefs::SetInt(IndexKey, index + 1);
    FunctionHelper::ShowDebug("indexClose = " + std::to_string(index));

    const CloseShopType outcome =
        Panterra::Shop::IsOfferTurn(index, pacing.timeToOffer) ? CloseShopType::DisplayOffer : CloseShopType::DisplayAd;
    FunctionHelper::ShowDebug(std::string("closeShopType = ") + Engine::EnumName(outcome));
    if (outcome == CloseShopType::DisplayAd) {
        if (!Remote().GetBool("ENABLE_FREE_DIAMOND_SHOP")) return;
        const auto limits = FreeDiamondLimits();
        // Both counts must be below their limits: with time 3 and total 10, counts of 2 and 9
        // pass, while 3 or 10 shows nothing.
        if (claims < limits.time && claimed < limits.total)
            if (auto* popups = FindService<PopupController>()) popups->ShowFreeDiamondShopPopup();
        return;
    }
    if (!Remote().GetBool("ENABLE_OFFER")) return;
    // Nothing here waits for the offer to finish, and DisplayOfferPopup skips an empty callback.
    if (auto* offers = FindService<SpecialOfferController>()) offers->DisplayOfferPopup(nullptr);
    else Engine::Log("shop: an offer turn with no special-offer scheduler running shows nothing");
}

ENGINE_COMPONENT(PopupShop)
