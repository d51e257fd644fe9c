#pragma once
// The tutorial director, one for the whole run, found in the long-lived table. It shows tutorial steps
// (TutorialData assets, by addressable key) on its overlay above every scene, holds the level and its
// customers around them, and records ended tutorials in the player's record. The kitchen and the level ask
// it through the virtual triggers; with a tutorial switched off, a lose tutorial runs its callback at once
// and the throw-away tutorial does nothing.
//
// The skip control has one handler, bound once: for the "lose/..." ids it sets the level playing, then it
// raises the step's skip event and the show's skip action, and only when neither moved the tutorial on
// (no ShowTutorial, NextStep or SkipTutorial since) does it end the tutorial as SkipUI does.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

namespace Engine {
class Button;
class RectTransform;
class Scene;
enum class LoadSceneMode;
}  // namespace Engine
namespace Root::Scripts {
class TutorialData;
}  // namespace Root::Scripts
class IconMessage;
class TutorialFocus;
class TutorialHand;

namespace VeloraModule::Tutorial {

struct CalendarFacts;
struct CalendarRow;

class TutorialController : public Engine::Component {
public:
    // The overlay, drawn above every scene and popup (its canvas is on `canvasTransform`).
    Engine::Ref<Engine::RectTransform> canvasTransform;
    Engine::Ref<Engine::Button> skipBtn;
    Engine::Ref<Engine::GameObject> shadowBackground;  // the dim layer; it takes every tap beside the frames
    Engine::Ref<TutorialFocus> mainFocus;              // carries the ClickCountDetector
    Engine::Ref<TutorialFocus> secondFocus;
    Engine::Ref<TutorialHand> hand;
    Engine::Ref<IconMessage> tutorialMessageLeft;
    Engine::Ref<IconMessage> tutorialMessageRight;
    std::string lastSceneName;       // the last single-mode scene other than "menu" (the scene-load trigger keeps it)
    bool isTutorialPlaying = false;  // an overlay is up: the back key, the focus pause and the pause button wait
    // The pictures the main frame shows in the three sub-goal loss tutorials.
    std::string loseTrash, loseBurn, loseLeave;
    std::string currentTutorialName;  // the id SkipUI ends; set by triggers and step scripts
    bool isPlayBonus = false;         // the bonus-level tutorial is running
    std::function<void()> _callback;  // the pending continuation of a loss trigger, run once by SkipTutorial
    ENGINE_FIELDS(TutorialController, canvasTransform, skipBtn, shadowBackground, mainFocus, secondFocus, hand,
                  tutorialMessageLeft, tutorialMessageRight, loseTrash, loseBurn, loseLeave)

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows the step asset of `key` (a routine): ClearAll, the flag and the canvas, the load, the asset's
    // startEvent, 0.02 s, then the display with no caption and no picture; the skip control raises the
    // asset's skipEvent, then `onSkipAction`. A later show makes this one stale: once its load ends it runs
    // neither the start event nor the display. A failed load is logged, clears the overlay and the flag, and
    // leaves the tutorial's id started, so its trigger offers it again.
    void ShowTutorial(const std::string& key, std::function<void()> onSkipAction);
    // Shows a loaded step at once, with the caption `key` and `sprite` in the main frame; it neither clears
    // the overlay first nor waits. The skip control raises the asset's skipEvent.
    void ShowTutorial(Root::Scripts::TutorialData& data, const std::string& key, const std::string& sprite);
    // Ends the tutorial `id`: overlay cleared, id stored as done (an empty id is not stored),
    // `currentTutorialName` emptied when it is `id`, the flag cleared, the pending continuation taken and run
    // (it may leave a new one). The first restaurant's onboarding logs its end as an offer view.
    void SkipTutorial(const std::string& id);
    // What the skip control does when the step's own skip listeners did not move the tutorial on: in a
    // level, the resume rules; then SkipTutorial of `currentTutorialName`, emptied.
    void SkipUI();
    // Hides the whole overlay and zeroes the main frame's tap counters.
    void ClearAll();
    // The remote switch `key`, read from the remote configuration at every call; no value reads false.
    bool TutorialState(const std::string& key) const;

    // The level, without a popup and with the music on (logged and skipped outside a level).
    void PauseGamePlay();
    void ResumeGamePlay();
    // A routine: once the level's spawner is registered, it stops and drops every pending arrival.
    Engine::Task<> PauseCustomerSpawn();
    // Lets the spawner send customers again and asks it for one per free place (the level's CustomerMax
    // less the customers in it, both read again before every ask).
    void ResumeCustomerSpawn();
    void resumeSpawnCustomer();
    // Every customer in the level may leave again, with the level's full patience (`orderTimePool`), half of
    // it left when `isWaitTimeLeftHalf`: how a step releases its scripted customers.
    void SetTotalWaitTimeToDefault(bool isWaitTimeLeftHalf);
    // The tap counters of the main frame since the last ClearAll: the last tap's clicks and their sum.
    int GetClickCount() const;
    int GetTotalClick() const;

    // Adds a step's `handler` to a kitchen event of `owner` (a tray's or oven's onStartBurning) for the
    // tutorial `tutorialId`. The handler runs only while that tutorial is the one playing; fired later it only
    // removes itself. SkipTutorial of the id removes every hook of it whose owner still lives.
    void AddTutorialHook(Engine::Component& owner, Engine::Event<>& event, const std::string& tutorialId,
                         std::function<void()> handler);
    // Hooks still attached (for inspection).
    std::size_t TutorialHookCount() const { return _hooks.size(); }

