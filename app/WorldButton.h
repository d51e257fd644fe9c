#pragma once
// The world map's country buttons. Each shows itself locked or unlocked by the tickets the player holds over
// all countries; a tap on an unlocked one makes its country the current one (its record built on the first
// visit), fetching the country's bundle first where it has one, and loads that country's road map. The
// player data are written only once the bundle is in: a failed download changes nothing and shows the
// no-internet notice. A country whose game data do not ship is announced as coming soon (logged), and so
// are the countries that have no restaurants at all (Brazil, Russia, Australia).
#include <functional>
#include <string>

#include "data/gamedata/ECountry.h"
#include "foundation/animation/AnimationController.h"
#include "foundation/button/BaseButton.h"

class WorldButton : public Panterra::Utility::BaseButton {
public:
    using ECountry = Panterra::GameData::ECountry;

    int ticketRequires = 0;  // tickets summed over all countries that unlock the button
    ECountry country = ECountry::NewYork;
    Engine::Ref<Engine::GameObject> lockObject;     // shown while locked
    Engine::Ref<Engine::GameObject> unlockObjects;  // shown while unlocked
    bool isLocked = false;                          // forces the locked look
    ENGINE_FIELDS_BASE(WorldButton, BaseButton, ticketRequires, country, lockObject, unlockObjects, isLocked)

    // Raises the menu service's isWorldMap; the locked look (keeping the tappable state the scene gave),
    // or the unlocked look and tappable.
    void Start() override;
    // Enough tickets: EnterCountry; else nothing.
    void TaskOnRelease() override;
    // Reloads the current country's data and loads its road map (MenuController::DoSelectionCountry).
    virtual void EnterCountry();

    // The total tickets reach ticketRequires.
    bool HasEnoughTickets() const;
    bool IsUnlockShowing() const;

protected:
    // The coming-soon notice; its OK releases the popup stack.
    static void ShowComingSoon();
    // The no-internet notice; its OK releases the popup stack.
    static void ShowNoInternet();
    // The country's own tap: the ticket check, then the bundle, then the WorldButton tap; a country whose game
    // data do not ship gets the coming-soon notice instead.
    void EnterWithBundle(const std::string& bundleName);
    // Makes `country` current with its saved or first-visit record, then WorldButton::EnterCountry. A country
    // without either is logged and nothing changes.
    void EnterVisitedCountry();

    // The bundle request (AssetBundleManager, with the download popup). Without the service it is a failure,
    // logged.
    virtual void StartLoadBundle(const std::string& bundleName, std::function<void()> onFinish,
                                 std::function<void()> onFailed);
    // Whether the country's game data ship (read now; a missing one is logged).
    virtual bool HasGameData() const;
};

// New York: no bundle; its record exists from the player's registration.
class NewYorkButton : public WorldButton {
public:
    ENGINE_FIELDS_BASE(NewYorkButton, WorldButton)
    void EnterCountry() override;
};

// Coming soon while forced locked with the unlocked look showing; else "parisbundle", then the entry.
class ParisButton : public WorldButton {
public:
    ENGINE_FIELDS_BASE(ParisButton, WorldButton)
    void TaskOnRelease() override;
    void EnterCountry() override;
};

// "japanbundle", then the entry.
class JapanButton : public WorldButton {
public:
    ENGINE_FIELDS_BASE(JapanButton, WorldButton)
    void TaskOnRelease() override;
    void EnterCountry() override;
};

// As Paris, with "italybundle".
class ItalyButton : public WorldButton {
public:
    ENGINE_FIELDS_BASE(ItalyButton, WorldButton)
    void TaskOnRelease() override;
    void EnterCountry() override;
};

// The three countries without restaurants: a tap always opens the coming-soon notice, and nothing is built.
class BrazilButton : public WorldButton {
public:
    ENGINE_FIELDS_BASE(BrazilButton, WorldButton)
    void TaskOnRelease() override;
    void EnterCountry() override;
};

class RussiaButton : public WorldButton {
public:
    ENGINE_FIELDS_BASE(RussiaButton, WorldButton)
    void TaskOnRelease() override;
    void EnterCountry() override;
};

class AustraliaButton : public WorldButton {
public:
    ENGINE_FIELDS_BASE(AustraliaButton, WorldButton)
    void TaskOnRelease() override;
    void EnterCountry() override;
};

// The country buttons' skeleton in the scene; adds nothing.
class WorldMapButtonController : public AnimationController {
public:
    ENGINE_FIELDS_BASE(WorldMapButtonController, AnimationController)
};

namespace Panterra::Controller {
// A scene marker of the world map; no fields, no behaviour.
class WorldMenuController : public Engine::Component {
public:
    ENGINE_FIELDS(WorldMenuController)
};
}  // namespace Panterra::Controller
