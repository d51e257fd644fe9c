/*
 * A tap goes through TapWith, which picks the find-tickets popup, the coming-soon notice or the
 * departure. The departure ends in the variant's GoToMap, which requests the next country's bundle
 * through GoToCountry; only its success callback writes player data and calls the base GoToMap to
 * load the road. The popup's OK takes the other path: DirectionalIn picks a level, ScrollTo moves
 * the camera and PressAfter presses the level's button. Popups, downloads and scrolls can outlast
 * the objects involved, so their callbacks hold Refs and test them before use.
 */
#include "app/NextWorldButton.h"

#include <algorithm>

#include "app/AssetBundleManager.h"
#include "data/MenuController.h"
#include "data/gamedata/EStateLevel.h"
#include "data/userdata/FirstVisitCountry.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "map/CountryMenu.h"
#include "map/LevelButtonContainer.h"
#include "map/MapLevelHandle.h"
#include "map/RealMenuController.h"

using Panterra::Controller::MenuController;
using Panterra::GameData::EStateLevel;

namespace {

// Title and message are language keys. Closing the notice releases the popup stack, through a Ref
// because the close comes later than this call.
void Notice(const char* title, const char* message, bool comingSoon) {
    auto* popups = FindService<PopupController>();
    if (!popups) {
        Engine::LogError(std::string("NextWorldButton: no popup controller for the notice \"") + title + "\"");
        return;
    }
    Engine::Ref<PopupController> ref(popups);
    auto release = [ref] {
        if (ref) ref->ReleaseStack();
    };
    if (comingSoon) popups->ShowComingSoonNotification(title, {}, message, {}, release);
    else popups->ShowNotification(title, {}, message, {}, release, false);
}

// A missing balloon is accepted silently, since the reference is optional; a balloon without an
// animation state is logged.
void PlayBalloon(Engine::SkeletonGraphic* balloon, bool complete) {
    if (!balloon) return;
    if (Engine::AnimationState* state = balloon->GetAnimationState())
        state->SetAnimation(0, complete ? "hot_ballon2" : "hot_ballon", true);
    else Engine::LogError("NextWorldButton: the balloon has no skeleton");
}

}  // namespace

bool NextWorldButton::IsCompleteRequires() const {
    return UserDatabaseController::UserAssetCurrentTicketByCountry() >= ticketRequires;
}

// This base version counts the tickets of all countries, while IsCompleteRequires, which the
// variants use through TapWith, counts those of the current one.
void NextWorldButton::TaskOnRelease() {
    if (UserDatabaseController::UserTotalTicket() >= ticketRequires) GoToMap();
}

void NextWorldButton::GoToMap() {
    auto* menu = FindService<MenuController>();
    if (!menu) {
        Engine::LogError("NextWorldButton: no menu service to load the next road map");
        return;
    }
    // The flag is raised before the switch, so that it is already set when DoSelectionCountry
    // runs.
    menu->isWorldMap = true;
    menu->DoSelectionCountry();
}

void NextWorldButton::TapWith(bool isComingSoon, const std::function<void()>& showFindTicket,
                              const std::function<void()>& depart) {
    if (!interactable) return;
    // Tickets are tested before the coming-soon flag, so a player who is short of them gets the
    // find-tickets popup even when the next country is not out yet.
    if (!IsCompleteRequires()) {
        showFindTicket();
        return;
    }
    // The game data are read only when the flag is down and the tickets suffice, so the other taps
    // cost no read.
    if (!isComingSoon && HasGameData()) {
        depart();
        return;
    }
    Notice("noti_comingsoon_title", "noti_comingsoon_mess", true);
}

