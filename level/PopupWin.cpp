/*
 * Shows a won level's rewards and routes the ways out of the popup. Initialized stores the
 * arguments, then starts delayed stages that each fill one reward and pass it through Reward,
 * Punch and MoveReward. Show starts a separate timer for the Continue button, whose key
 * Initialized has to have set by then. After a double-coin ad the caller passes the plain amounts
 * to UpdateUIWithDoubleCoinByAds, which rewrites the texts.
 */
#include "level/PopupWin.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "data/MenuController.h"
#include "data/social/FacebookManager.h"
#include "data/userdata/Country.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/GlobalFunction.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/popup/PopupController.h"
#include "foundation/tween/SequenceExtension.h"
#include "retention/LeaderboardController.h"
#include "shop/AppLovinManager.h"

using Panterra::GameData::ESequenceType;
using Panterra::UserData::UserDatabaseController;
using Panterra::Utility::SequenceExtension;

namespace {

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetKey(const Engine::Ref<Engine::Text>& text, const std::string& key) {
    if (!text) return;
    auto* localised = text->GetComponent<LanguageTextManager>();
    if (!localised) localised = text->gameObject().AddComponent<LanguageTextManager>();
    localised->SetLanguageId(key);
}

// Runs then when the punch completes, or at once when no sequence could be made, so a reward still
// reaches its place without the animation.
void Punch(Engine::GameObject* reward, std::function<void()> then) {
    Engine::SequenceRef punch = SequenceExtension::CreateSequence(
        &reward->transform(), {0.2f, 0.2f, 0}, 0.5f, 2, 0.5f, 1, Engine::Ease::InOutQuad, ESequenceType::PunchScale);
    if (Engine::Sequence* s = punch.Get()) s->OnComplete(std::move(then));
    else then();
}

// An interstitial when the pacing rule allows one; not waited for.
void InterstitialIfAllowed(int level) {
    if (!UserDatabaseController::IsShowAds(UserDatabaseController::UserAssetCurrentCountry(), level)) return;
    if (auto* ads = FindService<Panterra::Shop::AppLovinManager>()) ads->ShowInterstitial();
}

// Rounds the bonus down to whole coins: at 20 percent, 133 coins give 26.6 and so 26.
long long VipBonus(long long coins) {
    return static_cast<long long>(
        std::floor(UserDatabaseController::GetVipIncreaseCoinPercent() * static_cast<double>(coins) / 100.0));
}
}  // namespace

std::string PopupWin::ContinueKey() {
    const std::string restaurant = UserDatabaseController::UserAssetCurrentRestaurant();
    const auto* menu = FindService<Panterra::Controller::MenuController>();
    const Panterra::GameData::RestaurantData* data = nullptr;
    // Finds the current restaurant by name in the game data, then its saved progress by id. If
    // either is not found, the key is "win_button_great".
    if (menu)
        for (const auto& r : menu->restaurantDatas)
            if (r.name == restaurant) data = &r;
    const Restaurant* saved = nullptr;
    if (data)
        for (const auto& r : UserDatabaseController::UserCountryRestaurantData())
            if (r.id == data->id) saved = &r;
    // With 40 levels in the data and 12 saved, one of them at 2 stars, the key is the continue
    // one. If those 12 all have 3 stars, or all 40 are saved, it is the great one.
    if (data && saved && saved->levels.size() < data->levels.size() &&
        std::any_of(saved->levels.begin(), saved->levels.end(), [](const RestaurantLevel& l) { return l.star < 3; }))
        return "win_button_countinue";
    return "win_button_great";
}

