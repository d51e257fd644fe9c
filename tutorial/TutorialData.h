#pragma once
// One tutorial step: how the overlay looks for it and which step script runs when it shows. An asset per
// addressable key ("tutorial/restaurant/donut_step2"), loaded once and reused from the cache, so a second
// showing gets the same object with what the first left on it: every step script begins with ClearAllEvent.
// The class also holds the step scripts themselves (bound by name in `startEvent`, see StepScripts.h); they
// run on the asset, rewrite its positions, keys and flags from live objects before the director displays
// it, and add the run-time listeners that decide what each tap does.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/base/Event.h"
#include "engine/base/Fields.h"
#include "engine/base/Math.h"
#include "tutorial/EditorEvent.h"

namespace Engine {
class Component;
}  // namespace Engine
class Customer;
class CustomerController;
namespace Panterra::GameData {
struct Int2Serialize;
}  // namespace Panterra::GameData

namespace Root::Scripts {

// Which mascot bubble a step uses.
ENGINE_ENUM(MessageLocation, int, (Left, 0), (Right, 1))

class TutorialData {
public:
    EditorEvent startEvent;  // raised when the step shows; bound to one step script
    bool isShowShadowBackground = true;
    EditorEvent skipEvent;  // raised when the skip control is tapped during this step
    bool isShowHand = false;
    Engine::Vector3 handPosition;  // recorded by step scripts; the hand is placed at highLightPosition
    Engine::Vector3 handRotation;  // local Euler angles, degrees
    bool isShowHighLight = false;
    bool isHideAllComponent = false;  // only the tappable frame, without its ring and caption
    bool isShowDrawCircle = true;     // false: the main frame is invisible (alpha 0) but takes taps
    Engine::Vector3 highLightPosition;
    Engine::Vector3 highLightSize{1, 1, 1};
    EditorEvent highLightClickEvent;
    bool isShowSecondHighLight = false;
    Engine::Vector3 highLightSecondPosition;
    Engine::Vector3 highLightSecondSize{1, 1, 1};
    bool isShowMessage = false;
    MessageLocation messageLocation = MessageLocation::Left;
    Engine::Vector3 messagePosition;
    std::string message;  // localisation key of the bubble's text
    EditorEvent messageClickEvent;
    ENGINE_FIELDS(TutorialData, startEvent, isShowShadowBackground, skipEvent, isShowHand, handPosition, handRotation,
                  isShowHighLight, isHideAllComponent, isShowDrawCircle, highLightPosition, highLightSize,
                  highLightClickEvent, isShowSecondHighLight, highLightSecondPosition, highLightSecondSize,
                  isShowMessage, messageLocation, messagePosition, message, messageClickEvent)

    // Asks the director to show the step of `key` (no skip action); logged and dropped without a director.
    void NextStep(const std::string& key);
    // Removes the run-time listeners of the message, highlight and skip events; `startEvent` and the
    // persistent listeners stay.
    void ClearAllEvent();
    // A scripted customer at stand `index` (0-3) with the fixed order `idFoodOrder` (one item per product id
    // of the level, duplicates kept, unknown ids skipped, sorted by product type), whose patience never runs
    // out; `isCustomerSad` leaves it just under half of that patience, like icon hidden. It is placed at once
    // and counted as spawned. Null, logged, without a level spawner, for an index outside the stands, or when
    // the pool has no customer.
    Customer* CreateCustomerSetPosition(int index, const std::vector<int>& idFoodOrder, bool isCustomerSad);
    // Marks the stand of `index` taken and returns it. The stand is found by its key (index + 1): random
    // choices reshuffle the spawner's list, so a position in it names no stand. Throws std::out_of_range for
    // an index with no stand.
    Panterra::GameData::Int2Serialize GetCustomerStandPosition(CustomerController& spawner, int index);
    // Adds `handler` to a kitchen event of `owner` (onStartBurning) for the tutorial now playing (the
    // director's currentTutorialName): it runs only while that tutorial plays, and goes when it ends.
    void AddKitchenHook(Engine::Component& owner, Engine::Event<>& event, std::function<void()> handler);
    // Prepares the throw-away step for the burned tray at `pos` (world), the bubble at `messagePos` (local):
    // the listeners cleared, frame and hand at `pos`, the level and its arrivals held. The bubble and the skip
    // control end "feature/throw_trash" and give play and arrivals back; the main frame runs `burnAction`
    // (may be empty), which decides itself whether the tap counts.
    void InitThrowTrash(Engine::Vector3 pos, Engine::Vector3 messagePos, std::function<void()> burnAction);
    // Prepares a sub-goal loss step: the listeners cleared, frame and hand at `pos` (world).
    void InitLoseData(Engine::Vector3 pos);
    // Lets the level's spawner send customers again, as the director's resumeSpawnCustomer.
    void resumeSpawnCustomer();
    // Does nothing; some step assets bind it.
    void RemoveSpecialEvent();
};

}  // namespace Root::Scripts