void NextWorldButton::OpenFindTicket(const std::string& imageEndMap,
                                     std::function<void(RealMenuController*)> directional) {
    auto* popups = FindService<PopupController>();
    auto* realMenu = FindService<RealMenuController>();
    if (!popups || !realMenu) {
        Engine::LogError("NextWorldButton: the find-tickets popup needs the popup controller and the road map");
        return;
    }
    // Both buttons of the popup act later, when the road map may be gone. OK then still releases
    // the stack, and just skips directional.
    Engine::Ref<PopupController> popupRef(popups);
    Engine::Ref<RealMenuController> menuRef(realMenu);
    popups->ShowFindTicketEndMap(
        realMenu, kFindTicketKeys[0], kFindTicketKeys[1], kFindTicketKeys[2], kFindTicketKeys[3], imageEndMap,
        UserDatabaseController::UserAssetCurrentTicketByCountry(), ticketRequires,
        [popupRef, menuRef, directional = std::move(directional)] {
            // The stack is released before the road scrolls, so this popup is closed by the time
            // the level button is pressed.
            if (popupRef) popupRef->ReleaseStack();
            if (menuRef) directional(menuRef.Get());
        },
        [popupRef] {
            if (popupRef) popupRef->ReleaseStack();
        });
}

void NextWorldButton::Depart(Engine::SkeletonGraphic* boat) {
    if (!boat) {
        GoToMap();
        return;
    }
    // Blocks a second tap while the boat sails, since TapWith returns at once when this is false.
    // The failure callback in GoToCountry raises it again.
    interactable = false;
    // Stays 0 when the skeleton data or the "run" animation is missing, and the departure then has
    // no wait to speak of.
    float length = 0;
    if (const Engine::SkeletonData* data = boat->GetSkeletonData())
        if (const auto* run = data->FindAnimation("run")) length = run->duration;
    if (Engine::AnimationState* state = boat->GetAnimationState()) state->SetAnimation(0, "run", false);
    else Engine::LogError("NextWorldButton: the boat has no skeleton; it leaves at once");
    // A "run" of 2 s gives a wait of 1.9 s; one of 0.05 s would give a negative wait and is held
    // at 0.
    Engine::Run(DepartAfter(std::max(0.0f, length - 0.1f), Engine::Ref<Engine::SkeletonGraphic>(boat)), this);
}

Engine::Task<> NextWorldButton::DepartAfter(float seconds, Engine::Ref<Engine::SkeletonGraphic> boat) {
    co_await Engine::Delay(seconds);
    if (boat) boat->gameObject().SetActive(false);
    // A virtual call: on New York's and Japan's buttons it reaches their own GoToMap, which starts
    // the bundle request.
    GoToMap();
}

void NextWorldButton::GoToCountry(ECountry target, const std::string& bundleName, Engine::SkeletonGraphic* boat) {
    // `country` is the serialized destination and `target` the one fixed in the variant; unless
    // they agree, no bundle is requested.
    if (country != target) return;
    // The download may finish after the button or the boat is gone, so the callbacks keep Refs
    // instead of `this` and the raw pointer.
    Engine::Ref<NextWorldButton> self(this);
    Engine::Ref<Engine::SkeletonGraphic> boatRef(boat);
    StartLoadBundle(
        bundleName,
        [self, target] {
            if (!self) return;
            // The record is made before anything is written, so when none can be made the player
            // stays in the present country.
            const std::optional<Country> record = Panterra::UserData::CountryForVisit(target);
            if (!record) {
                Engine::LogError("NextWorldButton: no record can be made for " + Engine::EnumName(target));
                return;
            }
            // Both writes come before GoToMap, because the menu switches to whatever country is
            // current at that moment.
            UserDatabaseController::SetUserAssetCurrentCountry(Engine::EnumName(target));
            UserDatabaseController::SetUserCountryStateByData(*record);
            // The qualified name bypasses virtual dispatch. A plain GoToMap() would run the
            // variant's override, which calls GoToCountry and would request the bundle again
            // instead of loading the map.
            self->NextWorldButton::GoToMap();
        },
        [self, boatRef, bundleName] {
            Engine::Log("NextWorldButton: the bundle \"" + bundleName + "\" did not load; the road stays");
            if (!self) return;
            // Undoes what Depart and DepartAfter did, so the player can try again. Without a boat
            // there is only the button to restore.
            self->interactable = true;
            if (boatRef) boatRef->gameObject().SetActive(true);
            Notice("noti_no_internet_title", "noti_no_internet_message", false);
        });
}

