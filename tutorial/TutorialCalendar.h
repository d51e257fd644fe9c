#pragma once
// The in-level tutorial calendar: which tutorial a level load starts. Each country has a chain of rows, tried
// in order; the first that holds starts its tutorial and the rest are not tried. The rows read plain facts
// (CalendarFacts), gathered from the level and the player by the scene-load check, so the table can also be
// walked over the authored levels without a running level.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Panterra::GameData {
struct FoodData;
}  // namespace Panterra::GameData

namespace VeloraModule::Tutorial {

// What a row may ask about the level being entered and the player.
struct CalendarFacts {
    int level = 0;                                                     // the level's own number; 0 for the bonus level
    int maxLevel = 0;                                                  // the highest reached map level
    const std::vector<Panterra::GameData::FoodData>* foods = nullptr;  // the level's foods; none: no food row holds
    // The EMission names of the level's three tiers; empty for a missing tier.
    std::string tier1, tier2, tier3;
    bool cupcakeUnlocked = false;
    int cupcakes = 0;  // cupcake stock
    bool usingFreezeCombo = false;
    bool lollipopUnlocked = false;
};

struct CalendarRow {
    std::string id;  // the stored tutorial id; empty for the bonus row, which is never stored
    std::string tutorialSwitch;
    std::string key;  // the first step's asset key
    bool (*condition)(const CalendarFacts&) = nullptr;
    bool noDoneCheck = false;       // shown every time it holds; the record and currentTutorialName untouched
    bool setsPlayBonus = false;     // raises the director's isPlayBonus
    bool needsEmptyRecord = false;  // holds only while no tutorial id is stored at all, instead of the done check
    bool logsOfferView = false;     // logs "tutorial_start" + the level number as an offer view once asked for
    bool endsChainWhenOff = false;  // holding and not done but switched off: no later row is tried
};

// What the rows read of the player's record and the configuration.
struct CalendarRecord {
    std::function<bool(const std::string& id)> isDone;
    bool isEmpty = false;  // no tutorial id stored at all
    std::function<bool(const std::string& tutorialSwitch)> isOn;
    // Whether the first step can be loaded: a row without one is passed over as not holding.
    std::function<bool(const std::string& key)> hasStep;
};

// The row of `chain` that starts for these facts, or null when none does or a row ends the chain.
const CalendarRow* FirstDueRow(const std::vector<CalendarRow>& chain, const CalendarFacts& facts,
                               const CalendarRecord& record);

// The chain of `country` (an ECountry name); empty for a country without in-level tutorials.
const std::vector<CalendarRow>& CalendarChain(std::string_view country);
// Every country that has a chain, in map order.
const std::vector<std::string>& CalendarCountries();

// A food condition: the level's foods hold `type` and `compareLevel` reaches its levelUnlock.
bool HasUnlockedFood(const CalendarFacts& facts, std::string_view type, int compareLevel);

}  // namespace VeloraModule::Tutorial
