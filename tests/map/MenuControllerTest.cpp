// The menu's controller on the small road: the after-win sequence that opens the next level by itself, with
// its rating prompts and guards, the free-gems button, the VIP badge, the sign-in reward and the buttons.
#include <gtest/gtest.h>

#include <set>

#include "app/PopupSetting.h"
#include "app/RatingPopup.h"
#include "data/BridgeDataHandle.h"
#include "data/firebase/FirebaseHandler.h"
#include "data/userdata/MainPlayerData.h"
#include "engine/base/Clock.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "foundation/popup/PopupController.h"
#include "foundation/popup/PopupNotification.h"
#include "foundation/sound/SoundBackGroundMusicPlayer.h"
#include "foundation/sound/SoundManager.h"
#include "map/LinkButton.h"
#include "map/SettingButton.h"
#include "platform/backend/RemoteConfig.h"
#include "retention/FreeRewardPopup.h"
#include "tests/map/RoadFixture.h"

namespace {

using RoadKit::RoadFixture;
using UDB = Panterra::UserData::UserDatabaseController;

// The fly-in, recording what the menu asks of it instead of flying.
class RecordingFlyIn : public MenuCreatCoinGemHandle {
public:
    // One entry per call in the order of the calls. Tests compare the complete list, so a repeated
    // call fails as well.
    std::vector<std::string> asked;
    void Init() override { asked.push_back("Init"); }
    // Notes the amounts and whether the target is this component's own transform: 25 gems and 200
    // coins sent to itself give "CreateRewardMove 25 200 own".
    void CreateRewardMove(int gem, int coins, Engine::Transform* t) override {
        asked.push_back("CreateRewardMove " + std::to_string(gem) + " " + std::to_string(coins) +
                        (t == &transform() ? " own" : " other"));
    }
};

// The road on the "menu" scene, its start-up run.
struct MenuRig {
    RoadFixture road;
    // Members are initialised in the order of declaration, so this is read once the road exists.
    // Subtracting it leaves out what earlier rigs added to the static total.
    const int openedBefore = RoadKit::RecordingStartLevel::total;
    explicit MenuRig(int limit, int revealed = 20) : road(limit, revealed) {
        // The scene is loaded before the build, so the objects of the road belong to it.
        Engine::SceneManager::LoadNow("menu");
        road.Build();
        road.RunStartUp();
        // A limit of 21 lies past the last of the 20 buttons. The start-up logs an error for it,
        // which is declared here once for the tests that use such a limit.
        if (limit > RoadFixture::kButtons)
            world().ExpectLogged(Engine::LogLevel::Error, "the road has no button for the avatar's level");
    }
    Engine::TestWorld& world() { return road.kit.world; }
    static PopupController* Popups() { return FindService<PopupController>(); }
    // Counted over every instance: one case destroys the menu, and the popup with it.
    int Openings() const { return RoadKit::RecordingStartLevel::total - openedBefore; }
    // Looks the popup up afresh at each call, so null means that no rating is open at that moment.
    static RatingPopup* Rating() { return Engine::FindObjectOfType<RatingPopup>(); }
    // Closes the rating popup the way its buttons do: gone from the root, then its callback.
    void CloseRating() {
        RatingPopup* rating = Rating();
        ASSERT_NE(rating, nullptr);
        // Copied out first, since the member goes away with the popup.
        auto callback = rating->callback;
        Engine::Destroy(&rating->gameObject());
        // Lets the destruction finish before the callback runs: a child still under the popup root
        // would hold back the level the callback is meant to open.
        world().Step();
        if (callback) callback();
        world().RunFor(0.2f);
    }
};

TEST(MenuAfterWin, ThePlainPathOpensTheNextLevelThreeSecondsOnUnlessAGuardHolds) {
    struct Case {
        const char* name;
        int limit;                             // the next level is the playable limit on this road
        std::function<void(MenuRig&)> during;  // 0.5 s into the sequence
        int openings;
    };
    // The next level opens while the road has a button for it: 20 does, 21 does not. The later
    // rows bring in an obstacle half a second into the sequence, so they pass just if the guards
    // are looked at when the wait ends and not merely when it begins.
    const std::vector<Case> cases{
        {"idle screen", 8, [](MenuRig&) {}, 1},
        {"next = the button count", 20, [](MenuRig&) {}, 1},
        {"next > the button count", 21, [](MenuRig&) {}, 0},
        {"a popup visible at 3 s", 8,
         [](MenuRig&) { Engine::GameObject::Create("Shown", &MenuRig::Popups()->gameObject()); }, 0},
        {"a busy loader", 8, [](MenuRig&) { FindService<Loader>()->IsLoad = true; }, 0},
        {"the start popup showing", 8, [](MenuRig& m) { m.road.popup->gameObject().SetActive(true); }, 0},
        {"the controller destroyed", 8, [](MenuRig& m) { Engine::Destroy(&m.road.menu->gameObject()); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig m(c.limit);
        m.road.menu->CallbackPassToLevel(false);
        m.world().RunFor(0.5f);
        c.during(m);
        // 0.5 + 2.4 = 2.9 s, just short of the three seconds; the next half second takes the
        // sequence to 3.4 s.
        m.world().RunFor(2.4f);
        // Also holds for the row that switches the start popup on by hand, as the counter follows
        // openings and not visibility.
        EXPECT_EQ(m.Openings(), 0) << "not before 3 s";
        m.world().RunFor(0.5f);
        EXPECT_EQ(m.Openings(), c.openings);
        EXPECT_EQ(MenuRig::Rating(), nullptr);
        // Undoes the busy-loader row, so its flag does not carry over to the next one.
        FindService<Loader>()->IsLoad = false;
    }
}

TEST(MenuAfterWin, AHiddenPopupLeftUnderTheRootHoldsTheSequenceAndTheMenuWorksOn) {
    MenuRig m(8);
    auto* hidden = Engine::GameObject::Create("Hidden", &MenuRig::Popups()->gameObject());
    // Nothing is on screen, but the object is still a child of the popup root, and that is enough
    // to hold the sequence.
    hidden->SetActive(false);
    m.road.menu->CallbackPassToLevel(false);
    // Far beyond three seconds, which tells a sequence that is held from one that is merely late.
    m.world().RunFor(10);
    EXPECT_EQ(m.Openings(), 0);
    m.road.Button(3)->ButtonCall();  // the road still answers
    EXPECT_EQ(m.Openings(), 1);
}

TEST(MenuAfterWin, LevelTenWithNoPromptYetOpensTheRatingAtOnceAndTheLevelWhenItCloses) {
    MenuRig m(10);
    // The prompt depends on no rating having been shown yet, so the starting state is checked
    // first.
    ASSERT_FALSE(UDB::IsShowRating());
    m.road.menu->CallbackPassToLevel(false);
    m.world().RunFor(0.3f);
    ASSERT_NE(MenuRig::Rating(), nullptr) << "no 3 s wait";
    // The flag is set while the popup is still open, so the prompt counts as shown even if it is
    // not answered.
    EXPECT_TRUE(UDB::IsShowRatingLevel10());
    EXPECT_EQ(m.Openings(), 0);
    m.CloseRating();
    // CloseRating runs just 0.2 s after the callback, so the level opens without a further
    // three-second wait.
    EXPECT_EQ(m.Openings(), 1);

    // Shown once: the next return takes the plain path.
    m.road.popup->gameObject().SetActive(false);
    // The start popup had to be switched off first, because one still showing would stop this
    // second sequence.
    m.road.menu->CallbackPassToLevel(false);
    m.world().RunFor(0.3f);
    EXPECT_EQ(MenuRig::Rating(), nullptr);
    m.world().RunFor(3);
    // Counted since the rig was made: one opening after the rating and one by the plain path.
    EXPECT_EQ(m.Openings(), 2);
}

TEST(MenuAfterWin, TheCupcakeRatingComesOnceAndAfterItTheSameBoundOpensTheLastButton) {
    struct Case {
        int limit;
        int openings;
    };
    // The rating appears in each of the three rows. The bound applies to the level opened after
    // it, so for 21 closing the rating leads nowhere.
    for (const Case c : {Case{8, 1}, Case{20, 1}, Case{21, 0}}) {
        SCOPED_TRACE(c.limit);
        MenuRig m(c.limit);
        // The finished tutorial step is what calls for this rating, as the limit of 8 alone gives
        // none.
        UDB::SetTutorialStepFinish("feature/cupcake");
        m.road.menu->CallbackPassToLevel(false);
        m.world().RunFor(0.3f);
        ASSERT_NE(MenuRig::Rating(), nullptr);
        // Stored by the time the rating is open, which keeps a later return from showing it again.
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("rating_cupcake"), 1);
        m.CloseRating();
        EXPECT_EQ(m.Openings(), c.openings);
        // Just the first row goes on to a second return, which has to take the plain three-second
        // path.
        if (c.limit != 8) continue;
        m.road.popup->gameObject().SetActive(false);
        m.road.menu->CallbackPassToLevel(false);
        m.world().RunFor(0.3f);
        EXPECT_EQ(MenuRig::Rating(), nullptr) << "once";
        m.world().RunFor(3);
        EXPECT_EQ(m.Openings(), 2);
    }
}

TEST(MenuFreeGems, FiveAdsTodayHideTheButtonAndTheNextDaysCheckShowsItAgain) {
    MenuRig m(8);
    auto* button = RoadFixture::Ui("FreeGems", &m.road.menu->gameObject(), {100, 100});
    // The check shows and hides this object, so the button is attached to the menu before the
    // first call.
    m.road.menu->freeReward = button->AddComponent<Engine::Button>();
    EXPECT_TRUE(m.road.menu->CheckFreeReward());
    UDB::SetFreeGemAdsCount(5);
    // The count is tied to a day by this time stamp, so five ads reach the limit when the stamp is
    // from today.
    UDB::SetFreeGemAdsTime(Engine::Clock::NowTicks());
    EXPECT_FALSE(m.road.menu->CheckFreeReward());
    EXPECT_FALSE(button->activeSelf());
    // Moves the clock a day on without running a frame, so the button stays hidden until the
    // menu's own check notices the new day.
    Engine::Clock::AdvanceTicks(Engine::TicksPerDay);
    m.world().RunFor(10.1f);  // the repeating check
    EXPECT_TRUE(button->activeSelf());
    // The old count has to be cleared along with showing the button, or the next check would hide
    // it again.
    EXPECT_EQ(UDB::GetFreeGemAdsCount(), 0);
}

TEST(MenuFreeGems, TheClickOfflineShowsTheNoticeWhoseOkReleasesItAndOnlineOpensTheFreeReward) {
    MenuRig m(8);
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    m.road.menu->OnFreRewardClick();
    m.world().Step();
    auto* notice = Engine::FindObjectOfType<PopupNotification>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->gameObject().activeInHierarchy());
    // Offline, the notice takes the place of the free reward and is not shown on top of it.
    EXPECT_EQ(Engine::FindObjectOfType<FreeRewardPopup>(), nullptr);
    ASSERT_FALSE(MenuRig::Popups()->stackPopup.empty());
    ASSERT_TRUE(notice->buttonOk.IsLive());
    notice->buttonOk->ButtonCall();
    m.world().Step();
    EXPECT_TRUE(MenuRig::Popups()->stackPopup.empty()) << "its OK releases the stack";

    // The value is JSON text held in a string. It is set, and given a frame to take effect, before
    // the click that opens the popup.
    Platform::Backend::RemoteConfig::DefaultInstance().SetDefaultsAsync(
        {{"FREE_DIAMOND", std::string(R"({"time": 5, "minValue": 2, "maxValue": 5})")}});
    m.world().Step();
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    m.road.menu->OnFreRewardClick();
    m.world().Step();
    EXPECT_NE(Engine::FindObjectOfType<FreeRewardPopup>(), nullptr);
}

TEST(MenuButtons, TheSettingButtonOpensTheSettingsWithTheStoredSwitchesAndItsExitReleasesTheStack) {
    MenuRig m(8);
    // The two switches are stored with opposite values, so a popup that mixed up music and effects
    // would fail.
    UDB::UserAssetSound(false);
    UDB::UserAssetSfx(true);
    auto* object = RoadFixture::Ui("Settings", &m.road.menu->gameObject(), {100, 100});
    auto* button = object->AddComponent<SettingButton>();
    button->realMenuController = m.road.menu;
    button->ButtonCall();
    m.world().Step();
    auto* settings = Engine::FindObjectOfType<PopupSetting>();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->isMusic);
    EXPECT_TRUE(settings->isSfx);
    ASSERT_TRUE(settings->actionExit);
    settings->actionExit();
    EXPECT_TRUE(MenuRig::Popups()->stackPopup.empty());
}