void PopupWin::Initialized(int level, const std::string& title, bool isDouble, int valueCoin,
                           const std::string& coinSprite, int valueCombo, int valueDiamon, bool haveTicket,
                           Action actionContinue, Action actionDoubleCoin, Action actionExit) {
    this->level = level;
    titleText = title;
    this->isDouble = isDouble;
    this->valueCoin = valueCoin;
    this->coinSprite = coinSprite;
    this->valueCombo = valueCombo;
    this->valueDiamon = valueDiamon;
    this->haveTicket = haveTicket;
    this->actionContinue = std::move(actionContinue);
    this->actionDoubleCoin = std::move(actionDoubleCoin);
    this->actionExit = std::move(actionExit);
    // Starts at the plain amounts; UpdateUIWithDoubleCoinByAds replaces them with the doubled
    // ones.
    shownCoin = valueCoin;
    shownCombo = valueCombo;
    SetText(this->title, title);

    // The delayed calls and button callbacks test this ref before touching the popup, which may be
    // gone when they run.
    Engine::Ref<PopupWin> self(this);
    Engine::Invoke(
        0.5f,
        [self] {
            if (self) self->ActiveParticle();
        },
        this);
    // With no coins the whole stage is skipped, so neither the combo value nor the VIP bonus is
    // shown, even if the combo is above 0.
    if (valueCoin > 0)
        Engine::Invoke(
            0.35f,
            [self] {
                if (!self || !self->coinReward) return;
                PopupWin& p = *self;
                Engine::Vector3 target{0, 0, 0};
                Engine::Transform& coin = p.coinReward->transform();
                // Coins and diamonds without a ticket share the space: the coins start tilted at x
                // 45 and end at x 70. In the other cases they end at the centre of their place.
                if (p.valueDiamon > 0 && !p.haveTicket) {
                    coin.localPosition.x = 45;
                    coin.localEulerAngles = {0, 0, -10};
                    target = {70, 0, coin.localPosition.z};
                }
                if (GlobalFunction::IsVipSubscription()) {
                    if (p.vipBanner) p.vipBanner->SetActive(true);
                    // The bonus is worked out on coins and combo together, widened first so that
                    // the sum cannot overflow an int.
                    p.SetVipText(static_cast<long long>(p.valueCoin) + p.valueCombo);
                }
                p.Reward(p.coinReward.Get(), p.coinRewardTo.Get(), target);
                if (p.coinImage) p.coinImage->sprite = p.coinSprite;
                SetText(p.coinValue, fmt::format("{0}", p.valueCoin));
                SetText(p.comboValue, fmt::format("+{0}", p.valueCombo));
                if (p.valueCombo <= 0 && p.comboReward) p.comboReward->SetActive(false);
            },
            this);
    if (valueDiamon > 0) {
        Engine::Vector3 target{0, 0, 0};
        // The diamonds are shifted now, before their delay, and the target is captured by value
        // for the later call. With a ticket they stay where the template has them and go to the
        // centre.
        if (diamondReward && !haveTicket) {
            Engine::Transform& gem = diamondReward->transform();
            gem.localPosition.x = -30;
            target = {70, 20, gem.localPosition.z};
        }
        Engine::Invoke(
            0.6f,
            [self, target] {
                if (!self) return;
                self->Reward(self->diamondReward.Get(), self->gemRewardTo.Get(), target);
                SetText(self->diamondValue, fmt::format("+{0}", self->valueDiamon));
            },
            this);
    }
    if (haveTicket)
        Engine::Invoke(
            0.85f,
            [self] {
                if (!self) return;
                self->Reward(self->ticketReward.Get(), self->ticketRewardTo.Get(), {0, 0, 0});
                // A fixed text, since haveTicket only says whether there is a ticket.
                SetText(self->ticketValue, "+1");
            },
            this);

    // Worked out once and kept, because ActiveContinueButton sets the same key again when the
    // button appears.
    keyContinue = ContinueKey();
    SetKey(buttonContinueText, keyContinue);

    // Shared by Continue and exit. The interstitial is asked for before the action, while the
    // popup and its level number are still there to read; hiding comes last.
    auto leave = [self](bool continuing) {
        if (!self) return;
        InterstitialIfAllowed(self->level);
        const Action& action = continuing ? self->actionContinue : self->actionExit;
        if (action) action();
        // The action may have ended the level and destroyed this popup with it.
        if (self && !self->IsDestroyed()) self->Hide({});
    };
    if (buttonContinue) buttonContinue->taskRelease = [leave] { leave(true); };
    if (buttonExit) buttonExit->taskRelease = [leave] { leave(false); };
    if (buttonDoubleCoin)
        buttonDoubleCoin->taskRelease = [self] {
            if (self && self->actionDoubleCoin) self->actionDoubleCoin();
        };
    if (LeaderboardController* board = leaderboard.Get()) {
        // The second argument marks the bonus level, which is level 0.
        board->SetPopupInformation(level, level == 0);
        board->onConnect = [self] {
            // Called when the linking reports back, whatever the result, which is ignored. It
            // hides the popup before the exit action and asks for no interstitial, unlike leave.
            auto finished = [self](ResolveDataResult) {
                if (!self) return;
                self->Hide({});
                if (self->actionExit) self->actionExit();
            };
            // A stored nonzero value goes straight to linking the data; zero, also the answer when
            // nothing is stored, shows the link reward popup first. Both are given the same
            // finished callback.
            if (Engine::PlayerPrefs::GetInt("first_login_with_facebook") != 0) {
                if (auto* facebook = FindService<FacebookManager>()) facebook->LinkDataByFacebook(finished, true);
            } else if (auto* popups = FindService<PopupController>()) {
                popups->ShowRewardLinkFacebook(finished, true, false, {});
            }
        };
    }
    exitAction = [self, leave] {
        // Pressing the button ends in leave(false) through its binding above; without a button
        // leave is called directly.
        if (self && self->buttonExit) self->buttonExit->ButtonCall();
        else leave(false);
    };
}

