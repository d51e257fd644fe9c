/*
 * Decides what a tap on a world map country does. For a country with a bundle, a tap passes the
 * ticket check and the game data check before the download starts, and only the download's success
 * leads to the virtual EnterCountry. That step stores the current country and its record, then
 * asks the menu service to load the road map. Derived buttons choose the bundle and the kind of
 * entry, or answer with a notice alone. Services are looked up at each use and may be absent.
 */
#include "app/WorldButton.h"

#include "app/AssetBundleManager.h"
#include "data/MenuController.h"
#include "data/userdata/FirstVisitCountry.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"

using Panterra::Controller::MenuController;

namespace {

void Notice(const char* title, const char* message, bool comingSoon) {
    auto* popups = FindService<PopupController>();
    if (!popups) {
        Engine::LogError(std::string("WorldButton: no popup controller for the notice \"") + title + "\"");
        return;
    }
    // The callback runs later, so it holds a Ref it can test instead of the raw pointer.
    Engine::Ref<PopupController> ref(popups);
    auto release = [ref] {
        if (ref) ref->ReleaseStack();
    };
    if (comingSoon) popups->ShowComingSoonNotification(title, {}, message, {}, release);
    else popups->ShowNotification(title, {}, message, {}, release, false);
}

}  // namespace

void WorldButton::Start() {
    if (auto* menu = FindService<MenuController>()) menu->isWorldMap = true;
    // Either reason is enough: with 30 tickets where 20 are required, the button still looks
    // locked while isLocked is set.
    const bool locked = !HasEnoughTickets() || isLocked;
    if (lockObject) lockObject->SetActive(locked);
    if (unlockObjects) unlockObjects->SetActive(!locked);
    if (!locked) interactable = true;
}

// The bound is inclusive: 20 tickets meet a requirement of 20.
bool WorldButton::HasEnoughTickets() const { return UserDatabaseController::UserTotalTicket() >= ticketRequires; }

bool WorldButton::IsUnlockShowing() const { return unlockObjects && unlockObjects->activeSelf(); }

void WorldButton::TaskOnRelease() {
    if (HasEnoughTickets()) EnterCountry();
}

void WorldButton::EnterCountry() {
    auto* menu = FindService<MenuController>();
    if (!menu) {
        Engine::LogError("WorldButton: no menu service to load the road map");
        return;
    }
    menu->DoSelectionCountry();
}

void WorldButton::ShowComingSoon() { Notice("noti_comingsoon_title", "noti_comingsoon_mess", true); }

void WorldButton::ShowNoInternet() { Notice("noti_no_internet_title", "noti_no_internet_message", false); }

void WorldButton::EnterWithBundle(const std::string& bundleName) {
    // Tickets come first, so a player short of them sees no notice; the game data come before the
    // download, so no bundle is fetched for a country that cannot be entered.
    if (!HasEnoughTickets()) return;
    if (!HasGameData()) {
        ShowComingSoon();
        return;
    }
    Engine::Ref<WorldButton> self(this);
    StartLoadBundle(
        bundleName,
        [self] {
            // The qualified call skips the derived tap, which would start EnterWithBundle over
            // again. The base tap checks the tickets once more and then reaches the derived
            // EnterCountry.
            if (self) self->WorldButton::TaskOnRelease();
        },
        [self, bundleName] {
            // Logged even when the button is gone; only the notice depends on it.
            Engine::Log("WorldButton: the bundle \"" + bundleName + "\" did not load; the map stays");
            if (self) ShowNoInternet();
        });
}

void WorldButton::EnterVisitedCountry() {
    // Obtained before the first write, so that a failure leaves the current country as it was.
    const std::optional<Country> record = Panterra::UserData::CountryForVisit(country);
    if (!record) {
        Engine::LogError("WorldButton: no record can be made for " + Engine::EnumName(country));
        return;
    }
    UserDatabaseController::SetUserAssetCurrentCountry(Engine::EnumName(country));
    UserDatabaseController::SetUserCountryStateByData(*record);
    // Qualified on purpose: a virtual call would land in the derived EnterCountry, which calls
    // this method, and never end.
    WorldButton::EnterCountry();
}

void WorldButton::StartLoadBundle(const std::string& bundleName, std::function<void()> onFinish,
                                  std::function<void()> onFailed) {
    auto* bundles = FindService<AssetBundleManager>();
    if (!bundles) {
        Engine::LogError("WorldButton: no bundle service to fetch \"" + bundleName + "\"");
        // Reports through the same callback as a failed download, so callers handle one kind of
        // failure.
        if (onFailed) onFailed();
        return;
    }
    bundles->StartLoadAssetBundle(bundleName, std::move(onFinish), true, std::move(onFailed));
}

bool WorldButton::HasGameData() const {
    // An empty restaurant list counts as no game data.
    return !MenuController::ReadShippedRestaurants(Engine::EnumName(country)).empty();
}

// ---- the seven countries ----------------------------------------------------------------------------------

void NewYorkButton::EnterCountry() {
    UserDatabaseController::SetUserAssetCurrentCountry(Engine::EnumName(ECountry::NewYork));
    // Only a saved record is used here; unlike EnterVisitedCountry, none is built for a first
    // visit.
    if (const Country* saved = UserDatabaseController::GetCountryDataByID(static_cast<int>(ECountry::NewYork)))
        UserDatabaseController::SetUserCountryStateByData(*saved);
    else Engine::LogError("NewYorkButton: the player has no New York record");
    WorldButton::EnterCountry();
}

void ParisButton::TaskOnRelease() {
    // Start hides unlockObjects while isLocked is set, so both hold together only if one of them
    // changed after it ran.
    if (isLocked && IsUnlockShowing()) {
        ShowComingSoon();
        return;
    }
    EnterWithBundle("parisbundle");
}
void ParisButton::EnterCountry() { EnterVisitedCountry(); }

void JapanButton::TaskOnRelease() { EnterWithBundle("japanbundle"); }
void JapanButton::EnterCountry() { EnterVisitedCountry(); }

void ItalyButton::TaskOnRelease() {
    if (isLocked && IsUnlockShowing()) {
        ShowComingSoon();
        return;
    }
    EnterWithBundle("italybundle");
}
void ItalyButton::EnterCountry() { EnterVisitedCountry(); }

// Without restaurants there is nothing to enter: the tap announces the country, whatever the tickets.
void BrazilButton::TaskOnRelease() { ShowComingSoon(); }
// Overridden along with the tap, so a direct call also ends in the notice and stores no country.
void BrazilButton::EnterCountry() { ShowComingSoon(); }
void RussiaButton::TaskOnRelease() { ShowComingSoon(); }
void RussiaButton::EnterCountry() { ShowComingSoon(); }
void AustraliaButton::TaskOnRelease() { ShowComingSoon(); }
void AustraliaButton::EnterCountry() { ShowComingSoon(); }

ENGINE_COMPONENT(WorldButton)
ENGINE_COMPONENT(NewYorkButton)
ENGINE_COMPONENT(ParisButton)
ENGINE_COMPONENT(JapanButton)
ENGINE_COMPONENT(ItalyButton)
ENGINE_COMPONENT(BrazilButton)
ENGINE_COMPONENT(RussiaButton)
ENGINE_COMPONENT(AustraliaButton)
ENGINE_COMPONENT(WorldMapButtonController)
ENGINE_COMPONENT(Panterra::Controller::WorldMenuController)