TEST(MenuSignInReward, OnlyADueRewardIsAskedForOnceAndMarkedPaid) {
    // 1 marks a reward that is due. It is paid and becomes 2; 0 and 2 pay nothing and stay as they
    // are.
    for (const int pref : {0, 1, 2}) {
        SCOPED_TRACE(pref);
        RoadFixture road(8, 12);
        Engine::PlayerPrefs::SetInt("get_reward_by_facebook", pref);
        road.Build();
        auto* flyIn = road.menu->menuCreatCoinGemHandle->gameObject().AddComponent<RecordingFlyIn>();
        // Takes the place of the real fly-in on the same object, so the menu's request ends up in
        // the list.
        road.menu->menuCreatCoinGemHandle = flyIn;
        road.menu->GetFacebookLoginReward();
        // The second call comes with no frame between, so the first must already have stored the
        // payment, or the list would hold two entries.
        road.menu->GetFacebookLoginReward();
        const std::vector<std::string> expected =
            pref == 1 ? std::vector<std::string>{"CreateRewardMove 25 200 own"} : std::vector<std::string>{};
        EXPECT_EQ(flyIn->asked, expected);
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("get_reward_by_facebook"), pref == 1 ? 2 : pref);
    }
}

TEST(MenuButtons, CheckVipTwiceRunsTwoTimersWithOneIconState) {
    MenuRig m(8);
    auto* vip = Engine::GameObject::Create("Vip", &m.road.menu->gameObject());
    // Set before the checks run, as they switch this object.
    m.road.menu->vipIcon = vip;
    m.road.menu->CheckVip();
    m.road.menu->CheckVip();
    m.world().RunFor(5.1f);
    EXPECT_EQ(vip->activeSelf(), GlobalFunction::IsVipSubscription());
    // The object was created active, so finding it inactive shows that the check switched it off.
    EXPECT_FALSE(vip->activeSelf()) << "no plan bought";
}

