/*
 * Assembles a working road in memory, so that tests can set up a player, let the road start and
 * read the outcome from the scene. Level data are built from the ticket tiers, gathered into
 * restaurants and installed by the constructor; Record then adds what the player has won. Build
 * creates the object tree and wires it while inactive, and RunStartUp lets the world's frames run.
 * Changes that the start-up should see must be made between the constructor and RunStartUp, and
 * the scene pointers stay null until Build. Player records and the avatar's last level are static
 * state outside the fixture.
 */
#pragma once
// A small road on the level test kit's world: two restaurants (BurgerTruck levels 1-10 with the ranges 1-5
// and 6-10, DonutTruck levels 11-20 with the range 11-15), 20 buttons in slots 300 apart along a 4000-wide
// road in a 1000-wide view, the marker, the avatar, the menu's controller with its fly-in (1000 wide), its
// user bar and lives button, and a recording start-level popup in the menu's slot.
//
//   RoadFixture road(8, 12);          // playable limit 8, revealed end 12
//   road.Record(4, 1);                // level 4 won once ("Easy")
//   road.Build();                     // the road wakes; its start-up runs over the next frames
//   road.RunStartUp();
//
// Level ticket tiers (index of the tier holding the ticket): levels 1 and 2 on Easy, level 3 on Hard,
// level 8 none, every other on Normal.
#include <string>
#include <vector>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/ui/ScrollRect.h"
#include "map/CountryMenu.h"
#include "map/LevelButtonContainer.h"
#include "map/MapLevelHandle.h"
#include "map/MenuCreatCoinGemHandle.h"
#include "map/PopupStartLevel.h"
#include "map/RealMenuController.h"
#include "map/ScrollViewLayout.h"
#include "map/UpgradeRestaurantButton.h"
#include "map/UserInfoUi.h"
#include "map/records/ShiftLevelRange.h"
#include "retention/AvatarSaga.h"
#include "retention/LifeButton.h"
#include "tests/level/kit/LevelKit.h"

namespace RoadKit {

namespace GD = Panterra::GameData;
using UDB = Panterra::UserData::UserDatabaseController;

// The start-level popup, counting its openings; `total` counts them over every instance, so a test can still
// read them once the popup is destroyed.
class RecordingStartLevel : public PopupStartLevel {
public:
    int openings = 0;
    // Nothing here sets it back to zero, so a test has to reset it or compare the counts before
    // and after.
    static inline int total = 0;
    using PopupStartLevel::Initialized;
    // Each overload counts first and then hands everything on to the base, so the popup still does
    // its normal work while being recorded. The actions are moved because this is their last use.
    void Initialized(int level, const std::string& keyTitleText, const std::string& keyGoal, ERestaurant restaurant,
                     EStateLevel stateLevel, int ticket, const Mission& t1, const Mission& t2, const Mission& t3,
                     Action upgrade, Action start, Action exit) override {
        ++openings;
        ++total;
        PopupStartLevel::Initialized(level, keyTitleText, keyGoal, restaurant, stateLevel, ticket, t1, t2, t3,
                                     std::move(upgrade), std::move(start), std::move(exit));
    }
    void Initialized(int level, const std::string& keyTitleText, const std::string& keyGoal, ERestaurant restaurant,
                     const Mission& t1, const Mission& t2, const Mission& t3, Action upgrade, Action start,
                     Action exit) override {
        ++openings;
        ++total;
        PopupStartLevel::Initialized(level, keyTitleText, keyGoal, restaurant, t1, t2, t3, std::move(upgrade),
                                     std::move(start), std::move(exit));
    }
    // The form with a find action in place of the upgrade and start actions and the missions; it
    // adds to the same two counters.
    void Initialized(int level, const std::string& keyTitleText, const std::string& keyGoal, Action find,
                     Action exit) override {
        ++openings;
        ++total;
        PopupStartLevel::Initialized(level, keyTitleText, keyGoal, std::move(find), std::move(exit));
    }
};

// The result is a 0-based index into levelMission, with -1 for no ticket, so a caller must test it
// before indexing. The avatar's offset counts the same tiers from 1.
inline int TicketTierOf(int level) {
    if (level == 1 || level == 2) return 0;
    if (level == 3) return 2;
    if (level == 8) return -1;
    return 1;
}

inline GD::LevelData RoadLevel(int level) {
    GD::LevelData l = LevelKit::Level(level, {"Customer", 8}, {"Coin", 60});
    // Replaces the rewards of the whole tier list, so the ticket has to be added afterwards. It
    // thus ends up last, and a test may reach it with reward.back().
    for (auto& m : l.levelMission) m.reward = {{"Diamond", 2}};
    // Level 3 gives 2, so its third tier holds two diamonds and one ticket; level 8 gives -1 and
    // keeps diamonds alone.
    if (int t = TicketTierOf(level); t >= 0)
        l.levelMission[static_cast<std::size_t>(t)].reward.push_back({"Ticket", 1});
    return l;
}

// Takes the kit's small restaurant and replaces its identity, bounds, ranges and levels. The
// ranges are stored as given, with no check against first and last.
inline GD::RestaurantData RoadRestaurant(GD::ERestaurant type, int first, int last,
                                         std::vector<GD::ShiftLevelRange> ranges) {
    GD::RestaurantData r = LevelKit::SmallRestaurant();
    r.id = static_cast<int>(type);
    r.name = r.type = Engine::EnumName(type);
    r.startLevel = first;
    r.endLevel = last;
    r.shiftLevelRange = std::move(ranges);
    // Without this the kit's own levels would stay in front, and levels[i] would no longer be
    // level first + i.
    r.levels.clear();
    for (int l = first; l <= last; ++l) r.levels.push_back(RoadLevel(l));
    return r;
}

// Has to agree with the level spans in the constructor. There is no upper bound: level 26 counts
// as DonutTruck, which lets a test record a level beyond the buttons.
inline GD::ERestaurant RestaurantOf(int level) {
    return level <= 10 ? GD::ERestaurant::BurgerTruck : GD::ERestaurant::DonutTruck;
}

class RoadFixture {
public:
    static constexpr int kButtons = 20;
    static constexpr float kSlotSpacing = 300;
    static constexpr float kViewWidth = 1000;
    // Narrower than the row of slots, which ends at 6000. Centring level 15 gives 500 - 4500 =
    // -4000, exactly the road's end, so level 16 is the first that needs clamping.
    static constexpr float kRoadWidth = 4000;

