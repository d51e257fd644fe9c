#pragma once
// The button at the end of a country's road that leads to the next country (New York to Paris, Paris to
// Japan, Japan to Italy). It stays closed until the player holds enough tickets of the current country:
// tapped too early it opens the find-tickets popup, whose OK scrolls the road to a level that still gives a
// ticket and opens it. With enough tickets it departs (a boat, where the road has one), and once the next
// country's bundle is in, makes that country current (its record built on the first visit) and loads its
// road map. A failed download changes no player data: the button is tappable again, the boat back, and the
// no-internet notice opens.
#include <optional>
#include <string>

#include "data/gamedata/ECountry.h"
#include "data/gamedata/ERestaurant.h"
#include "data/userdata/Country.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/task/Task.h"
#include "foundation/button/BaseButton.h"

class RealMenuController;

class NextWorldButton : public Panterra::Utility::BaseButton {
public:
    using ECountry = Panterra::GameData::ECountry;
    using ERestaurant = Panterra::GameData::ERestaurant;

    static constexpr const char* kFindTicketKeys[4] = {"find_ticket_endmap_NewYork_1", "find_ticket_endmap_NewYork_2",
                                                       "find_ticket_endmap_NewYork_3", "find_ticket_endmap_NewYork_4"};
    static constexpr float kScrollSeconds = 0.3f;
    static constexpr float kOpenLevelDelay = 1.2f;  // after the scroll, before the level button is pressed

    int ticketRequires = 0;  // tickets of the current country that open the way
    ECountry country = ECountry::Paris;
    ENGINE_FIELDS_BASE(NextWorldButton, BaseButton, ticketRequires, country)

    // The current country's tickets reach ticketRequires.
    bool IsCompleteRequires() const;
    // The total tickets reach ticketRequires: GoToMap. Every variant replaces it.
    void TaskOnRelease() override;
    // Raises isWorldMap and switches to the (already current) country: MenuController::DoSelectionCountry.
    virtual void GoToMap();

protected:
    // The variants' tap: nothing when not tappable; too few tickets: showFindTicket; coming soon, or a next
    // country whose game data do not ship (logged): the coming-soon notice; else depart.
    void TapWith(bool isComingSoon, const std::function<void()>& showFindTicket, const std::function<void()>& depart);
    // The find-tickets popup over the road map: OK releases the stack and runs directional, exit releases it.
    void OpenFindTicket(const std::string& imageEndMap, std::function<void(RealMenuController*)> directional);
    // Without a boat, GoToMap now; else not tappable, the boat's "run" once, and GoToMap when "run" ends
    // (0.1 s before), the boat hidden. The wait ends with the button.
    void Depart(Engine::SkeletonGraphic* boat);
    // The sound departure to `target`: nothing unless `country` is it; its bundle, and then its saved or
    // first-visit record made current and NextWorldButton::GoToMap. On a failure the button is tappable
    // again, the boat shown again, and the no-internet notice opens.
    void GoToCountry(ECountry target, const std::string& bundleName, Engine::SkeletonGraphic* boat);
    // The level of the road a ticket is still to be won on (see Directional), then ScrollTo it.
    void DirectionalIn(RealMenuController* realMenu, std::optional<Restaurant>& cache, ERestaurant restaurant);
    // Scrolls the road to the button of `index` (clamped to the road's buttons, logged), then presses it
    // 1.2 s after the scroll ends.
    void ScrollTo(RealMenuController* realMenu, int index);

    // The bundle request (AssetBundleManager, with the download popup); without the service a failure, logged.
    virtual void StartLoadBundle(const std::string& bundleName, std::function<void()> onFinish,
                                 std::function<void()> onFailed);
    // Whether the next country's game data ship (read now; a missing one is logged).
    virtual bool HasGameData() const;

private:
    Engine::Task<> DepartAfter(float seconds, Engine::Ref<Engine::SkeletonGraphic> boat);
    Engine::Task<> PressAfter(Engine::Ref<Panterra::Utility::BaseButton> button);
};

// On New York's road: to Paris, by boat.
class NextWorldNewYork : public NextWorldButton {
public:
    Engine::Ref<Engine::SkeletonGraphic> boat;
    ERestaurant restaurant = ERestaurant::DonutTruck;  // the restaurant whose road is searched for tickets
    std::string imageEndMap;                           // the find-tickets popup's picture
    bool isComingSoon = false;
    ENGINE_FIELDS_BASE(NextWorldNewYork, NextWorldButton, boat, restaurant, imageEndMap, isComingSoon)
    std::optional<Restaurant> userRestaurantData;  // cached on the first find-tickets OK

    void TaskOnRelease() override;
    void ShowFindTicket();
    void MoveWorldMap();
    void GoToMap() override;
    void Directional(RealMenuController* realMenuController);
    void Scroll(RealMenuController* realMenuController, int index);
};

// On Paris's road: to Japan at once; a balloon beside it.
class NextWorldParis : public NextWorldButton {
public:
    ERestaurant restaurant = ERestaurant::PatisserieTruck;
    std::string imageEndMap;
    bool isComingSoon = false;
    Engine::Ref<Engine::SkeletonGraphic> balloon;
    ENGINE_FIELDS_BASE(NextWorldParis, NextWorldButton, restaurant, imageEndMap, isComingSoon, balloon)
    std::optional<Restaurant> userRestaurantData;

    // The balloon: "hot_ballon2" with enough tickets, else "hot_ballon", looping.
    void Start() override;
    void TaskOnRelease() override;
    void ShowFindTicket();
    void MoveWorldMap();
    void GoToMap() override;
    void Directional(RealMenuController* realMenuController);
    void Scroll(RealMenuController* realMenuController, int index);
};

// On Japan's road: to Italy, by boat; a balloon beside it.
class NextWorldJapan : public NextWorldButton {
public:
    Engine::Ref<Engine::SkeletonGraphic> boat;
    ERestaurant restaurant = ERestaurant::SushiBar;
    std::string imageEndMap;
    bool isComingSoon = false;
    Engine::Ref<Engine::SkeletonGraphic> balloon;
    ENGINE_FIELDS_BASE(NextWorldJapan, NextWorldButton, boat, restaurant, imageEndMap, isComingSoon, balloon)
    std::optional<Restaurant> userRestaurantData;

    void Start() override;
    void TaskOnRelease() override;
    void ShowFindTicket();
    void MoveWorldMap();
    void GoToMap() override;
    void Directional(RealMenuController* realMenuController);
    void Scroll(RealMenuController* realMenuController, int index);
};