TEST(MenuButtons, TheWorldMapButtonLoadsTheWorldMapAndDropsTheBoosterAndBridgeServicesAtOnce) {
    MenuRig m(8);
    int worldMapLoads = 0;
    // A builder that just counts stands in for the world map, so the load can be observed without
    // its contents.
    Engine::SceneManager::RegisterBuilder("worldmap", [&](Engine::Scene&) { ++worldMapLoads; });
    auto* booster = Engine::GameObject::Create("Booster")->AddComponent<BoosterController>();
    auto* bridge = Engine::GameObject::Create("Bridge")->AddComponent<BridgeDataHandle>();
    m.world().Step();
    // These references can still be asked whether their object is alive after it has been
    // destroyed, which a plain pointer cannot.
    Engine::Ref<Engine::GameObject> boosterObject(&booster->gameObject()), bridgeObject(&bridge->gameObject());
    m.road.menu->ShowWorldMap();
    // No frame has run yet, so the loader is marked busy within the call itself.
    EXPECT_TRUE(FindService<Loader>()->IsLoad);
    // One frame is enough for both services to go, while the scene may take up to five seconds
    // more.
    m.world().Step();
    EXPECT_FALSE(boosterObject.IsLive());
    EXPECT_FALSE(bridgeObject.IsLive());
    m.world().RunUntil([&] { return worldMapLoads > 0; }, 5);
    EXPECT_EQ(worldMapLoads, 1);
}