    // Declared first, so it is built before the constructor's body uses it and destroyed after the
    // other members. The pointers below refer to objects made in its world; the fixture deletes
    // none of them.
    LevelKit::LevelRig kit;
    RealMenuController* menu = nullptr;
    RecordingStartLevel* popup = nullptr;
    Engine::GameObject* roadObject = nullptr;
    CountryMenu* country = nullptr;
    LevelButtonContainer* container = nullptr;
    ScrollViewLayout* layout = nullptr;
    Engine::ScrollRect* scroll = nullptr;
    Engine::RectTransform* content = nullptr;
    AvatarSaga* avatar = nullptr;
    Engine::SkeletonGraphic* marker = nullptr;
    std::vector<MapLevelHandle*> buttons;

    RoadFixture(int limit, int revealed) {
        LevelKit::LevelRig::PlaceInNewYork(limit, revealed);
        // Installed here and not in Build, so a test can still edit ranges or rewards before the
        // road wakes.
        kit.menu->restaurantDatas = {
            RoadRestaurant(GD::ERestaurant::BurgerTruck, 1, 10, {{1, 5}, {6, 10}}),
            RoadRestaurant(GD::ERestaurant::DonutTruck, 11, 20, {{11, 15}}),
        };
        // This static outlives a fixture, so it is set anew each time. Limit - 1 says that the
        // avatar already rests over the level to play; a test that wants a jump lowers it
        // afterwards.
        LevelButtonContainer::currentMaxMapLevel = limit - 1;
    }

    // The player's record of a level, through the facade's list of the country's restaurants.
    static void Record(int level, int star, bool isShift = false, const char* state = nullptr) {
        const GD::ERestaurant type = RestaurantOf(level);
        auto& restaurants = UDB::UserCountryRestaurantData();
        auto it = std::find_if(restaurants.begin(), restaurants.end(),
                               [type](const Restaurant& r) { return r.id == static_cast<int>(type); });
        if (it == restaurants.end()) {
            Restaurant r(Engine::EnumName(type));
            r.id = static_cast<int>(type);
            restaurants.push_back(r);
            // push_back may move the vector's storage and leave the old iterator invalid, so it is
            // taken again.
            it = restaurants.end() - 1;
        }
        RestaurantLevel record;
        record.id = level;
        record.star = star;
        record.isShift = isShift;
        // Without a given state it follows from the stars: 0 is "Current", 1 "Easy", 2 "Normal",
        // and 3 or more "Hard".
        record.state = state ? state : star == 0 ? "Current" : star == 1 ? "Easy" : star == 2 ? "Normal" : "Hard";
        // Drops an older entry first, so a level has one record and the latest call wins.
        std::erase_if(it->levels, [level](const RestaurantLevel& l) { return l.id == level; });
        it->levels.push_back(record);
    }
    static const RestaurantLevel* RecordOf(int level) {
        return LevelStarter::FindLevelRecord(RestaurantOf(level), level);
    }

    static Engine::GameObject* Ui(const std::string& name, Engine::GameObject* parent, Engine::Vector2 size,
                                  Engine::Vector3 local = {}) {
        auto* g = Engine::GameObject::Create(name, parent);
        g->AddComponent<Engine::RectTransform>()->sizeDelta = size;
        g->transform().localPosition = local;
        return g;
    }

