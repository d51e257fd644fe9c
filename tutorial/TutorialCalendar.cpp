/*
 * Decides which tutorial, if any, starts once a scene has loaded. CheckTutorial launches a
 * coroutine that waits for the loading screen to go; on the menu it then turns to the special
 * offers, while in gameplay it gathers the level's facts and hands them to RunCalendarChain with
 * the country's chain. A chain is an ordered table in which the first row to pass its tests wins,
 * so row order is priority. FirstDueRow only asks about the player's record; RunCalendarChain
 * writes to it.
 */
#include "tutorial/TutorialCalendar.h"

#include <algorithm>
#include <exception>

#include "app/Loader.h"
#include "data/gamedata/EBooster.h"
#include "data/gamedata/FoodData.h"
#include "data/remote/FirebaseEvents.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/assets/Addressables.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/render/PlayLog.h"
#include "foundation/core/ServiceLocator.h"
#include "level/BoosterController.h"
#include "level/ComboControl.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "shop/OfferScheduler.h"
#include "tutorial/TutorialController.h"

namespace VeloraModule::Tutorial {

// True when some food of the type has a levelUnlock at or below compareLevel: with levelUnlock 5,
// levels 5 and 9 pass and 4 does not. A null food list counts as nothing unlocked.
bool HasUnlockedFood(const CalendarFacts& facts, std::string_view type, int compareLevel) {
    if (!facts.foods) return false;
    return std::any_of(facts.foods->begin(), facts.foods->end(), [&](const Panterra::GameData::FoodData& f) {
        return f.type == type && compareLevel >= f.levelUnlock;
    });
}

namespace {

using Facts = CalendarFacts;

// Rows are plain data; their conditions are captureless so the table stays a constant.
const std::vector<CalendarRow>& NewYorkChain() {
    // Built once and never changed afterwards, so a row pointer returned by FirstDueRow stays
    // valid.
    static const std::vector<CalendarRow> rows = [] {
        std::vector<CalendarRow> r;
        // With noDoneCheck this row is due on every visit to level 0, and its id is neither looked
        // up nor recorded. Standing first, it wins over the other rows there while its switch is
        // on and its step exists.
        r.push_back({.id = "",
                     .tutorialSwitch = "TUTORIAL_BONUS_LEVEL",
                     .key = "tutorial/feature/bonus",
                     .condition = [](const Facts& f) { return f.level == 0; },
                     .noDoneCheck = true,
                     .setsPlayBonus = true});
        // An exact match, not a minimum: on level 3 this row is no longer due, even if it was
        // never shown.
        r.push_back({"feature/combo", "TUTORIAL_COMBO", "tutorial/feature/combo_step1",
                     [](const Facts& f) { return f.level == 2; }});
        // The condition holds on every level; the limit is needsEmptyRecord, which FirstDueRow
        // tests in place of the done check. On level 2 the combo row above still goes first when
        // it is due.
        r.push_back({.id = "new_restaurant/donut",
                     .tutorialSwitch = "TUTORIAL_NEW_M1_R1",
                     .key = "tutorial/restaurant/donut_step2",
                     .condition = [](const Facts&) { return true; },
                     .needsEmptyRecord = true,
                     .logsOfferView = true});
        r.push_back({"new_restaurant/burger", "TUTORIAL_NEW_M1_R2", "tutorial/restaurant/burger_step1",
                     [](const Facts& f) { return HasUnlockedFood(f, "Burgers", f.level); }});
        r.push_back({"new_restaurant/newyork_res3", "TUTORIAL_NEW_M1_R3", "tutorial/restaurant/map1res3_step1",
                     [](const Facts& f) { return HasUnlockedFood(f, "PancakeBatter", f.level); }});
        r.push_back({"new_restaurant/newyork_res4", "TUTORIAL_NEW_M1_R4", "tutorial/restaurant/map1_res4_step1",
                     [](const Facts& f) {
                         // Both ends are included: levels 71 and 110 pass, 70 and 111 fail even
                         // with the food unlocked.
                         return HasUnlockedFood(f, "CheeseCake", f.level) && f.level >= 71 && f.level <= 110;
                     }});
        // If this row is due but its switch is off, the search stops and the rows below are not
        // tried.
        r.push_back({.id = "sub_mission/time",
                     .tutorialSwitch = "TUTORIAL_SUB_MISSION_TIME",
                     .key = "tutorial/sub_mission/time",
                     .condition = [](const Facts& f) { return f.tier1 == "Time"; },
                     .endsChainWhenOff = true});
        r.push_back({"sub_misstion/like", "TUTORIAL_SUB_MISSION_LIKE", "tutorial/sub_misstion/like_step1",
                     [](const Facts& f) { return f.tier2 == "Like"; }});
        // This row and the next two compare the same tier3 key with different words, so at most
        // one of them can hold in a level.
        r.push_back({"sub_goal/burn", "TUTORIAL_SUB_GOAL_BURN", "tutorial/sub_goal/burn",
                     [](const Facts& f) { return f.tier3 == "Burn"; }});
        r.push_back({"sub_goal/trash", "TUTORIAL_SUB_GOAL_TRASH", "tutorial/sub_goal/trash",
                     [](const Facts& f) { return f.tier3 == "Trash"; }});
        r.push_back({"sub_goal/angry", "TUTORIAL_SUB_GOAL_ANGRY", "tutorial/sub_goal/angry",
                     [](const Facts& f) { return f.tier3 == "Leave"; }});
        r.push_back({"new_food/almond_slide", "TUTORIAL_NEW_FOOD_ALMOND_SLIDE", "tutorial/new_food/almond_slide",
                     [](const Facts& f) { return HasUnlockedFood(f, "AlmondSlice", f.level); }});
        // Compared with maxLevel, unlike the almond row above: with levelUnlock 20 and maxLevel
        // 25, replaying level 3 still makes this row due.
        r.push_back({"new_food/chicken", "TUTORIAL_NEW_FOOD_CHICKEN", "tutorial/new_food/chicken_step1",
                     [](const Facts& f) { return HasUnlockedFood(f, "Sausage", f.maxLevel); }});
        r.push_back({"new_food/mustard", "TUTORIAL_NEW_FOOD_MUSTARD", "tutorial/new_food/mustard",
                     [](const Facts& f) { return HasUnlockedFood(f, "Mustard", f.maxLevel); }});
        r.push_back({"new_food/pancake_syrup", "TUTORIAL_NEW_FOOD_SYRUP", "tutorial/new_food/pancake_syrup",
                     [](const Facts& f) { return HasUnlockedFood(f, "PancakeSyrup", f.maxLevel); }});
        r.push_back({"new_food/soup_vegetable", "TUTORIAL_NEW_FOOD_SOUP", "tutorial/new_food/soup_vegetable",
                     [](const Facts& f) { return HasUnlockedFood(f, "SoupVegetable", f.maxLevel); }});
        r.push_back({"feature/pause", "TUTORIAL_PAUSE", "tutorial/feature/pause_step1",
                     [](const Facts& f) { return f.level == 14; }});
        // Needs a cupcake in stock as well as the unlock; with 0 cupcakes the row stays undone and
        // can come up on a later level.
        r.push_back({"feature/cupcake", "TUTORIAL_CUPCAKE_IN_GAME", "tutorial/feature/cupcake_step1",
                     [](const Facts& f) { return f.cupcakeUnlocked && f.cupcakes >= 1; }});
        r.push_back({"feature/unlock_freeze_ingame", "TUTORIAL_FREEZE_IN_GAME", "tutorial/freeze_step1",
                     [](const Facts& f) { return f.usingFreezeCombo; }});
        r.push_back({"booster/lollipop", "TUTORIAL_LOLLIPOP", "tutorial/booster/lollipop_step1",
                     [](const Facts& f) { return f.lollipopUnlocked; }});
        return r;
    }();
    return rows;
}

const std::vector<CalendarRow>& ParisChain() {
    static const std::vector<CalendarRow> rows{
        {"new_restaurant/paris_res1", "TUTORIAL_NEW_M2_R1", "tutorial/restaurant/paris_res1",
         [](const Facts& f) { return HasUnlockedFood(f, "Croissant", f.level); }}};
    return rows;
}

const std::vector<CalendarRow>& JapanChain() {
    static const std::vector<CalendarRow> rows{{"new_food/sushi", "TUTORIAL_NEW_FOOD_SUSHI",
                                                "tutorial/new_food/Japan/Sushi/sushi_step1",
                                                [](const Facts& f) { return HasUnlockedFood(f, "Rice", f.maxLevel); }}};
    return rows;
}

const std::vector<CalendarRow>& ItalyChain() {
    // The key keeps its capitals and spaces: it is the asset's address as authored.
    static const std::vector<CalendarRow> rows{
        {"new_food/pizza", "TUTORIAL_NEW_FOOD_PIZZA", "Tutorial/TutorialStep/new food/Italy/Pizza/Pizza_Step_1",
         [](const Facts& f) { return HasUnlockedFood(f, "Pizza", f.maxLevel); }}};
    return rows;
}

}  // namespace

// Names must match exactly, capitals included. Any other country gets an empty chain, on which
// CheckTutorialRoutine ends before it waits for the level.
const std::vector<CalendarRow>& CalendarChain(std::string_view country) {
    static const std::vector<CalendarRow> none;
    if (country == "NewYork") return NewYorkChain();
    if (country == "Paris") return ParisChain();
    if (country == "Japan") return JapanChain();
    if (country == "Italy") return ItalyChain();
    return none;
}

const std::vector<std::string>& CalendarCountries() {
    // Keep these names in step with the comparisons in CalendarChain; a name listed only here
    // would yield the empty chain.
    static const std::vector<std::string> countries{"NewYork", "Paris", "Japan", "Italy"};
    return countries;
}

// Tests each row in a fixed order: record, condition, switch, step asset. The asset comes last
// because HasStepAsset logs a missing key, which should happen only for a row that is otherwise
// ready to start. The result points into `chain`, so the chain must outlive it; null means nothing
// is due.
const CalendarRow* FirstDueRow(const std::vector<CalendarRow>& chain, const CalendarFacts& facts,
                               const CalendarRecord& record) {
    for (const CalendarRow& row : chain) {
        bool due = true;
        // needsEmptyRecord takes precedence over noDoneCheck, and a row with neither flag is due
        // until its id is done.
        if (row.needsEmptyRecord) due = record.isEmpty;
        else if (!row.noDoneCheck) due = !record.isDone(row.id);
        if (!due || !row.condition(facts)) continue;
        if (!record.isOn(row.tutorialSwitch)) {
            // Reached only by a row that is due and whose condition holds. A "Time" row already
            // done, or a level with another tier1 key, lets the search go on.
            if (row.endsChainWhenOff) return nullptr;
            continue;
        }
        // A missing asset passes the turn to the next row, even when this row has
        // endsChainWhenOff.
        if (!record.hasStep(row.key)) continue;
        return &row;
    }
    return nullptr;
}

// ---- the scene-load check ----------------------------------------------------------------------------------

namespace {
using Panterra::Controller::GameplayController;
using Panterra::GameData::EBooster;
using Panterra::GameData::GameplayDataHandle;
}  // namespace

bool TutorialController::HasStepAsset(const std::string& key) {
    // Asked afresh on each call; only the logging is remembered, so an asset that turns up later
    // is found.
    if (Engine::Assets::Exists(Engine::Addressables::Locate(key))) return true;
    // Tutorials start with their assets; until then the moment passes as if the tutorial were not due. An
    // expected gap of the content, not a fault of the run: said once per key in the log, not on the terminal.
    if (_missingStepKeys.insert(key).second)
        Engine::Log("TutorialController: no tutorial step asset '" + key + "'; its tutorial is not started");
    return false;
}

void TutorialController::CheckTutorial(const std::string& sceneName) {
    Engine::Run(CheckTutorialRoutine(sceneName), this);
}

// Takes the name by value so that the coroutine keeps its own copy across the waits, where a
// reference could dangle. Whatever is looked up before a wait may be gone after it, so services
// are found again or tested once the wait ends.
Engine::Task<> TutorialController::CheckTutorialRoutine(std::string sceneName) {
    Engine::Ref<Loader> loader(FindService<Loader>());
    if (!loader) {
        Engine::LogWarning("TutorialController: no loader registered; no tutorial check for '" + sceneName + "'");
        co_return;
    }
    // A vanished loader also ends the wait, which could otherwise go on for ever; the test after
    // it then leaves the routine.
    auto screenGone = Engine::WaitUntil([loader] { return !loader || !loader->IsScreenShowing(); });
    co_await screenGone;
    if (!loader) co_return;

    if (sceneName == "menu") {
        auto continuation = [self = Engine::Ref<TutorialController>(this)] {
            if (self) self->callbackAction();
        };
        // The menu branch returns before lastSceneName is set below, so a menu visit does not
        // overwrite it and it still names the scene before the menu.
        if (lastSceneName == "gameplay") {
            if (!FindService<SpecialOfferController>()) co_return;
            auto tutorialOver = Engine::WaitUntil([this] { return !isTutorialPlaying; });
            co_await tutorialOver;
            // Looked up a second time, as the controller may have gone while the tutorial was
            // playing.
            if (auto* offers = FindService<SpecialOfferController>()) offers->ShowOffer(continuation);
            co_return;
        }
        auto* offers = FindService<SpecialOfferController>();
        if (!offers) {
            // Said in the log file only: a map without the scheduler is a scene's set-up, not the player's doing.
            Engine::Log("TutorialController: no special-offer controller on the map; its turn is skipped");
            co_return;
        }
        offers->Initialized(continuation);
        co_return;
    }
    lastSceneName = sceneName;
    if (sceneName != "gameplay") co_return;

    const std::string country = UserDatabaseController::UserAssetCurrentCountry();
    const std::vector<CalendarRow>& chain = CalendarChain(country);
    // Leaves before the wait for the level's controllers, since no row could be chosen.
    if (chain.empty()) co_return;
    if (!FindService<GameplayDataHandle>()) {
        Engine::LogWarning("TutorialController: no level data for the tutorial check");
        co_return;
    }
    // Every country's steps pause the level and its customers, so each waits for the level's controllers.
    auto levelUp = Engine::WaitUntil([] {
        auto& registry = ServiceLocator::Instance();
        return registry.ContainsCache<CustomerController>() && registry.ContainsCache<GameplayController>() &&
               registry.Contains<ComboControl>();
    });
    co_await levelUp;
    auto* data = FindService<GameplayDataHandle>();
    if (!data) {
        Engine::LogWarning("TutorialController: the level data went before the tutorial check");
        co_return;
    }

    CalendarFacts facts;
    facts.level = data->LevelData.level;
    facts.maxLevel = UserDatabaseController::UserAssetMaxMapLevel();
    // Points into the level data instead of copying it. That holds because nothing below suspends
    // the coroutine before RunCalendarChain has finished with the facts.
    facts.foods = &data->FoodData;
    facts.tier1 = data->MissionTier1.key;
    facts.tier2 = data->MissionTier2.key;
    // The third tier is optional; a level without one matches none of the sub_goal rows.
    facts.tier3 = data->MissionTier3 ? data->MissionTier3->key : std::string();
    // Without a booster controller the three flags keep their defaults.
    if (auto* boosters = FindService<BoosterController>()) {
        facts.cupcakeUnlocked = boosters->IsBoosterUnlocked(EBooster::Cupcake);
        facts.lollipopUnlocked = boosters->IsBoosterUnlocked(EBooster::Lollipop);
        facts.usingFreezeCombo = boosters->IsUsingFreezeCombo.Value();
    }
    facts.cupcakes = UserDatabaseController::UserAssetCurrentCupcake();
    RunCalendarChain(chain, facts);
}

// Binds the record's questions to the user database and this controller, then starts the chosen
// row. The callbacks may capture a bare this because the record is used only within this call.
void TutorialController::RunCalendarChain(const std::vector<CalendarRow>& chain, const CalendarFacts& facts) {
    CalendarRecord record;
    record.isDone = [](const std::string& id) { return UserDatabaseController::IsTutorialStepFinish(id); };
    record.isEmpty = !UserDatabaseController::IsTutorialStarted();
    record.isOn = [this](const std::string& tutorialSwitch) { return TutorialState(tutorialSwitch); };
    record.hasStep = [this](const std::string& key) { return HasStepAsset(key); };
    const CalendarRow* row = FirstDueRow(chain, facts, record);
    if (!row) return;
    if (row->setsPlayBonus) isPlayBonus = true;
    // Recorded as the tutorial starts, not when it ends. The bonus row skips this and leaves
    // currentTutorialName as it was.
    if (!row->noDoneCheck) {
        currentTutorialName = row->id;
        UserDatabaseController::AddTutorialStep(row->id);
    }
    Engine::PlayLog::Write("tutorial-start", {{"key", row->key}});
    ShowTutorial(row->key, nullptr);
    // On level 1 the logged name is "tutorial_start1".
    if (row->logsOfferView)
        Panterra::GameData::FirebaseEvents::LogOfferView("tutorial_start" + std::to_string(facts.level));
}

}  // namespace VeloraModule::Tutorial