TEST(MenuButtons, TheLinkButtonOpensItsUrlAndAnIdThatIsNoKeyRemovesNoListener) {
    RoadFixture road(8, 12);
    road.Build();
    auto* object = RoadFixture::Ui("Link", &road.menu->gameObject(), {100, 100});
    auto* button = object->AddComponent<Engine::Button>();
    // The address is assigned after the component was added, so it has to be read at the click and
    // not copied earlier.
    object->AddComponent<LinkButton>()->url = "https://example.org/page";
    button->onClick.Invoke();
    EXPECT_EQ(Engine::Application::lastOpenedURL(), "https://example.org/page");

    // The slash makes the id unusable as a single key in a cloud path. Switching the menu off
    // tries to remove the listener for this id, and the path is refused with the error declared
    // below.
    UDB::SetUserFacebookId("a/b", "Ann", "");
    road.menu->gameObject().SetActive(false);
    road.kit.world.ExpectLogged(Engine::LogLevel::Error, "Refused a cloud path");
}

TEST(MenuCreation, TheMenuMusicIsDrawnFromEveryClipButTheLastAndAOneClipSetPlaysIt) {
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"Main1", "Main2", "Upgrade"}, std::vector<std::string>{"Only"}}) {
        SCOPED_TRACE(names.size());
        RoadFixture road(8, 12);
        auto* sound = FindService<VeloraModule::Sound::SoundManager>();
        ASSERT_NE(sound, nullptr);
        sound->soundData.isBgMusic = true;
        std::set<std::string> played;
        // With two clips drawn evenly, the chance that one stays out in 200 draws is 2 × 0.5^200,
        // so comparing the sets does not fail by bad luck.
        for (int draw = 0; draw < 200; ++draw) {
            auto* object = Engine::GameObject::Create("Menu");
            // Kept inactive while the clips are added, because the menu picks its music as it
            // wakes and would otherwise find an empty list.
            object->SetActive(false);
            auto* menu = object->AddComponent<RealMenuController>();
            for (const auto& n : names) menu->soundMenu.backGroundMusics.push_back({n, 30});
            object->SetActive(true);
            ASSERT_TRUE(sound->mainBgmPlayer.IsLive());
            played.insert(sound->mainBgmPlayer->Clip().name);
            Engine::Destroy(object);
            // Lets the old menu disappear before the next one is created, so the draws do not
            // overlap.
            road.kit.world.Step();
        }
        // With three clips "Upgrade", the last, is left out. Applied to one clip the same rule
        // would leave nothing to play, so that clip is kept.
        const std::set<std::string> expected =
            names.size() == 1 ? std::set<std::string>{"Only"} : std::set<std::string>{"Main1", "Main2"};
        EXPECT_EQ(played, expected);
    }
}

