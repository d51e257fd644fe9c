// The shipped "worldmap" scene and New York's road end, in a world booted as the game boots.
#include <gtest/gtest.h>

#include "app/Loader.h"
#include "app/LoadingRef.h"
#include "app/NextWorldButton.h"
#include "app/RestaurantScenes.h"
#include "app/ScriptedPlayer.h"
#include "app/WorldButton.h"
#include "app/WorldMapController.h"
#include "data/MenuController.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "map/CountryMenu.h"
#include "map/LevelButtonContainer.h"
#include "map/MapLevelHandle.h"
#include "map/PopupFindTicketEndMap.h"
#include "map/RealMenuController.h"
#include "tests/app/worldmap/WorldMapKit.h"
#include "tests/platform/backend/TestBackend.h"

namespace {

using Panterra::Controller::MenuController;
using UDB = Panterra::UserData::UserDatabaseController;
using Engine::InputSimulator::KeyPress;

// Boots a game world of its own for one test and drives it by scene name. The test world is a
// member, so it exists before the constructor body runs. Tests wait with RunUntilScene, act
// through taps or Back, and then read the live scene and the services.
struct Booted {
    Engine::TestWorld world;

    // The backend gets its place in this world's data folder, and the restaurant scenes are
    // registered, before "boot" loads, so booting finds both already set up.
    Booted() {
        TestBackend::ConfigureIn(world.dataDir());
        Panterra::App::RestaurantScenes::Register();
        Engine::SceneManager::LoadNow("boot");
    }
    // Gives true once the named scene is active, a Loader service exists and its screen is gone;
    // gives false if that doesn't happen within the time limit. A matching scene name alone isn't
    // enough, because the loading screen may still cover it.
    bool RunUntilScene(const char* name, float seconds = 30) {
        return world.RunUntil(
            [name] {
                // Waits for background workers on each poll, so the result doesn't hang on how
                // fast their threads run compared with the world's own clock.
                Engine::WaitForWorkers();
                auto* loader = FindService<Loader>();
                if (Engine::SceneManager::GetActiveScene().name() != name || !loader || loader->IsScreenShowing())
                    return false;
                // The road needs a longer wait than other scenes: the country menu must be live
                // and the last level button in its list resolved. An empty list counts as not
                // ready, which also keeps back() off an empty container.
                if (std::string(name) != "menu") return true;
                auto* menu = FindService<RealMenuController>();
                if (!menu || !menu->CountryMenu.IsLive()) return false;
                auto& buttons = menu->CountryMenu->levelButtonContainer->mapLevelButton;
                return !buttons.empty() && buttons.back()->IsResolved();
            },
            seconds);
    }
    // From New York's road; `current` stands in for the current country while the map opens.
    void OpenWorldMap(const char* current = "NewYork") {
        ASSERT_TRUE(RunUntilScene("menu"));
        // Set after the road is ready and before the load starts, so the map opens with this
        // country as the current one.
        UDB::SetUserAssetCurrentCountry(current);
        FindService<Loader>()->Load("worldmap", nullptr);
        ASSERT_TRUE(RunUntilScene("worldmap"));
        world.RunFor(0.5f);
    }
    // Gathers components from all roots of the active scene only, so a test can check both the
    // count and the objects.
    template <class T>
    static std::vector<T*> All() {
        std::vector<T*> found;
        for (auto* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
            for (T* c : root->GetComponentsInChildren<T>(true)) found.push_back(c);
        return found;
    }
    // Number of popups now open on the controller's stack; 0 means that the back key has no popup
    // left to close.
    static std::size_t Stack() { return FindService<PopupController>()->stackPopup.size(); }
    // Presses the back key and then runs 0.6 seconds, giving a popup time to open or close before
    // the caller looks.
    void Back() {
        KeyPress(Engine::KeyCode::Escape);
        world.RunFor(0.6f);
    }
};

TEST(WorldMapScene, ShowsEveryCountryWithItsLockAndTheBackControlReturnsToTheRoad) {
    Booted boot;
    boot.OpenWorldMap("Japan");
    // The map has already opened on Japan, which the focus check below relies on. Putting New York
    // back now means the return to the road at the end happens with New York as the current
    // country.
    UDB::SetUserAssetCurrentCountry("NewYork");
    auto maps = Booted::All<WorldMapController>();
    ASSERT_EQ(maps.size(), 1u);
    WorldMapController& map = *maps.front();
    EXPECT_EQ(map.countryObj.size(), 7u);
    EXPECT_FLOAT_EQ(map.countryWidth, 1176);
    EXPECT_FALSE(map.soundWorldMap.BackGroundMusics().empty());
    EXPECT_FALSE(FindService<LoadingRef>()->IsShowOffer);
    EXPECT_TRUE(FindService<MenuController>()->isWorldMap);

    struct Row {
        const char* country;
        int tickets;
        bool locked;  // for a new player, who holds no ticket
    };
    // Each price equals the tickets that the earlier countries can pay at one ticket a level: New
    // York's 110 levels give Paris its 110, and Paris's 120 levels bring the sum to Japan's 230.
    // From there the price keeps rising by 120.
    const Row rows[] = {{"NewYork", 0, false}, {"Paris", 110, true},  {"Japan", 230, true},    {"Italy", 350, true},
                        {"Brazil", 470, true}, {"Russia", 590, true}, {"Australia", 710, true}};
    auto buttons = Booted::All<WorldButton>();
    ASSERT_EQ(buttons.size(), 7u);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.country);
        // Looked up by country name, so the order in which the scene lists its buttons doesn't
        // matter.
        auto it = std::find_if(buttons.begin(), buttons.end(),
                               [&](WorldButton* b) { return Engine::EnumName(b->country) == r.country; });
        ASSERT_NE(it, buttons.end());
        WorldButton& b = **it;
        EXPECT_EQ(b.ticketRequires, r.tickets);
        EXPECT_EQ(b.lockObject->activeSelf(), r.locked);
        EXPECT_EQ(b.unlockObjects->activeSelf(), !r.locked);
        // Each page is a content child named after its country, and one of countryObj.
        Engine::GameObject* page = map.CountryScroll->content->gameObject().FindChild(r.country);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(
            std::any_of(map.countryObj.begin(), map.countryObj.end(), [&](const auto& o) { return o.Get() == page; }));
    }
    // The current country is in focus.
    Engine::GameObject* japan = map.CountryScroll->content->gameObject().FindChild("Japan");
    // Japan is the third page, two full widths past the first, so its x is -48 + 2352 + 588 =
    // 2892. The content must therefore sit at kFocusOffset - 2892.
    EXPECT_FLOAT_EQ(map.CountryScroll->content->transform().localPosition.x,
                    WorldMapController::kFocusOffset - japan->transform().localPosition.x);
    EXPECT_FLOAT_EQ(japan->transform().localPosition.x, -48 + 2 * 1176 + 588) << "the first page centred";

