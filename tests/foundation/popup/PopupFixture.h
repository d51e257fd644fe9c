#pragma once
// The popup system as the game makes it (the "prefabs/popup/PopupSystem" asset), with the localisation
// service and a tutorial director, and popups built on the spot.
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "foundation/language/LanguageManager.h"
#include "foundation/popup/PopupBase.h"
#include "foundation/popup/PopupController.h"
#include "tutorial/TutorialController.h"

namespace PopupTesting {

struct PopupWorld {
    Engine::TestWorld world{Engine::FixedFrame{0.05f}};
    PopupController* controller = nullptr;
    TutorialController* tutorial = nullptr;

    PopupWorld() {
        Engine::GameObject::Create("Language")->AddComponent<LanguageManager>();
        tutorial = Engine::GameObject::Create("Tutorial")->AddComponent<TutorialController>();
        auto* system = Engine::Instantiate(Engine::Prefab{"prefabs/popup/PopupSystem"});
        controller = system->FindChild("Popups")->GetComponent<PopupController>();
    }

    // A popup under the popup root whose template sorts at `order`.
    PopupBase* MakePopup(const std::string& name, int order = 10) {
        auto* g = Engine::GameObject::Create(name, &controller->gameObject());
        auto* canvas = g->AddComponent<Engine::Canvas>();
        canvas->sortingOrder = order;
        canvas->overrideSorting = true;
        auto* popup = g->AddComponent<PopupBase>();
        popup->canvasPopup = canvas;
        g->SetActive(false);
        return popup;
    }
    // The standard show: sort, the stacked show, the dim on.
    void Open(PopupBase* popup) {
        auto* below = controller->CaculateOrderSorting();
        popup->Show(below, controller, {});
        controller->block->SetEnabled(true);
    }
    int Dim() const { return controller->canvasPopup->sortingOrder; }
    bool DimOn() const { return controller->block->enabled(); }
    static int Order(PopupBase* p) { return p->canvasPopup->sortingOrder; }
    std::size_t Stack() const { return controller->stackPopup.size(); }
    bool LockShown() const { return controller->lockSceneLoaData->gameObject().activeSelf(); }
};

}  // namespace PopupTesting