void PopupWin::Reward(Engine::GameObject* reward, Engine::GameObject* positionTo, Engine::Vector3 target) {
    if (!reward) return;
    reward->SetActive(true);
    Engine::Ref<PopupWin> self(this);
    // Held as refs because either object may be destroyed during the punch. A lost reward ends the
    // chain, while a lost positionTo merely skips the change of parent.
    Engine::Ref<Engine::GameObject> rewardRef(reward), toRef(positionTo);
    Punch(reward, [self, rewardRef, toRef, target] {
        if (self && rewardRef) self->MoveReward(rewardRef.Get(), toRef.Get(), target.x, target.y, target.z);
    });
}

void PopupWin::MoveReward(Engine::GameObject* reward, Engine::GameObject* positionTo, float x, float y, float z) {
    if (!reward) return;
    // The parent changes first, because the scale and the move that follow are local to it.
    // Without positionTo the reward moves within the parent it has.
    if (positionTo) reward->transform().SetParent(&positionTo->transform(), true);
    reward->transform().localScale = {1, 1, 1};
    SequenceExtension::CreateSequence(&reward->transform(), {x, y, z}, 0.5f, 2, 0.5f, 1, Engine::Ease::OutQuad,
                                      ESequenceType::LocalMove);
}

void PopupWin::Show(IPopupOfController* iPopup, PopupController* popupController, Action callback) {
    PopupBase::Show(iPopup, popupController, std::move(callback));
    Engine::Ref<PopupWin> self(this);
    // Counted from Show and not from Initialized, so the reward delays and this one run on
    // separate clocks.
    Engine::Invoke(
        kContinueDelay,
        [self] {
            if (self) self->ActiveContinueButton();
        },
        this);
    if (mascotAnim) mascotAnim->PlayAnimationWithName("happy", true);
}

void PopupWin::ActiveParticle() {
    if (parentParticle) parentParticle->SetActive(true);
}

// May run twice, from the timer and from HideButtonWatchAds; the second run only repeats the same
// state.
void PopupWin::ActiveContinueButton() {
    if (buttonContinue) buttonContinue->gameObject().SetActive(true);
    SetKey(buttonContinueText, keyContinue);
}

void PopupWin::HideButtonWatchAds() {
    watchAdsButtonShown = false;
    // Shows Continue without waiting for the timer, as there is no ad offer left to decide on.
    ActiveContinueButton();
    if (buttonDoubleCoin) buttonDoubleCoin->gameObject().SetActive(false);
    if (buttonContinue) {
        Engine::Vector3& p = buttonContinue->transform().localPosition;
        // Moves Continue sideways to x 24 and keeps its height.
        p = {24, p.y, 0};
    }
}

void PopupWin::SetVipText(long long coins) { SetText(vipBonusText, fmt::format("+{0}", VipBonus(coins))); }

// Expects the amounts before doubling: coin 120 and combo 30 show 240 and 60. As it works from its
// arguments and not from the shown values, a repeated call with the same amounts does not double
// again.
void PopupWin::UpdateUIWithDoubleCoinByAds(int coin, int combo) {
    if (coin <= 0) return;
    shownCoin = coin * 2;
    shownCombo = combo * 2;
    if (coinReward) {
        // Once MoveReward has run, this parent is coinRewardTo if that is set, so the punch shakes
        // the place together with the reward in it. Nothing follows this punch.
        if (Engine::Transform* parent = coinReward->transform().parent()) {
            parent->gameObject().SetActive(true);
            Punch(&parent->gameObject(), [] {});
        }
    }
    SetText(coinValue, fmt::format("{0}", 2LL * coin));
    // The doubled sum goes in before rounding, which can differ from doubling the rounded bonus:
    // at 20 percent, 133 coins give 26, but 266 give 53 and not 52.
    if (GlobalFunction::IsVipSubscription()) SetVipText(2LL * (static_cast<long long>(coin) + combo));
    SetText(comboValue, fmt::format("{0}", 2LL * combo));
    if (combo <= 0 && comboReward) comboReward->SetActive(false);
}

ENGINE_COMPONENT(PopupWin)
