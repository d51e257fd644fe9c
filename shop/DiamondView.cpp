/*
 * Shows one diamond pack and starts its purchase. Both SetData forms store the row first, because
 * the helpers and the buy listener read it from there, then ask DiamondEventController for the
 * running event and pass that kind on, so amount, price and badge agree. The event kind selects
 * the product id whose store price is shown, through the same IAPManager::EventProductId that the
 * purchase uses. A press checks for internet first and either calls PurchaseDiamond or shows a
 * notice.
 */
#include "shop/DiamondView.h"

#include <charconv>
#include <cmath>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageManager.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/popup/PopupController.h"
#include "foundation/utility/Util.h"
#include "shop/DiamondEventController.h"
#include "shop/IAPManager.h"

namespace Panterra::Shop {
namespace {

// Seven significant digits hide float noise: 0.1f hours times 60 is slightly above 6 and prints as
// "6". The invariant culture keeps the decimal point a dot.
std::string Number(double v) { return Engine::ToText(v, "G7", Engine::Culture::Invariant()); }

std::string Word(const char* key, const char* otherwise) {
    const LanguageManager* language = LanguageManager::Instance();
    // The fallback is used both while the language is not loaded and when the key has no text, so
    // a badge never shows the BadKey marker.
    if (!language || !language->IsLoaded()) return otherwise;
    std::string word = language->GetTextByKey(key);
    return word == LanguagePack::BadKey ? otherwise : word;
}

void Show(const Engine::Ref<Engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
void Show(const Engine::Ref<Engine::Text>& text, bool on) {
    if (text) text->gameObject().SetActive(on);
}
void Write(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

std::string DiamondView::HalfValue(const std::string& cost) {
    std::string digits;
    for (char c : cost)
        if (c != '$') digits += c;
    float price = 0;
    const char* first = digits.data();
    const char* last = first + digits.size();
    auto [end, ec] = std::from_chars(first, last, price);
    // The whole text must be read as a number: "9.99 USD" stops at the space, so end differs from
    // last and it counts as unreadable.
    if (digits.empty() || ec != std::errc() || end != last) {
        Engine::LogError("shop: the price text '" + cost + "' is no number; its half shows as 0");
        price = 0;
    }
    const float half = price * 0.5f + 0.005f;
    return Number(half) + "$";
}

std::string DiamondView::LiveDuration(float liveHours, DiamondEventType kind, const std::string& hoursWord,
                                      const std::string& minutesWord) {
    if (std::fabs(liveHours) < 0.01f) return {};
    const bool doubled = kind == DiamondEventType::DoubleValue;
    // The unit word is picked first and the text made once, so a word holding the other unit's letter stays
    // whole.
    if (liveHours < 1) return Number(liveHours * (doubled ? 120.0 : 60.0)) + minutesWord;
    return Number(liveHours * (doubled ? 2.0 : 1.0)) + hoursWord;
}

void DiamondView::ShowAmountAndPrice(DiamondEventType kind, bool full) {
    auto* iap = FindService<IAPManager>();
    const bool ready = iap && iap->IsInitialized();
    std::string plain;
    // The sku stays empty when there is no manager or the index is outside the list; storePrice
    // then answers nothing for it and the row's cost text is shown.
    if (iap && data.idProduct >= 0 && data.idProduct < static_cast<int>(iap->SkuItem.size()))
        plain = iap->SkuItem[static_cast<std::size_t>(data.idProduct)].sku;
    auto storePrice = [&](const std::string& id) -> std::optional<std::string> {
        if (!ready || id.empty()) return std::nullopt;
        return iap->GetItemLocalPriceString(id);
    };
    const std::string eventId = IAPManager::EventProductId(plain, kind);
    switch (kind) {
        case DiamondEventType::HalfPrice:
            Write(value, std::to_string(data.amount));
            // Without a store price the half is computed from the row: "$4.99" gives 2.495 +
            // 0.005, shown as "2.5$".
            Write(cost, ready ? storePrice(eventId).value_or(HalfValue(data.cost)) : HalfValue(data.cost));
            // Only the tab form passes full; the popup form leaves the old price, the old amount
            // and the event marks alone.
            if (full) {
                Write(oldCost, storePrice(plain).value_or(data.cost));
                Show(oldCost, true);
                Show(x2, false);
                Show(xHalf, true);
            }
            break;
        case DiamondEventType::DoubleValue:
            Write(value, std::to_string(2 * data.amount));
            Write(cost, storePrice(eventId).value_or(data.cost));
            if (full) {
                Write(oldValue, std::to_string(data.amount));
                Show(oldValue, true);
                Show(x2, true);
                Show(xHalf, false);
            }
            break;
        default:
            // Without an event only the amount and the price are written; the marks keep the state
            // they had.
            Write(value, std::to_string(data.amount));
            Write(cost, storePrice(plain).value_or(data.cost));
            break;
    }
}

void DiamondView::ShowBadge(DiamondEventType kind) {
    const std::string duration = LiveDuration(data.live, kind, Word("Time_hours", "h"), Word("Time_minutes", "m"));
    // An empty duration means the pack brings no life time, and that alone decides whether the
    // badge is visible.
    Show(live, !duration.empty());
    if (!duration.empty() && liveText) liveText->SetLanguageId("Time_short", {duration});
    // The marks belong to the packs of exactly 8000 and 650 diamonds; a changed amount in the
    // catalogue loses its mark unless these numbers follow.
    if (data.amount == 8000) Show(best, true);
    if (data.amount == 650) Show(popular, true);
}

void DiamondView::AddBuyListener(std::function<void()> action) {
    if (!purchase) return;
    // The listener can outlive the view, so it holds a Ref and tests it at the press instead of
    // using a raw this.
    Engine::Ref<DiamondView> self(this);
    purchase->releaseEvent.AddListener([self, action = std::move(action)] {
        if (!self) return;
        if (VeloraModule::Utility::Util::HasInternet()) {
            if (auto* iap = FindService<IAPManager>()) iap->PurchaseDiamond(self->data, self, action);
            else Engine::LogError("shop: no purchase service runs; the pack cannot be bought");
            return;
        }
        auto* popups = FindService<PopupController>();
        if (!popups) return;
        Engine::Ref<PopupController> ref(popups);
        popups->ShowNotification(
            "noti_no_internet_title", {}, "noti_no_internet_message", {},
            [ref] {
                // The notice may be closed after the controller is gone, hence the second check.
                if (ref) ref->ReleaseStack();
            },
            false);
    });
}

void DiamondView::SetData(const DiamondItemData& row, std::function<void()> action) {
    data = row;
    const DiamondEventType kind = DiamondEventController::CurrentEventType();
    ShowAmountAndPrice(kind, true);
    ShowBadge(kind);
    // The old listeners must go before the new one is added; otherwise filling the view twice
    // would make one press start two purchases.
    if (purchase) purchase->releaseEvent.Clear();
    AddBuyListener(std::move(action));
}

void DiamondView::SetData(const DiamondItemData& row, const std::string& iconSprite, std::function<void()> action) {
    data = row;
    const DiamondEventType kind = DiamondEventController::CurrentEventType();
    // With full false, only amount and price follow the event here.
    ShowAmountAndPrice(kind, false);
    if (icon) icon->sprite = iconSprite;
    ShowBadge(kind);
    AddBuyListener(std::move(action));
}

}  // namespace Panterra::Shop

ENGINE_COMPONENT(Panterra::Shop::DiamondView)
