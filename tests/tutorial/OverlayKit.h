#pragma once
// The tutorial overlay as the long-lived set holds it (the "prefabs/tutorial/Tutorial" asset) on a fresh test
// world, with an event system for scripted taps and the overlay's canvas enabled as the director enables it
// for a step. Widgets are reached through the director's fields and shown by Show, as the director shows them.
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "tests/engine/input/UiTestKit.h"
#include "tutorial/IconMessage.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialFocus.h"
#include "tutorial/TutorialHand.h"

namespace OverlayKit {

struct Overlay {
    Engine::TestWorld world;
    Engine::GameObject* root = nullptr;
    TutorialController* director = nullptr;

    Overlay() {
        UiTestKit::MakeEventSystem();
        root = Engine::Instantiate(Engine::Prefab{"prefabs/tutorial/Tutorial"});
        director = root->GetComponent<TutorialController>();
        root->GetComponent<Engine::Canvas>()->SetEnabled(true);
    }

    template <class T>
    T& Show(const Engine::Ref<T>& widget) {
        widget->gameObject().SetActive(true);
        return *widget.Get();
    }
    TutorialFocus& MainFocus() { return Show(director->mainFocus); }
    TutorialHand& Hand() { return Show(director->hand); }
    IconMessage& Bubble() { return Show(director->tutorialMessageLeft); }

    void Tap(const Engine::GameObject& target) { UiTestKit::Tap(world, UiTestKit::ScreenOf(&target)); }
};

}  // namespace OverlayKit