    // The continuation of the map's special offer: in New York entered from anywhere but a level, the after-win
    // check for the highest reached level; otherwise, with 4 lives or fewer, the lives tutorial when it is due.
    void callbackAction();

    // The tutorials due after a win, for `nextLevel` (the shell: none applies yet, `callback` runs at once).
    virtual void CheckShowTutorialAfterWin(int nextLevel, std::function<void()> callback, bool isBonus);
    // The scene-load trigger (a routine); every single-mode load runs it with the scene's name. Once the
    // loading screen is gone: "menu" hands callbackAction to the special-offer controller (ShowOffer, once no
    // tutorial plays, when coming back from a level; Initialized otherwise); "gameplay" waits for the level's
    // controllers and starts the first due row of the country's calendar (TutorialCalendar.h); any other
    // scene only becomes lastSceneName. Without a loader or level data it ends, said in one line.
    virtual void CheckTutorial(const std::string& sceneName);
    // Whether the step asset of `key` can be loaded. A missing one is said once per key in the log; the
    // triggers treat its tutorial as not due.
    bool HasStepAsset(const std::string& key);
    // The start-level tutorials of that level (the upgrade tutorial, booster gifts), once the pre-level popup
    // is up. None applies yet.
    virtual void CheckShowTutorialAfterActiveStartLevelPopUp(int level);
    // The throw-away tutorial, once ("feature/throw_trash", switch "TUTORIAL_THROW_TRASH"), 0.5 s after the
    // burn: the step at the burned tray, and `action` (the tray's double tap) with the resumes and the end
    // once the main frame was tapped. Never ends the level; done, off or without its step, nothing happens.
    virtual void CheckShowTutorialBurn(Engine::Vector3 burnTransform, std::function<void()> action);
    // The sub-goal loss tutorials, shown every time their switch is on: the step focused at the position,
    // `callback` (the end of the level) pending until it is dismissed. Off or without their step, `callback`
    // runs at once. The angry one is focused 1.9 above the customer.
    virtual void CheckShowTutorialLoseBurn(Engine::Vector3 burnTransform, std::function<void()> callback);
    virtual void CheckShowTutorialLoseTrash(Engine::Vector3 burnTransform, std::function<void()> callback);
    virtual void CheckShowTutorialLoseAngry(Engine::Vector3 customerPosition, std::function<void()> callback);
    // After a lost level whose continue offers were declined: the first due of "lose/first" (level 6 on),
    // "lose/coin", "lose/like", "lose/dish" (by `tutorial`, the tier-2 mission name); `callback` goes on with
    // the loss when it is closed, or at once when none is due.
    virtual void CheckShowTutorialLose(int level, const std::string& tutorial, std::function<void()> callback);
    // Runs `callback` (the second-chance offer) at once; 0.3 s later the second-chance tutorial shows over it
    // when due (a SecondChance booster in stock and unlocked). Shown, not stored as started.
    virtual void CheckCallTutorialSecondChance(std::function<void()> callback);
    // After the shop closes: runs `callback` at once; the upgrade tutorial may take its place later.
    virtual void CheckCallTutorialUpgrade(std::function<void()> callback);

private:
    Engine::Task<> ShowRoutine(std::string key, std::function<void()> onSkipAction, std::uint64_t generation);
    // `keep` holds a loaded asset alive for the overlay's tap actions (a release of the cache may drop it).
    void Display(Root::Scripts::TutorialData& data, std::shared_ptr<const void> keep, const std::string& key,
                 const std::string& sprite, std::vector<std::function<void()>> skipActions);
    void OnSkipTap();
    // SkipUI after the step's skip listeners: the resume rules, the end of the tutorial.
    void FinishSkip();
    // The end of the buy-booster tutorial: the shop's first booster item shows its diamond price again. Without
    // a menu, a shop or its booster items, said in one line and skipped.
    void RestoreFirstBoosterPrice();
    void OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);
    Engine::Task<> CheckTutorialRoutine(std::string sceneName);
    void RunCalendarChain(const std::vector<CalendarRow>& chain, const CalendarFacts& facts);
    Engine::Task<> BurnRoutine(Engine::Vector3 burnTransform, std::function<void()> action);
    // The three sub-goal losses: the step of `key` focused at `position`, its continuation pending.
    Engine::Task<> LoseStepRoutine(std::string tutorialSwitch, std::string key, std::string caption, std::string sprite,
                                   std::string name, Engine::Vector3 position, std::function<void()> callback);
    Engine::Task<> SecondChanceRoutine();

    struct Hook {
        std::uint64_t serial = 0;
        Engine::Ref<Engine::Component> owner;  // the event lives as long as its owner
        Engine::Event<>* event = nullptr;
        Engine::Event<>::Id id = 0;
        std::string tutorialId;
        std::uint64_t showing = 0;  // the showing that added it
    };
    void RemoveHook(std::uint64_t serial);

    std::vector<Hook> _hooks;
    std::uint64_t _hookSerial = 0;
    std::uint64_t _showing = 0;                       // bumped by every show and every end
    std::vector<std::function<void()>> _skipActions;  // the current step's skip listeners
    Engine::Event<Engine::Scene&, Engine::LoadSceneMode>::Id _sceneLoadedId = 0;
    std::set<std::string> _missingStepKeys;   // step keys already said missing
    std::shared_ptr<const void> _loadedStep;  // the step a trigger loaded and shows itself, kept while it shows
};

}  // namespace VeloraModule::Tutorial

// Callers across the tree name the director without its namespace.
using TutorialController = VeloraModule::Tutorial::TutorialController;