void NextWorldButton::DirectionalIn(RealMenuController* realMenu, std::optional<Restaurant>& cache,
                                    ERestaurant restaurant) {
    // The cached record only gates the search: what is compared below comes from the road's
    // buttons. When no saved restaurant has this id nothing is cached, the road does not move, and
    // the next OK looks again.
    if (!cache) {
        for (const Restaurant& r : UserDatabaseController::UserCountryRestaurantData())
            if (r.id == static_cast<int>(restaurant)) cache = r;
        if (!cache) return;
    }
    // The fallback is the player's furthest level, used when no earlier level qualifies or the
    // road has no container.
    int index = UserDatabaseController::UserAssetMaxMapLevel();
    const LevelButtonContainer* container =
        realMenu && realMenu->CountryMenu ? realMenu->CountryMenu->levelButtonContainer.Get() : nullptr;
    if (container) {
        for (const auto& buttonRef : container->mapLevelButton) {
            const MapLevelHandle* button = buttonRef.Get();
            // Levels at or beyond the furthest one are passed over, as are buttons without user
            // data.
            if (!button || !button->UserLevelData() || button->level >= index) continue;
            const auto state = Engine::EnumParse<EStateLevel>(button->UserLevelData()->state);
            const auto& level = button->LevelData();
            const int ticketState = Panterra::GameData::LevelData::GetStateContainTicket(level ? &*level : nullptr);
            // States are compared by their order in EStateLevel, and a state that does not parse
            // is skipped. The first match in the container's order wins: with a furthest level of
            // 12, if levels 5 and 9 are both below their ticket state and 5 comes first, the road
            // goes to 5.
            if (state && static_cast<int>(*state) < ticketState) {
                index = button->level;
                break;
            }
        }
    }
    ScrollTo(realMenu, index);
}

void NextWorldButton::ScrollTo(RealMenuController* realMenu, int index) {
    const LevelButtonContainer* container =
        realMenu && realMenu->CountryMenu ? realMenu->CountryMenu->levelButtonContainer.Get() : nullptr;
    // The first button must exist, because its level is the base for the position worked out
    // below.
    if (!container || container->mapLevelButton.empty() || !container->mapLevelButton.front()) {
        Engine::LogError("NextWorldButton: the road has no level buttons to scroll to");
        return;
    }
    const auto& buttons = container->mapLevelButton;
    const int count = static_cast<int>(buttons.size());
    // Takes the buttons to be in level order without gaps. On a road of ten buttons from level 11,
    // level 14 is position 3; level 25 would be position 14, is clamped to 9 and reported as level
    // 20.
    int position = index - buttons.front()->level;
    if (position < 0 || position >= count) {
        const int clamped = std::clamp(position, 0, count - 1);
        Engine::LogWarning("NextWorldButton: level " + std::to_string(index) + " is not on the road; scrolled to " +
                           std::to_string(buttons.front()->level + clamped));
        position = clamped;
    }
    MapLevelHandle* button = buttons[static_cast<std::size_t>(position)].Get();
    // A slot in the middle of the road can be empty; then nothing scrolls and nothing is pressed.
    if (!button) return;
    Engine::Ref<NextWorldButton> self(this);
    Engine::Ref<Panterra::Utility::BaseButton> target(button);
    realMenu->MoveCameraWhenObjectOnRoad(
        &button->gameObject(),
        [self, target] {
            // The wait starts only when the camera has arrived and runs on this button, so it
            // needs the button to be still there.
            if (self) Engine::Run(self->PressAfter(target), self.Get());
        },
        kScrollSeconds);
}

// Presses through ButtonCall, the level button's own entry, instead of starting the level from
// here. The Ref is tested after the wait, as the road may have gone meanwhile.
Engine::Task<> NextWorldButton::PressAfter(Engine::Ref<Panterra::Utility::BaseButton> button) {
    co_await Engine::Delay(kOpenLevelDelay);
    if (button) button->ButtonCall();
}

void NextWorldButton::StartLoadBundle(const std::string& bundleName, std::function<void()> onFinish,
                                      std::function<void()> onFailed) {
    auto* bundles = FindService<AssetBundleManager>();
    // Without the service onFailed runs before this returns, so callers must have their state
    // ready for the callback when they call.
    if (!bundles) {
        Engine::LogError("NextWorldButton: no bundle service to fetch \"" + bundleName + "\"");
        if (onFailed) onFailed();
        return;
    }
    bundles->StartLoadAssetBundle(bundleName, std::move(onFinish), true, std::move(onFailed));
}