TEST(MenuMaintenance, TheOldVersionUpdateRevealsTheRangesEndAndRecountsTheTicketsOnce) {
    RoadFixture road(7, 7);  // playable limit 7 inside the range 6-10
    // Tickets are won on a mission tier below the level's stars: level 1 (Easy) with 1 star, level 3
    // (Hard) with 2 stars (not won), level 4 (Normal) with 3 stars.
    RoadFixture::Record(1, 1);
    RoadFixture::Record(3, 2);
    RoadFixture::Record(4, 3);
    road.Build();
    // A value the records cannot give, so the 2 expected below must come from a recount: the
    // tickets of levels 1 and 4.
    UDB::UserAssetCurrentCountryData()->tickets = 40;
    road.menu->UpdateDataFromOldVersion();
    EXPECT_EQ(UDB::UserAssetCurrentMapLevelUnlock(), 10);
    EXPECT_EQ(UDB::UserAssetCurrentTicket(), 2);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("recount_ticket"), 1000);
    // The wrong value is put back. The second call must leave it alone because the preference
    // checked above already marks the recount as done.
    UDB::UserAssetCurrentCountryData()->tickets = 40;
    road.menu->UpdateDataFromOldVersion();
    EXPECT_EQ(UDB::UserAssetCurrentTicket(), 40) << "recounted once";
    EXPECT_EQ(road.menu->GetUserDataLevelStar(4), 3);
    // A level without a record reads as 0 stars.
    EXPECT_EQ(road.menu->GetUserDataLevelStar(9), 0);
}

}  // namespace