    // A tap on Brazil announces it; the back key closes the notice.
    auto brazil = std::find_if(buttons.begin(), buttons.end(),
                               [](WorldButton* b) { return b->country == Panterra::GameData::ECountry::Brazil; });
    ASSERT_TRUE(Panterra::App::ScriptedPlayer::TapObject((*brazil)->gameObject()));
    boot.world.RunFor(0.6f);
    EXPECT_EQ(WorldMapKit::Rig::NoticeTitle(), "noti_comingsoon_title");
    boot.Back();
    // Two separate checks: the stack has let go of the notice, and the notice's own object no
    // longer shows.
    EXPECT_EQ(Booted::Stack(), 0u);
    EXPECT_EQ(WorldMapKit::Rig::NoticeTitle(), "");

    // The back control goes back to New York's road.
    ASSERT_TRUE(Panterra::App::ScriptedPlayer::TapObject(map.backButton->gameObject()));
    ASSERT_TRUE(boot.RunUntilScene("menu"));
    EXPECT_FALSE(FindService<MenuController>()->isWorldMap);
    EXPECT_EQ(UDB::UserAssetCurrentCountry(), "NewYork");
}

TEST(WorldMapScene, TheBackKeyAsksWhetherToQuitButNotDuringASceneLoad) {
    Booted boot;
    boot.OpenWorldMap();
    // Set by hand to imitate a load under way while the map stays where it is. It must be cleared
    // again below, or the next press would be ignored as well.
    FindService<Loader>()->IsLoad = true;
    boot.Back();
    EXPECT_EQ(Booted::Stack(), 0u) << "ignored while a scene loads";
    FindService<Loader>()->IsLoad = false;
    boot.Back();
    EXPECT_EQ(Booted::Stack(), 1u) << "the quit confirmation";
    // The second press closes the confirmation instead of confirming it, so the map is still the
    // active scene afterwards.
    boot.Back();
    EXPECT_EQ(Booted::Stack(), 0u);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "worldmap");
}

TEST(WorldMapScene, NewYorksRoadEndsInTheWayToParisWhichWantsItsTickets) {
    Booted boot;
    ASSERT_TRUE(boot.RunUntilScene("menu"));
    auto ends = Booted::All<NextWorldNewYork>();
    ASSERT_EQ(ends.size(), 1u);
    NextWorldNewYork& end = *ends.front();
    EXPECT_EQ(end.ticketRequires, 110);
    EXPECT_EQ(end.country, Panterra::GameData::ECountry::Paris);
    ASSERT_TRUE(end.boat.IsLive());
    const Engine::SkeletonData* boat = end.boat->GetSkeletonData();
    ASSERT_NE(boat, nullptr);
    EXPECT_NE(boat->FindAnimation("run"), nullptr);
    const auto balloon = Engine::SkeletonData::Load("anim/map_balloon");
    ASSERT_NE(balloon, nullptr);
    EXPECT_NE(balloon->FindAnimation("hot_ballon"), nullptr);
    EXPECT_NE(balloon->FindAnimation("hot_ballon2"), nullptr);

    // Called directly instead of tapped, so the check doesn't depend on the road being scrolled to
    // its end.
    end.Release();
    boot.world.RunFor(0.6f);
    PopupFindTicketEndMap* find = FindService<RealMenuController>()->FindTicketEndMap.Get();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->gameObject().activeSelf());
    // A new player holds no ticket, so the popup shows 0 of the 110 that the button asks for.
    EXPECT_EQ(find->current, 0);
    EXPECT_EQ(find->target, 110);
    boot.Back();
    EXPECT_FALSE(find->gameObject().activeSelf()) << "the back key closes it";
}

}  // namespace
