/*
 * Fills one shop item from its row and sells its booster. SetData binds the buttons, and a tap on
 * purchase then buys directly, asks through the information popup or leads to the diamond popup,
 * depending on the active scene and the balance. The tutorial's free item swaps the purchase
 * handler, and claiming it puts the normal one back. Button and popup handlers may run after the
 * view is destroyed, so they hold a reference and test it first. SetData must come first, since
 * the other methods work on the row it stores.
 */
#include "shop/BoosterView.h"

#include <cctype>
#include <string>

#include "data/gamedata/EBooster.h"
#include "data/gamedata/StringIntSerialize.h"
#include "data/remote/FirebaseEvents.h"
#include "data/userdata/UserDataController.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/task/Routines.h"
#include "engine/ui/Image.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageManager.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/popup/PopupController.h"
#include "foundation/utility/Util.h"
#include "level/BoosterController.h"
#include "map/GemCoinEffectController.h"
#include "map/MenuCreatCoinGemHandle.h"
#include "map/RealMenuController.h"
#include "shop/ShopBoosterController.h"

namespace Panterra::Shop {
namespace {
using Panterra::UserData::UserDatabaseController;

void ReleaseTop() {
    if (auto* popups = FindService<PopupController>()) popups->ReleaseStack();
}
bool OnMap() { return Engine::SceneManager::GetActiveScene().name() == "menu"; }

// A language text with its parameters; the key itself while no language pack answers.
std::string Translate(const std::string& key, int value) {
    const LanguageManager* language = LanguageManager::Instance();
    std::string text = language && language->IsLoaded() ? language->GetTextByKey(key) : key;
    // A key the pack does not know falls back to the key itself, just as when no pack is loaded.
    if (text == LanguagePack::BadKey) text = key;
    try {
        // A text that cannot be formatted is logged and shown without its value, so one bad
        // translation does not stop SetData halfway.
        return Engine::Format(text, value);
    } catch (const Engine::FormatError& e) {
        Engine::LogError("shop: the text of " + key + " is no format: " + e.what());
        return text;
    }
}
}  // namespace

void BoosterView::SetData(int index, const Panterra::Shop::BoosterItemData& data, const std::string& iconSprite,
                          const std::string& lockedSprite, ShopBoosterController* controller) {
    _data = data;
    _index = index;
    _controller = controller;
    // This copy feeds Cost() and the price text that SetTextNornal restores; Buy and the balance
    // tests use _data.cost.
    cost_ = data.cost;
    // Spaces are dropped and letters lowered to match the words of tmpKey: a name such as "Double
    // Coin" becomes "doublecoin", giving the keys "booster_doublecoin" and
    // "booster_doublecoin_des". The cast to unsigned char is needed because std::tolower is
    // undefined for negative values.
    std::string lower;
    for (char c : data.name)
        if (c != ' ') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    tmpName = lower;
    // The first word found wins. With no match, tmpName stays the squashed name, and neither
    // tmpDes nor the name label is touched.
    for (const char* word : tmpKey) {
        if (lower.find(word) == std::string::npos) continue;
        tmpName = std::string("booster_") + word;
        tmpDes = tmpName + "_des";
        if (nameBooster) nameBooster->SetLanguageId(tmpName);
        break;
    }
    if (icon) icon->sprite = iconSprite;
    if (cost) cost->SetText(std::to_string(data.cost));
    if (buyValue) buyValue->SetLanguageId("shop_booster_buy", {data.amount});
    FetchUserCurrentBooster();
    Engine::Ref<BoosterView> self(this);
    if (purchase)
        purchase->taskRelease = [self] {
            if (self) self->DefaultBoosterPurchase();
        };
    if (information)
        information->taskRelease = [self] {
            if (self) self->ShowInformationBooster();
        };
    // Must be read before the locked sprite replaces it below; SetDataFree puts this sprite back.
    if (buyIcon) _baseSprite = buyIcon->sprite;
    if (mainButton) mainButton->interactable = false;
    const bool locked = !lockedSprite.empty();
    if (locked) {
        if (buyIcon) buyIcon->sprite = lockedSprite;
        if (cost) {
            cost->color = {0.5f, 0.5f, 0.5f, 1};
            cost->SetText(Translate("shop_hide", data.cost));
        }
        if (icon) icon->material = grayScale;
        // Stays 0 when there is no BoosterController or it has no row for this type.
        int level = 0;
        const auto type = VeloraModule::Utility::Util::ParseEnumType<Panterra::GameData::EBooster>(data.type);
        if (auto* boosters = FindService<BoosterController>())
            if (const auto* row = boosters->BoosterData(type)) level = row->levelUnlock;
        if (lockTxt) lockTxt->SetLanguageId("shop_booster_unlock", {std::string(), level});
    }
    // The buy parts and the lock text exclude each other: one side is shown exactly when the other
    // is hidden.
    if (buyIcon) buyIcon->gameObject().SetActive(!locked);
    if (unlockObj) unlockObj->SetActive(!locked);
    if (lockTxt) lockTxt->gameObject().SetActive(locked);
}

void BoosterView::FetchUserCurrentBooster() {
    if (userValue)
        userValue->SetLanguageId("shop_booster_have", {UserDatabaseController::UserAssetBoosterValue(_data.type)});
}

// Does not check the balance, so callers that charge diamonds have to. The scope is opened before
// both changes and lasts to the end of the method. A cost of 30 is passed on as -30.
void BoosterView::Buy() {
    UserDataController::SaveScope scope(FindService<UserDataController>());
    UserDatabaseController::SetUserAssetBooster(_data.type, _data.amount);
    UserDatabaseController::UpdateUserAssetPrimaryCurrency(-static_cast<std::int64_t>(_data.cost));
    Panterra::GameData::FirebaseEvents::SpendDiamond(_data.cost, "menu_shop_booster");
}

void BoosterView::FlyIn(bool onMap) {
    const std::vector<Panterra::GameData::StringIntSerialize> list{{_data.type, _data.amount}};
    // On the map the boosters fly from the purchase button, or from the view itself without one.
    // If the menu or its handle is missing, the code goes on to the game-wide effect below.
    if (onMap) {
        auto* menu = FindService<RealMenuController>();
        if (auto* handle = menu ? menu->menuCreatCoinGemHandle.Get() : nullptr) {
            handle->CollectBooster(purchase ? &purchase->transform() : &transform(), list, false);
            return;
        }
    }
    auto* effect = FindService<GemCoinEffectController>();
    if (!effect) return;
    // Off the map the flight starts at the effect's own content, or has no start when that is not
    // set.
    Engine::Transform* from = onMap ? (purchase ? &purchase->transform() : &transform())
                                    : (effect->content ? &effect->content->transform() : nullptr);
    effect->CollectBooster(from, list, false);
}

void BoosterView::DefaultBoosterPurchase() {
    auto* popups = FindService<PopupController>();
    // Read once and captured, so a purchase finished later from the diamond popup follows the
    // scene in which the tap was made.
    const bool onMap = OnMap();
    const bool enough = UserDatabaseController::UserAssetPrimaryCurrency() >= _data.cost;
    Engine::Ref<BoosterView> self(this);
    // After a diamond purchase the balance is tested again: the pack bought may still fall short.
    auto buyComplete = [self, onMap] {
        if (self && UserDatabaseController::UserAssetPrimaryCurrency() >= self->_data.cost) {
            self->FlyIn(onMap);
            self->Buy();
            if (onMap) self->FetchUserCurrentBooster();
        }
        // Closes the popup in either case, even when the balance still falls short and nothing was
        // bought.
        ReleaseTop();
    };
    // The one path without a popup. It stands before the popup check, so it works even when no
    // PopupController is registered.
    if (onMap && enough) {
        FlyIn(true);
        Buy();
        FetchUserCurrentBooster();
        return;
    }
    if (!popups) return;
    if (!enough) {
        popups->ShowDiamondIBShop(ReleaseTop, buyComplete);
        return;
    }
    const std::string sprite = icon ? icon->sprite : std::string();
    // Reached only off the map with enough diamonds: the popup asks first, and the purchase
    // happens in its confirm handler.
    popups->ShowPopupBoosterInfo(
        _data.type, tmpName, sprite, _data.amount, _data.cost, tmpDes,
        [self] {
            if (!self) return;
            self->FlyIn(false);
            self->Buy();
            ReleaseTop();
        },
        ReleaseTop);
}

// Opens the same popup from the information button, on the map or off it. No balance is needed to
// open it, so the confirm handler tests the balance itself. Purchases made here have no fly-in.
void BoosterView::ShowInformationBooster() {
    auto* popups = FindService<PopupController>();
    if (!popups) return;
    Engine::Ref<BoosterView> self(this);
    const std::string sprite = icon ? icon->sprite : std::string();
    popups->ShowPopupBoosterInfo(
        _data.type, tmpName, sprite, _data.amount, _data.cost, tmpDes,
        [self] {
            if (!self) return;
            if (UserDatabaseController::UserAssetPrimaryCurrency() < self->_data.cost) {
                // The information popup is closed before the diamond popup opens, so the
                // ReleaseTop after the diamond purchase finds the diamond popup on top.
                ReleaseTop();
                if (auto* p = FindService<PopupController>())
                    p->ShowDiamondIBShop(ReleaseTop, [self] {
                        if (self && UserDatabaseController::UserAssetPrimaryCurrency() >= self->_data.cost) {
                            self->Buy();
                            self->FetchUserCurrentBooster();
                        }
                        ReleaseTop();
                    });
                return;
            }
            self->Buy();
            self->FetchUserCurrentBooster();
            ReleaseTop();
        },
        ReleaseTop);
}

void BoosterView::ShowToolTip() {
    if (_controller) _controller->ShowToolTip(_index, _data.name, _data.type, transform().position());
}

// Changes only the look and the purchase handler. The row and cost_ keep the real price, which
// BoosterPurchaseFree needs to restore the text.
void BoosterView::SetDataFree() {
    if (cost) {
        cost->SetText("FREE");
        cost->color = Engine::Color::white();
    }
    if (buyIcon) buyIcon->sprite = _baseSprite;
    if (purchase) purchase->interactable = true;
    if (infoIcon) infoIcon->SetActive(false);
    Engine::Ref<BoosterView> self(this);
    // Replaces the handler set by SetData, so the next tap claims the gift and does not reach the
    // paid purchase.
    if (purchase)
        purchase->taskRelease = [self] {
            if (self) self->BoosterPurchaseFree();
        };
}

void BoosterView::BoosterPurchaseFree() {
    Engine::PlayerPrefs::SetInt("receive_avoidburn_shop", 1);
    Engine::Ref<BoosterView> self(this);
    if (purchase) {
        // The button goes dead and gets its paid handler back before anything is given. A quick
        // second tap can then neither claim again nor buy by accident; after 0.25 seconds the
        // button sells normally.
        purchase->interactable = false;
        purchase->taskRelease = [self] {
            if (self) self->DefaultBoosterPurchase();
        };
        Engine::Run(EnableBuyLater(), this);
    }
    SetTextNornal();
    // Gives the same amount as a paid purchase, but takes no diamonds and reports no spend.
    UserDatabaseController::SetUserAssetBooster(_data.type, _data.amount);
    FetchUserCurrentBooster();
}

Engine::Task<> BoosterView::EnableBuyLater() {
    co_await Engine::WaitForSeconds(0.25f);
    // Tested again because the button may have gone during the wait.
    if (purchase) purchase->interactable = true;
}

void BoosterView::SetTextNornal() {
    if (Engine::Text* text = cost.Get()) text->SetText(std::to_string(cost_));
}

}  // namespace Panterra::Shop

ENGINE_COMPONENT(Panterra::Shop::BoosterView)