// Asks about `country`, the destination, not the country the player is in; an empty restaurant
// list counts as not shipped.
bool NextWorldButton::HasGameData() const {
    return !MenuController::ReadShippedRestaurants(Engine::EnumName(country)).empty();
}

// ---- New York ---------------------------------------------------------------------------------------------

void NextWorldNewYork::TaskOnRelease() {
    // TapWith runs these lambdas before it returns and does not keep them, so a plain `this` is
    // enough.
    TapWith(
        isComingSoon, [this] { ShowFindTicket(); }, [this] { MoveWorldMap(); });
}
void NextWorldNewYork::ShowFindTicket() {
    // Unlike the tap's lambdas, this one waits for the popup's OK, so it holds a Ref to the
    // button.
    Engine::Ref<NextWorldNewYork> self(this);
    OpenFindTicket(imageEndMap, [self](RealMenuController* m) {
        if (self) self->Directional(m);
    });
}
// Depart comes back to the GoToMap below once the boat's wait is over, or at once without a boat.
void NextWorldNewYork::MoveWorldMap() { Depart(boat.Get()); }
// The boat is handed on so that a failed download can show it again.
void NextWorldNewYork::GoToMap() { GoToCountry(ECountry::Paris, "parisbundle", boat.Get()); }
void NextWorldNewYork::Directional(RealMenuController* realMenuController) {
    DirectionalIn(realMenuController, userRestaurantData, restaurant);
}
void NextWorldNewYork::Scroll(RealMenuController* realMenuController, int index) {
    ScrollTo(realMenuController, index);
}

// ---- Paris ------------------------------------------------------------------------------------------------

void NextWorldParis::Start() { PlayBalloon(balloon.Get(), IsCompleteRequires()); }
void NextWorldParis::TaskOnRelease() {
    TapWith(
        isComingSoon, [this] { ShowFindTicket(); }, [this] { MoveWorldMap(); });
}
void NextWorldParis::ShowFindTicket() {
    Engine::Ref<NextWorldParis> self(this);
    OpenFindTicket(imageEndMap, [self](RealMenuController* m) {
        if (self) self->Directional(m);
    });
}
// There is no boat on this road, so the bundle is requested in the tap itself, with no wait and
// without making the button untappable.
void NextWorldParis::MoveWorldMap() { GoToMap(); }
// Null for the boat: a failure then has nothing to show again.
void NextWorldParis::GoToMap() { GoToCountry(ECountry::Japan, "japanbundle", nullptr); }
void NextWorldParis::Directional(RealMenuController* realMenuController) {
    DirectionalIn(realMenuController, userRestaurantData, restaurant);
}
void NextWorldParis::Scroll(RealMenuController* realMenuController, int index) { ScrollTo(realMenuController, index); }

// ---- Japan ------------------------------------------------------------------------------------------------

void NextWorldJapan::Start() { PlayBalloon(balloon.Get(), IsCompleteRequires()); }
// Same tap as the other two roads; the balloon plays no part in it, and its animation is chosen
// once, in Start.
void NextWorldJapan::TaskOnRelease() {
    TapWith(
        isComingSoon, [this] { ShowFindTicket(); }, [this] { MoveWorldMap(); });
}
void NextWorldJapan::ShowFindTicket() {
    Engine::Ref<NextWorldJapan> self(this);
    OpenFindTicket(imageEndMap, [self](RealMenuController* m) {
        if (self) self->Directional(m);
    });
}
// The boat's wait leads to the GoToMap below, as on New York's road.
void NextWorldJapan::MoveWorldMap() { Depart(boat.Get()); }
void NextWorldJapan::GoToMap() { GoToCountry(ECountry::Italy, "italybundle", boat.Get()); }
// The cache belongs to this button, so each road looks up its own restaurant.
void NextWorldJapan::Directional(RealMenuController* realMenuController) {
    DirectionalIn(realMenuController, userRestaurantData, restaurant);
}
void NextWorldJapan::Scroll(RealMenuController* realMenuController, int index) { ScrollTo(realMenuController, index); }

ENGINE_COMPONENT(NextWorldButton)
ENGINE_COMPONENT(NextWorldNewYork)
ENGINE_COMPONENT(NextWorldParis)
ENGINE_COMPONENT(NextWorldJapan)
