#pragma once
// One tutorial step: how the overlay looks for it and which step script runs when it shows. An asset per
// addressable key ("tutorial/restaurant/donut_step2"), loaded once and reused from the cache, so a second
// showing gets the same object with what the first left on it: every step script begins with ClearAllEvent.
// The class also holds the step scripts themselves (bound by name in `startEvent`, see StepScripts.h); they
// run on the asset, rewrite its positions, keys and flags from live objects before the director displays
// it, and add the run-time listeners that decide what each tap does.
#include <string>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/base/Fields.h"
#include "engine/base/Math.h"
#include "tutorial/EditorEvent.h"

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
    // Lets the level's spawner send customers again, as the director's resumeSpawnCustomer.
    void resumeSpawnCustomer();
    // Does nothing; some step assets bind it.
    void RemoveSpecialEvent();
};

}  // namespace Root::Scripts
