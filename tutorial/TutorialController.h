#pragma once
// The tutorial director, found in the long-lived table. The kitchen asks it about the burn and trash
// tutorials; the showing of tutorials grows here. With a tutorial switched off, a lose tutorial runs its
// callback at once and the throw-away tutorial does nothing.
#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/core/GameObject.h"

namespace Engine {
class Button;
class RectTransform;
}  // namespace Engine
class IconMessage;
class TutorialFocus;
class TutorialHand;

namespace VeloraModule::Tutorial {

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
    bool isTutorialPlaying = false;
    // The pictures the main frame shows in the three sub-goal loss tutorials.
    std::string loseTrash, loseBurn, loseLeave;
    ENGINE_FIELDS(TutorialController, canvasTransform, skipBtn, shadowBackground, mainFocus, secondFocus, hand,
                  tutorialMessageLeft, tutorialMessageRight, loseTrash, loseBurn, loseLeave)

    void Awake() override;
    void OnDestroy() override;

    // The start-level tutorials of that level (the upgrade tutorial, booster gifts), once the pre-level popup
    // is up. None applies yet.
    virtual void CheckShowTutorialAfterActiveStartLevelPopUp(int level);
    // The throw-away tutorial, offering `action` (the burned tray's double tap). Never ends the level.
    virtual void CheckShowTutorialBurn(Engine::Vector3 burnTransform, std::function<void()> action);
    // The tutorial that explains a loss by burning; `callback` runs when it is dismissed, or at once.
    virtual void CheckShowTutorialLoseBurn(Engine::Vector3 burnTransform, std::function<void()> callback);
    // The same for food thrown away.
    virtual void CheckShowTutorialLoseTrash(Engine::Vector3 burnTransform, std::function<void()> callback);
    // The same for a customer that ran out of patience, focused on it.
    virtual void CheckShowTutorialLoseAngry(Engine::Vector3 customerPosition, std::function<void()> callback);
    // After a lost level whose continue offers were declined: the first lose tutorial of that level and
    // main goal (`tutorial`, the tier-2 mission name); `callback` goes on with the loss when it is closed,
    // or at once. None applies yet.
    virtual void CheckShowTutorialLose(int level, const std::string& tutorial, std::function<void()> callback);
    // Runs `callback` (the second-chance offer) at once; the second-chance tutorial may then show over it.
    virtual void CheckCallTutorialSecondChance(std::function<void()> callback);
};

}  // namespace VeloraModule::Tutorial

// Callers across the tree name the director without its namespace.
using TutorialController = VeloraModule::Tutorial::TutorialController;
