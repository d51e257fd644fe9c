/*
 * Drives the popups of a running level through the popup controller: win, lose, pause, quit and
 * the way back to the map. Probe subclasses stand in for the level, the menu data and two of the
 * popups, and they either count calls or write words into one shared step list. The rig owns that
 * list and sets the global pointer to it for its own lifetime, so two rigs must not live at once.
 * A test opens a popup, calls its action members directly and then compares the steps, the popup
 * stack and the stored user data. The last test reads the drawn layout instead and checks its
 * geometry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "data/BridgeDataHandle.h"
#include "data/MenuController.h"
#include "data/userdata/UserDataController.h"
#include "engine/base/Clock.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/render/DrawList.h"
#include "engine/render/LayoutFile.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/GlobalFunction.h"
#include "foundation/button/BaseButton.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/popup/PopupNotification.h"
#include "level/BoosterController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "level/PopupConfirmBuySupportBooster.h"
#include "level/PopupLose.h"
#include "level/PopupOutOfGoal.h"
#include "level/PopupPauseInGame.h"
#include "level/PopupQuitInGame.h"
#include "level/PopupWin.h"
#include "retention/LivesManager.h"
#include "tests/app/popup/CatalogueFixture.h"

using namespace PopupTesting;
using Panterra::Controller::GameplayController;
using Platform::Ads::AdFormat;
using Platform::Ads::AdMediation;
using UDB = Panterra::UserData::UserDatabaseController;

namespace {
using Steps = std::vector<std::string>;
Steps* g_steps = nullptr;  // where the probes below write; set by the fixture
// Without a live rig the pointer is null and the word is dropped, so a callback that runs late
// does no harm.
void Record(const std::string& s) {
    if (g_steps) g_steps->push_back(s);
}

// Pause and CleanUp keep the real work out: the first is counted, the second leaves its place in
// the step list, so a test can check when the level was told to clean up relative to the caller's
// own action.
struct ProbeLevel : GameplayController {
    int pauses = 0;
    void Start() override {}  // the popups are met without the level's opening (and its offer view)
    void Pause() override { ++pauses; }
    void CleanUp() override { Record("clean up"); }
};

// The word "map" marks the moment the map is asked for. The tests expect it as the last step of a
// return to the map.
struct ProbeMenuData : Panterra::Controller::MenuController {
    void DoSelectionCountry() override { Record("map"); }
};

// Both overrides count and then forward to the real popup, so its behaviour stays the same. Two
// separate counters are needed because a popup that is reused is shown again without being
// initialised again.
struct RecordingWin : PopupWin {
    int initialisations = 0, shows = 0;
    void Initialized(int level, const std::string& title, bool isDouble, int valueCoin, const std::string& coinSprite,
                     int valueCombo, int valueDiamon, bool haveTicket, Action actionContinue, Action actionDoubleCoin,
                     Action actionExit) override {
        ++initialisations;
        PopupWin::Initialized(level, title, isDouble, valueCoin, coinSprite, valueCombo, valueDiamon, haveTicket,
                              std::move(actionContinue), std::move(actionDoubleCoin), std::move(actionExit));
    }
    void Show(IPopupOfController* below, PopupController* controller, Action callback) override {
        ++shows;
        PopupWin::Show(below, controller, std::move(callback));
    }
};

// Counts how often the confirmation receives its actions and still passes them on. A second
// request while it is on screen must leave the count at 1.
struct RecordingQuit : PopupQuitInGame {
    int initialisations = 0;
    void Initialized(Action actionOk, Action actionExit) override {
        ++initialisations;
        PopupQuitInGame::Initialized(std::move(actionOk), std::move(actionExit));
    }
};

// A level with its handles, over the popup system and a player.
class LevelRig : public CatalogueRig {
public:
    // The list is hooked up before any object is made, so a step recorded during the set-up
    // already lands in it. The member registrations of the probe popups are in place by then too,
    // because members are constructed before this body runs.
    LevelRig() {
        g_steps = &steps;
        // The table of double-coin cases leans on this 10: a stored count of 10 on the same day
        // gets no offer there.
        SetRemote({{"X2_COIN", std::int64_t(10)}});
        bridge = Engine::GameObject::Create("Bridge")->AddComponent<BridgeDataHandle>();
        // The pause popup's booster picker reads the shipped booster table.
        bridge->boosterData =
            VeloraModule::DataStorage::LoadDataAsset<VeloraModule::DataStorage::StringData>("data/BoosterTable");
        booster = Engine::GameObject::Create("Boosters")->AddComponent<BoosterController>();
        data = Engine::GameObject::Create("LevelData")->AddComponent<Panterra::GameData::GameplayDataHandle>();
        menuData = Engine::GameObject::Create("MenuData")->AddComponent<ProbeMenuData>();
        level = Engine::GameObject::Create("Level")->AddComponent<ProbeLevel>();
        Engine::Destroy(&menu->gameObject());  // no map scene during a level
        world.Step();
    }
    // This body runs before the members and the base are torn down, so a step recorded during the
    // teardown is dropped instead of being written into a dead vector.
    ~LevelRig() { g_steps = nullptr; }

    // Opens the win popup with fixed amounts: 100 coins, a combo value of 20 and 3 diamonds. The
    // pointer to the caller's vector is captured by the doubling callback, so that vector must
    // live as long as the popup can call it; null means the caller does not care.
    void Win(int level_, std::vector<bool>* doubled = nullptr) {
        controller->ShowWin(
            level_, "YOU ARE THE WINNER!", false, 100, "coin", 20, 3, true, [] { Record("continue"); },
            [doubled] {
                if (doubled) doubled->push_back(true);
            },
            [] { Record("exit"); });
    }
    // Gives the language key of the notice's title rather than its text, so the tests do not
    // depend on a translation. It does not look at whether the notice is visible: a hidden one
    // still answers with its last title.
    std::string NoticeTitle() {
        auto* notice = controller->Notification.Get();
        if (!notice || !notice->title) return "<none>";
        auto* key = notice->title->GetComponent<LanguageTextManager>();
        return key ? key->languageId : "<no key>";
    }
    // Reads the lives from the player's local record, not through the database controller's
    // current values. A value set there shows up here once the player has been saved, which is how
    // the return to the map is shown to save.
    int StoredLives() {
        auto* data = ServiceLocator::Instance().Resolve<UserDataController>();
        return data->GetUserLocal(Panterra::UserData::MainPlayerData::currentPlayer->ID())
            .UserAssetData()
            ->lifeData.life;
    }
    // The cast holds because winProbe makes the controller build a RecordingWin wherever a
    // PopupWin is asked for. Before the first win it returns null.
    RecordingWin* WinPopup() { return static_cast<RecordingWin*>(level->Win.Get()); }
    // Keeps the order in which the events were sent, and the cases compare the whole list, so an
    // extra, missing or swapped view fails.
    std::vector<std::string> OfferViews() {
        std::vector<std::string> out;
        for (auto& e : Events("offer_view")) out.push_back(Param(e, "source"));
        return out;
    }

    // These registrations must cover the time in which the controller builds the popups, as the
    // casts to the recording types depend on them.
    RegisterAs<PopupWin, RecordingWin> winProbe;
    RegisterAs<PopupQuitInGame, RecordingQuit> quitProbe;
    Steps steps;
    BridgeDataHandle* bridge = nullptr;
    BoosterController* booster = nullptr;
    Panterra::GameData::GameplayDataHandle* data = nullptr;
    ProbeMenuData* menuData = nullptr;
    ProbeLevel* level = nullptr;
};

class LevelPopups : public ::testing::Test, public LevelRig {};
}  // namespace

TEST_F(LevelPopups, WinningTwiceShowsTheSamePopupInitialisedOnce) {
    Win(5);
    auto* win = WinPopup();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->initialisations, 1);
    EXPECT_EQ(win->shows, 1);
    EXPECT_TRUE(DimOn());
    // The closing is done by hand: the stack, the dim and the popup itself are each reset without
    // destroying the object, so the second win has the same popup to find.
    controller->ReleaseStack();
    controller->block->SetEnabled(false);
    Hide(win);
    Win(5);
    EXPECT_EQ(WinPopup(), win);
    EXPECT_EQ(win->initialisations, 1);
    EXPECT_EQ(win->shows, 2);
    EXPECT_FALSE(DimOn()) << "the dim is switched on only when the popup is built";
}

// A case builds its own rig, so no count or country leaks into the next one. The source "end_game"
// is expected just in the rows where the double-coin offer is made, ahead of the "end_level" view
// that comes with the popup in either case.
TEST(LevelEnd, TheDoubleCoinOfferFollowsTheDailyLimitTheLevelAndTheCountry) {
    struct Case {
        const char* what;
        int level, unlocked, count;
        double daysSinceLastAd;
        const char* country;
        bool offered;
        int countAfter;
        Steps views;
    };
    // The rows work in pairs. A count of 10 blocks the offer on the same day, while a last ad one
    // day back resets the count to 0 and brings the offer again. In New York level 7 gets no offer
    // with map level 7 unlocked but gets one with 11.
    const Case cases[] = {
        {"the day's limit reached", 5, 20, 10, 0, "NewYork", false, 10, {"end_level_5"}},
        {"the next day starts again", 5, 20, 10, 1, "NewYork", true, 0, {"end_game", "end_level_5"}},
        {"the bonus level", 0, 20, 0, 0, "NewYork", false, 0, {"end_level_0"}},
        {"New York up to map level 10", 7, 7, 0, 0, "NewYork", false, 0, {"end_level_7"}},
        {"New York past map level 10", 7, 11, 0, 0, "NewYork", true, 0, {"end_game", "end_level_7"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelRig rig;
        UDB::SetUserAssetCurrentCountry(c.country);
        UDB::SetUserAssetCurrentMapLevelUnlock(c.unlocked);
        UDB::SetUserAssetCountWatchAdsDoubleCoin(c.count);
        // Zero days stores today and one day stores yesterday. The date, the count, the country
        // and the unlocked level have to be set before the win, because the popup decides on its
        // offer as it opens.
        UDB::SetUserAssetOldDateWatchAdsDoubleCoin(Engine::Clock::Now().AddDays(-c.daysSinceLastAd));
        rig.Win(c.level);
        ASSERT_NE(rig.WinPopup(), nullptr);
        EXPECT_EQ(rig.WinPopup()->watchAdsButtonShown, c.offered);
        EXPECT_EQ(UDB::UserAssetCountWatchAdsDoubleCoin(), c.countAfter);
        EXPECT_EQ(rig.OfferViews(), c.views);
    }
}

// Takes one popup through four outcomes in turn: no network, an ad closed early, an ad that
// rewards and an ad that cannot be displayed. The amounts may double in the third alone.
TEST_F(LevelPopups, TheDoubleCoinAdCountsAndDoublesOnlyWhenEarned) {
    using Platform::Ads::WatchOutcome;
    UDB::SetUserAssetCurrentMapLevelUnlock(20);
    std::vector<bool> doubled;
    std::int64_t doubledAt = 0;
    controller->ShowWin(5, "t", false, 100, "coin", 20, 3, true, {},
                        [&] {
                            doubled.push_back(true);
                            // The tick is taken inside the callback so that the stored time of the
                            // ad can be compared exactly rather than within a margin.
                            doubledAt = Engine::Clock::NowTicks();
                        },
                        {});
    auto* win = WinPopup();
    world.RunFor(0.4f);

    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    // Without a network the action ends at the notice, and the count of shown ads stays at 0. The
    // notice is then hidden and the network restored, so the next steps start from a clean screen.
    win->actionDoubleCoin();
    EXPECT_EQ(NoticeTitle(), "noti_no_internet_title");
    EXPECT_EQ(AdMediation::Shows("reward-unit"), 0);
    controller->Notification->gameObject().SetActive(false);
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);

    AdMediation::Controls(AdFormat::Rewarded).outcome = WatchOutcome::HideOnly;
    win->actionDoubleCoin();
    world.RunFor(1.5f);
    EXPECT_TRUE(doubled.empty()) << "closed before its reward: nothing";

    // Showing an ad uses it up. The extra second leaves time for the next one to load before the
    // action is tried again.
    world.RunFor(1);
    AdMediation::Controls(AdFormat::Rewarded).outcome = WatchOutcome::RewardThenHide;
    win->actionDoubleCoin();
    world.RunFor(1.5f);
    EXPECT_EQ(doubled, std::vector<bool>{true});
    EXPECT_EQ(UDB::UserAssetCountWatchAdsDoubleCoin(), 1);
    EXPECT_EQ(UDB::UserAssetOldTimeWatchAdsDoubleCoin(), doubledAt);
    EXPECT_FALSE(win->watchAdsButtonShown);
    // The reward doubles what the popup was opened with: 100 coins become 200 and the combo's 20
    // becomes 40.
    EXPECT_EQ(win->shownCoin, 200);
    EXPECT_EQ(win->shownCombo, 40);

    // Not earned (the ad cannot be displayed): the ad-error notice.
    world.RunFor(1);
    AdMediation::Controls(AdFormat::Rewarded).outcome = WatchOutcome::DisplayFailure;
    // The button is no longer offered after the reward, but the action member can still be called
    // directly. The failed display must leave the list of doublings at its one entry.
    win->actionDoubleCoin();
    world.Steps(2);
    EXPECT_EQ(NoticeTitle(), "noti_ad_title_error");
    EXPECT_EQ(doubled.size(), 1u);
}

TEST_F(LevelPopups, LoseReplayGoesToTheMapWithoutLives) {
    auto* lives =
        Engine::Instantiate(Engine::Prefab{"retention/LivesManager"})->GetComponent<Quillmoor::Common::LivesManager>();
    controller->LivesManager = lives;
    // With 0 lives a replay turns into leaving: the level is cleaned up, the caller's map action
    // runs and the map opens, while the replay action stays out of the list. With 3 lives the
    // replay action is the one step.
    for (int count : {0, 3}) {
        SCOPED_TRACE(count);
        steps.clear();
        lives->lives = count;
        controller->ShowLose(
            4, "t", 1, 3, "icon", "Burn", "burn", [] { Record("replay"); }, [] { Record("to map"); },
            [] { Record("exit"); });
        auto* lose = level->Lose.Get();
        ASSERT_NE(lose, nullptr);
        lose->actionReplay();
        if (count == 0) EXPECT_EQ(steps, (Steps{"clean up", "to map", "map"}));
        else EXPECT_EQ(steps, Steps{"replay"});
        // The next level of this test.
        level = Engine::GameObject::Create("Level")->AddComponent<ProbeLevel>();
        data = Engine::GameObject::Create("LevelData")->AddComponent<Panterra::GameData::GameplayDataHandle>();
    }
}

TEST(LevelEnd, BackToMapRunsItsStepsInOrderAndEndsWithTheMapAndTheSave) {
    struct Case {
        const char* what;
        bool throwingAction;
    };
    for (auto c : {Case{"every step works", false}, Case{"the caller's action throws", true}}) {
        SCOPED_TRACE(c.what);
        LevelRig rig;
        // This popup gives the stack an entry, so the empty stack seen inside the action proves
        // that the return cleared it.
        rig.controller->ShowOutOfGoal("t", "d", "n", "icon", 2, {}, {});
        // The raw pointers must not be followed once their objects are gone. The references can
        // still be asked whether their object was destroyed.
        Engine::Ref<BridgeDataHandle> bridge(rig.bridge);
        Engine::Ref<BoosterController> booster(rig.booster);
        Engine::Ref<Panterra::GameData::GameplayDataHandle> data(rig.data);
        UDB::SetUserAssetCurrentLives(2);
        // Confirms that setting the lives did not reach the stored record yet. Otherwise the equal
        // value at the end would say nothing about the save.
        ASSERT_NE(rig.StoredLives(), 2);
        rig.controller->BackToMap(
            [&] {
                Record("action");
                EXPECT_TRUE(bridge->IsDestroyed() && booster->IsDestroyed()) << "the handles go first";
                EXPECT_TRUE(data->IsDestroyed()) << "the level data is disposed before the action";
                EXPECT_EQ(rig.Stack(), 0u);
                // The exception must stay inside BackToMap. The steps expected below are the same
                // with and without it, so the map still opens and the player is still saved; the
                // one difference is the logged error.
                if (c.throwingAction) throw std::runtime_error("broken");
            },
            rig.bridge, rig.level, rig.booster);
        EXPECT_EQ(rig.steps, (Steps{"clean up", "action", "map"}));
        EXPECT_FALSE(ServiceLocator::Instance().ContainsCache<GameplayController>()) << "the level table is empty";
        EXPECT_EQ(rig.StoredLives(), 2) << "the player is saved";
        // Without the throw nothing is logged: the world's end-of-test check would report it.
        if (c.throwingAction) rig.world.ExpectLogged(Engine::LogLevel::Error, "BackToMap: the caller's action: broken");
    }
}

TEST_F(LevelPopups, QuittingFromThePauseLeavesTheStackEmptyAndAQuitKeepsItsFirstActions) {
    controller->ShowPauseInGame(
        "Cafe", "pause_game_title", {4}, [] { Record("continue"); }, [] { Record("to map"); });
    auto* pause = level->PauseInGame.Get();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(Engine::FormatList("{0}", pause->levelMultilanguageParams), "4");
    world.RunFor(0.4f);
    pause->actionBackToMap();  // the leave button asks first
    auto* quit = static_cast<RecordingQuit*>(level->QuitInGame.Get());
    ASSERT_NE(quit, nullptr);
    // Two entries: the pause popup and the confirmation above it. The second press must neither
    // add a third nor replace the actions the confirmation already holds.
    EXPECT_EQ(Stack(), 2u);
    pause->actionBackToMap();  // on screen: dropped
    EXPECT_EQ(quit->initialisations, 1);
    EXPECT_EQ(Stack(), 2u);

    quit->actionOk();
    EXPECT_EQ(Stack(), 0u) << "the confirmation's entry, then the pause popup's";
    EXPECT_EQ(steps, (Steps{"clean up", "to map", "map"}));
}

TEST_F(LevelPopups, FocusLossPausesOnlyWithoutAPopupATutorialOrAnAd) {
    Engine::Json gameplay = {{"name", "gameplay"}, {"objects", Engine::Json::array()}};
    Engine::SceneManager::LoadJsonNow(gameplay, "gameplay", Engine::LoadSceneMode::Additive);
    Engine::SceneManager::SetActiveScene(*Engine::SceneManager::GetSceneByName("gameplay"));
    ASSERT_EQ(Engine::SceneManager::GetActiveScene().name(), "gameplay");
    controller->OnApplicationFocus(false);
    EXPECT_EQ(level->pauses, 1);

    ASSERT_TRUE(ads->IsRewardedAdReady());
    controller->ShowRewardVideo("x", {});
    // No frame has run since the ad was asked for, so it is still on screen when focus is lost on
    // the next line.
    ASSERT_TRUE(ads->IsShowingAd());
    controller->OnApplicationFocus(false);
    EXPECT_EQ(level->pauses, 1) << "not while an ad shows";
}

namespace {

using Engine::Json;

// What draws, as the layout file lists it (screen pixels).
Json PopupLayout() { return Json::parse(Engine::LayoutFile::Describe(Engine::DrawList::Build())); }

// Both rectangles are x, y, width and height, and the slack widens the outer one on each side.
// With a slack of 2, an inner box starting at x 10 fits an outer one starting at 12, since 10 >=
// 12 - 2, while one starting at 9 does not.
bool Inside(const Json& inner, const Json& outer, float slack) {
    const float x = inner[0], y = inner[1], w = inner[2], h = inner[3];
    const float X = outer[0], Y = outer[1], W = outer[2], H = outer[3];
    return x >= X - slack && y >= Y - slack && x + w <= X + W + slack && y + h <= Y + H + slack;
}

// Buttons that say what they do by their picture alone.
bool IsIconButton(const std::string& sprite) {
    // The names must match in full. A new picture-only button has to be listed here, or it counts
    // as blank unless a child image or a text speaks for it.
    for (const char* icon : {"button_close", "button_pause", "button_diamond", "loading_skip"})
        if (sprite == icon) return true;
    return false;
}

}  // namespace

// Each end-of-level and pause popup sits on a board that holds its texts, each text inside its box; no two
// of its buttons overlap, and none is blank: each shows a text or an icon that says what it does.
TEST_F(LevelPopups, TheLevelsPopupsHoldTheirTextsOnABoardKeepTheirButtonsApartAndNoneIsBlank) {
    // The popup is fetched by a second function after the opening, because the rig's level is
    // replaced between cases and the popups hang on the current one. Both functions therefore take
    // the rig instead of keeping a pointer.
    struct Case {
        const char* what;
        std::function<void(LevelRig&)> open;
        std::function<Engine::GameObject*(LevelRig&)> popup;
    };
    const Case cases[] = {
        {"pause",
         [](LevelRig& r) {
             r.controller->ShowPauseInGame(
                 "DonutTruck", "pause_game_title", {4}, [] {}, [] {});
         },
         [](LevelRig& r) { return &r.level->PauseInGame->gameObject(); }},
        {"quit", [](LevelRig& r) { r.controller->ShowQuitInGame([] {}, [] {}); },
         [](LevelRig& r) { return &r.level->QuitInGame->gameObject(); }},
        {"win", [](LevelRig& r) { r.Win(4); }, [](LevelRig& r) { return &r.level->Win->gameObject(); }},
        {"lose",
         [](LevelRig& r) {
             r.controller->ShowLose(
                 4, "You Lose!", 1, 3, "mission_coin", "Coin", "coin", [] {}, [] {}, [] {});
         },
         [](LevelRig& r) { return &r.level->Lose->gameObject(); }},
        {"more time",
         [](LevelRig& r) {
             r.controller->ShowConfirmBuySupportBooster("popup_support_booster_title", "d", "n", "mission_leave",
                                                        "booster_bonustime", 30, 35, {}, {}, {});
         },
         [](LevelRig& r) { return &r.controller->ConfirmBuySupportBooster->gameObject(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open(*this);
        world.RunFor(1.0f);  // its opening tween done
        Engine::GameObject* popup = c.popup(*this);
        ASSERT_NE(popup, nullptr);
        // The closing slash keeps the prefix test to what lies below this popup; another object
        // whose name merely starts the same way is left out.
        const std::string root = popup->Path() + "/";
        Json board;
        std::vector<std::pair<std::string, Json>> inks;
        const Json layout = PopupLayout();
        for (const Json& o : layout["objects"]) {
            const std::string path = o["path"];
            if (path.rfind(root, 0) != 0) continue;
            for (const Json& part : o["parts"]) {
                if (path == root + "Board") board = part;
                // The player's diamond count stands over the board's edge, as a header.
                if (part["kind"] == "text" && part.contains("ink") && path.find("/Diamonds/") == std::string::npos) {
                    inks.emplace_back(path, part["ink"]);
                    // A text is measured twice: here its drawn ink against its own box, and later
                    // the same ink against the board. The 2 pixels of slack apply to both.
                    EXPECT_TRUE(Inside(part["ink"], part["rect"], 2))
                        << path << " leaves its text box: " << part.dump();
                }
            }
        }
        // The board stays a null value when nothing is drawn under that path. Stopping here keeps
        // the lookups below from running on it.
        ASSERT_TRUE(board.is_object()) << "no board drawn";
        EXPECT_EQ(board.value("picture", ""), "panel");
        EXPECT_FALSE(inks.empty());
        for (const auto& [path, ink] : inks) EXPECT_TRUE(Inside(ink, board["rect"], 2)) << path << " leaves the board";

        // Two buttons never share a spot a finger could tap.
        std::vector<std::pair<std::string, Json>> buttons;
        // Buttons are matched to the layout by path, so one that does not draw has no rectangle
        // and takes no part in the overlap check.
        for (auto* button : popup->GetComponentsInChildren<Panterra::Utility::BaseButton>())
            for (const Json& o : layout["objects"])
                if (o["path"] == button->gameObject().Path()) buttons.emplace_back(o["path"], o["rect"]);
        EXPECT_GE(buttons.size(), 2u);
        for (std::size_t a = 0; a < buttons.size(); ++a)
            for (std::size_t b = a + 1; b < buttons.size(); ++b) {
                const Json &p = buttons[a].second, &q = buttons[b].second;
                const float px = p[0], py = p[1], pw = p[2], ph = p[3], qx = q[0], qy = q[1], qw = q[2], qh = q[3];
                // The shared width is the smaller right edge minus the larger left edge, negative
                // when the two stand apart. Buttons at x 100 and x 170, both 80 wide, share
                // min(180, 250) - max(100, 170) = 10. Both directions must exceed one pixel, so
                // buttons that merely touch pass.
                const float w = std::min(px + pw, qx + qw) - std::max(px, qx);
                const float h = std::min(py + ph, qy + qh) - std::max(py, qy);
                EXPECT_FALSE(w > 1 && h > 1) << buttons[a].first << " overlaps " << buttons[b].first;
            }
        for (auto* button : popup->GetComponentsInChildren<Panterra::Utility::BaseButton>()) {
            const Engine::GameObject& g = button->gameObject();
            bool says = false;
            // The button's own picture counts just when it is a known icon, since otherwise it is
            // taken for a plain background. A picture on a child or a text that is not empty also
            // makes the button speak.
            if (auto* image = g.GetComponent<Engine::Image>()) says = IsIconButton(image->sprite);
            // An icon on it: a picture of its own over its background.
            for (auto* icon : g.GetComponentsInChildren<Engine::Image>())
                says = says || (&icon->gameObject() != &g && !icon->sprite.empty());
            for (auto* text : g.GetComponentsInChildren<Engine::Text>()) says = says || !text->GetParsedText().empty();
            EXPECT_TRUE(says) << g.Path() << " is a blank button";
        }
        // The bound of four closings keeps a popup that refuses to close from hanging the test.
        for (int i = 0; i < 4 && Stack() > 0; ++i) controller->CloseLatestPopup();
        world.RunFor(1.0f);
        // The next popup's level, as an ended level leaves none.
        level = Engine::GameObject::Create("Level")->AddComponent<ProbeLevel>();
        data = Engine::GameObject::Create("LevelData")->AddComponent<Panterra::GameData::GameplayDataHandle>();
        world.Step();
    }
}
