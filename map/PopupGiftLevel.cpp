/*
 * Offers one of three ticket packs in a popup that also tells how many tickets are missing.
 * Initialized reads the packs from JSON, picks one by the ticket target and binds the buttons; Buy
 * hands the pack to the purchase service, whose answer arrives in Purchased. There the country is
 * loaded again if the tickets now suffice, and the popup closes. Buy relies on option and datas as
 * Initialized left them, and purchasing_ blocks a second purchase from the tap until the answer or
 * a refused pack.
 */
#include "map/PopupGiftLevel.h"

#include <fmt/format.h>

#include <stdexcept>

#include "data/MenuController.h"
#include "data/gamedata/DataAssetJson.h"
#include "data/gamedata/JsonHelper.h"
#include "data/userdata/UserDataController.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"
#include "map/MapPopupButtons.h"
#include "shop/IAPManager.h"

namespace {
using Panterra::Shop::IAPManager;
using Panterra::Shop::TicketsItem;
using Panterra::UserData::UserDatabaseController;

constexpr std::size_t kPacks = 3;

// The store's price of the pack while the store is ready, else the pack's own text.
std::string PriceOf(const TicketsItem& pack) {
    // idProduct is an index into SkuItem and is checked at both ends; out of range, or with no
    // price from the store, the pack's own text is the fallback.
    auto* iap = FindService<IAPManager>();
    if (iap && iap->IsInitialized() && pack.idProduct >= 0 && pack.idProduct < static_cast<int>(iap->SkuItem.size())) {
        if (auto price = iap->GetItemLocalPriceString(iap->SkuItem[static_cast<std::size_t>(pack.idProduct)].sku))
            return *price;
    }
    return pack.cost;
}
}  // namespace

int PopupGiftLevel::PackFor(int target) {
    // Traced: 23 gives 0, 24 gives 2, 25 and 50 pass both tests and give 1, 51 gives 2.
    if (target < 24) return 0;
    if (target == 24 || target > 50) return 2;
    return 1;
}

const char* PopupGiftLevel::SaleOffFor(int target) { return PackFor(target) == 2 ? "75%" : "50%"; }

void PopupGiftLevel::Initialized(std::int64_t current, int target, Action actionOk, Action actionExit, Action buy) {
    this->current = current;
    this->target = target;
    this->actionOk = std::move(actionOk);
    this->actionExit = std::move(actionExit);
    this->buy = std::move(buy);

    const std::string source =
        shopTicketsData.assetKey.empty() ? "the gift popup's ticket packs" : shopTicketsData.assetKey;
    datas = VeloraModule::Utility::JsonHelper::FromJson<TicketsItem>(
        VeloraModule::Utility::JsonHelper::FixJson(shopTicketsData.data), source);
    option = PackFor(target);
    // Only the chosen pack has to exist for a sale: with two packs in the list, option 1 is still
    // sold although the error below is logged, while option 2 hides the buy button.
    const bool sells = static_cast<std::size_t>(option) < datas.size();
    if (datas.size() < kPacks)
        Engine::LogError(fmt::format("{} hold {} ticket packs, {} are needed{}", source, datas.size(), kPacks,
                                     sells ? "" : ": the gift popup sells none"));
    if (buttonBuy) buttonBuy->gameObject().SetActive(sells);
    if (sells) {
        const TicketsItem& pack = datas[static_cast<std::size_t>(option)];
        // The pictures are a list of their own and may be shorter than the packs.
        if (package && static_cast<std::size_t>(option) < sprites.size()) {
            package->sprite = sprites[static_cast<std::size_t>(option)];
            package->SetNativeSize();
        }
        if (cost) cost->SetText(PriceOf(pack));
        if (_amount) _amount->SetText(fmt::format("x{}", pack.valueTickets));
        if (saleOff) saleOff->SetText(SaleOffFor(target));
    }
    if (message) message->SetLanguageId("gift_level_message", {current, target});
    if (buttonOkText) buttonOkText->SetLanguageId("gift_level_find", {target - current});

    MapPopup::OnRelease(*this, buttonOk, MapPopup::HideThen(*this, this->actionOk));
    BindExit(buttonExit, MapPopup::HideThen(*this, this->actionExit));
    Engine::Ref<PopupGiftLevel> self(this);
    MapPopup::OnRelease(*this, buttonBuy, [self, target] {
        if (self) self->Buy(target);
    });
}

void PopupGiftLevel::Buy(int target) {
    if (purchasing_) return;
    auto* iap = FindService<IAPManager>();
    if (!iap) {
        Engine::LogError("The gift popup cannot sell tickets: no purchase service is running");
        return;
    }
    // Buy is public and option starts at 0, so a call before Initialized meets an empty list here.
    if (static_cast<std::size_t>(option) >= datas.size()) {
        Engine::LogError(fmt::format("The gift popup has no ticket pack {} to sell", option));
        return;
    }
    // Set before the call into the store, so that Purchased, which clears it, cannot come first.
    purchasing_ = true;
    if (buttonBuy) buttonBuy->interactable = false;
    // Bound to this popup: a popup destroyed before the store answers (the scene left) runs nothing; the
    // purchase service has credited and saved the tickets by then.
    Engine::Ref<PopupGiftLevel> self(this);
    try {
        iap->PurchaseTickets(datas[static_cast<std::size_t>(option)], [self, target] {
            if (self) self->Purchased(target);
        });
    } catch (const std::invalid_argument& e) {
        // Purchased normally undoes the guard and the disabled button; a refused pack ends here,
        // so this path undoes them itself.
        Engine::LogError(std::string("The gift popup's ticket pack cannot be bought: ") + e.what());
        purchasing_ = false;
        if (buttonBuy) buttonBuy->interactable = true;
    }
}

void PopupGiftLevel::Purchased(int target) {
    purchasing_ = false;
    // Taken first: the reload below resets the popups and destroys this one at the end of the frame.
    const Action buyAction = buy;
    // Equal is enough: 24 tickets reach a target of 24. With fewer, the save and the reload are
    // skipped and only the steps after this block run.
    if (UserDatabaseController::UserAssetCurrentTicketByCountry() >= target) {
        // A failing save is logged and the reload still runs: the purchase service saved the tickets first.
        try {
            if (auto* data = FindService<UserDataController>()) data->SaveCurrentPlayer(true, true);
            else Engine::LogError("The gift popup found no player data service to save the bought tickets");
        } catch (const std::exception& e) {
            Engine::LogError(std::string("The gift popup could not save the bought tickets: ") + e.what());
        }
        if (auto* menu = FindService<Panterra::Controller::MenuController>()) menu->DoSelectionCountry();
        else Engine::LogError("The gift popup found no menu data service to load the country again");
        ServiceLocator::Instance().ClearCache();
    }
    if (buttonBuy) buttonBuy->interactable = true;
    if (buyAction) buyAction();
    // A reload above has reset the popups: this one goes with them.
    if (!IsDestroyed() && !gameObject().IsDestroyed()) Close({});
}

ENGINE_COMPONENT(PopupGiftLevel)