    // Makes the menu's controller and the road; the road wakes at the end, and its start-up begins with
    // the next frame.
    void Build() {
        auto* menuObject = Engine::GameObject::Create("Menu");
        // Inactive while it is put together, so that no component wakes before its references are
        // set; the activation at the end wakes the whole tree at once.
        menuObject->SetActive(false);
        menu = menuObject->AddComponent<RealMenuController>();
        auto* flyIn = Ui("FlyIn", menuObject, {kViewWidth, 600});
        menu->menuCreatCoinGemHandle = flyIn->AddComponent<MenuCreatCoinGemHandle>();
        auto* userBar = Ui("UserInfo", menuObject, {kViewWidth, 100});
        auto* userInfo = userBar->AddComponent<UserInfoUi>();
        userInfo->lifeButton = Ui("LifeButton", userBar, {80, 80})->AddComponent<LifeButton>();
        menu->userInfo = userInfo;
        popup = Ui("StartLevel", menuObject, {600, 800})->AddComponent<RecordingStartLevel>();
        popup->gameObject().SetActive(false);
        menu->StartLevel = popup;

        roadObject = Ui("Road", menuObject, {kViewWidth, 600});
        country = roadObject->AddComponent<CountryMenu>();
        auto* view = Ui("Scroll", roadObject, {kViewWidth, 600});
        scroll = view->AddComponent<Engine::ScrollRect>();
        // Unrestricted movement does not pull the content back to its bounds, so the positions a
        // test reads are those the road code chose.
        scroll->movementType = Engine::ScrollMovementType::Unrestricted;
        scroll->vertical = false;
        content = Ui("Content", view, {kRoadWidth, 600})->GetComponent<Engine::RectTransform>();
        scroll->content = content;
        layout = view->AddComponent<ScrollViewLayout>();
        layout->scrollRect = scroll;
        country->scrollViewLayout = layout;

        auto* row = Ui("Buttons", &content->gameObject(), {kRoadWidth, 600});
        container = row->AddComponent<LevelButtonContainer>();
        country->levelButtonContainer = container;
        for (int level = 1; level <= kButtons; ++level) {
            // The slot carries the place on the road and the button sits at its origin. Flights
            // move the slot, so tests compare slot positions.
            auto* slot = Ui("Slot" + std::to_string(level), row, {120, 120}, {kSlotSpacing * level, 0, 0});
            auto* object = Ui("Level" + std::to_string(level), slot, {120, 120});
            auto* button = object->AddComponent<MapLevelHandle>();
            button->level = level;
            button->restaurant = RestaurantOf(level);
            auto* root = Ui("Root", object, {120, 120});
            button->root = root->GetComponent<Engine::RectTransform>();
            auto* lock = Ui("Lock", root, {60, 60});
            button->imgLevelLock = lock->AddComponent<Engine::Image>();
            // The lock, ticket, stars and extra-shift mark begin hidden, so one that shows later
            // was switched on by the code under test.
            lock->SetActive(false);
            button->imgTicket = Ui("Ticket", root, {40, 40});
            button->imgTicket->SetActive(false);
            for (int s = 1; s <= 3; ++s) {
                auto* star = Ui("Star" + std::to_string(s), root, {30, 30});
                button->listImgLevel.push_back(star->AddComponent<Engine::Image>());
                star->SetActive(false);
            }
            auto* shift = Ui("Shift", root, {40, 40});
            button->imgLevelExtraShift = shift->AddComponent<Engine::Image>();
            shift->SetActive(false);
            buttons.push_back(button);
            // Both lists are filled in level order, so level n is at index n - 1.
            container->mapLevelButton.push_back(button);
        }
        auto* markerObject = Ui("Marker", row, {120, 120});
        marker = markerObject->AddComponent<Engine::SkeletonGraphic>();
        container->unlockObject = marker;
        container->UnlockObjectTransform = markerObject->GetComponent<Engine::RectTransform>();
        markerObject->SetActive(false);
        avatar = Ui("Avatar", row, {80, 80})->AddComponent<AvatarSaga>();
        container->avatar = avatar;

        // The finished road is assigned directly, in place of one made from a template.
        menu->CountryMenu = country;
        menu->RoadScrollViewLayout = layout;
        menuObject->SetActive(true);
    }

    // The loading screen is gone at once on the kit's world; two frames on the buttons are set.
    void RunStartUp() { kit.world.RunFor(0.1f); }

    // at() throws for a level outside 1 to 20, and also before Build, when the list is empty.
    MapLevelHandle* Button(int level) const { return buttons.at(static_cast<std::size_t>(level - 1)); }
    Engine::Transform* Slot(int level) const { return Button(level)->transform().parent(); }
    // It is 0 at the start and falls as the road moves on; -2500 has level 10 in the centre.
    float ContentX() const { return content->transform().localPosition.x; }
    // A null object counts as not shown, and so does an active one under a hidden parent.
    static bool Shown(const Engine::GameObject* g) { return g && g->activeInHierarchy(); }
    template <class C>
    static bool Shown(const Engine::Ref<C>& c) {
        // The reference is tested before use, so a destroyed component reads as not shown.
        return c.IsLive() && c->gameObject().activeInHierarchy();
    }
};

}  // namespace RoadKit
